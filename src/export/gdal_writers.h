#pragma once
// The part of the exports that calls GDAL. It is a module of its own, loaded the first time an
// export runs: GDAL and the hundred-odd libraries behind it take a tenth of a second to load and
// initialise, which every start of the command line would pay if they were linked in.
//
// Only standard C++ crosses the boundary: the module holds no code of the rest of the program
// (no second copy of its state, such as the drives folder), and the program none of GDAL. Paths
// are native and already staged; texts are UTF-8. A failure is raised as std::runtime_error
// saying what failed, with GDAL's own message in parentheses.

#include <cstdint>
#include <string>
#include <vector>

namespace parvell::gdalw {

// Raised when the program and the module were built from different sources.
inline constexpr int kAbiVersion = 1;

enum VectorFormat : int { GeoPackage, GeoJson, Kml, Shapefile, Gpx };

struct SheetRow {
  std::string code;
  double west, north, east, south;
};

struct StationRow {
  int seq;
  double x, y;
  std::string ser, detail;
};

// Which layers of a traverse a file gets.
enum TraverseLayers : int { StationsLayer = 1, TraverseLayer = 2 };

struct Writers {
  int abiVersion;
  // The layer "sheets" in a new file at path.
  void (*writeSheets)(const std::string& path, int format, const std::vector<SheetRow>& rows);
  // The layers asked for, in a new file at path.
  void (*writeTraverse)(const std::string& path, int format, int layers, const std::vector<StationRow>& stations);
  // A new GeoTIFF of four Byte bands; the handle goes to exactly one of finish and discard.
  void* (*createGeoTiff)(const std::string& path, int pixels, int lines);
  // Lines first .. first + count - 1: band b of line first + i at data + i * lineStride + b * bandStride.
  void (*writeGeoTiffLines)(void* tiff, std::int64_t first, std::int64_t count, const unsigned char* data,
                            std::int64_t lineStride, std::int64_t bandStride);
  // The georeferencing (a GDAL geotransform, EPSG:4326) and description, then the file written
  // out and closed; the handle is gone afterwards, failed or not.
  void (*finishGeoTiff)(void* tiff, const double* transform, const std::string& description);
  void (*discardGeoTiff)(void* tiff);
};

}  // namespace parvell::gdalw

// The module's one entry point.
extern "C" const parvell::gdalw::Writers* parvell_gdal_writers();
