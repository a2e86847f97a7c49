#pragma once
// The part of the exports that calls GDAL. It is a module of its own, loaded the first time an
// export runs: GDAL and the hundred-odd libraries behind it take a tenth of a second to load and
// initialise, which every start of the command line would pay if they were linked in.
//
// Only standard C++ crosses the boundary: the module holds no code of the rest of the program
// (no second copy of its state, such as the drives folder), and the program none of GDAL. Texts
// are UTF-8. A failure is raised as std::runtime_error saying what failed, with GDAL's own
// message in parentheses.
//
// GDAL writes the vector files into memory, never onto the disk: each finished file is handed to
// the program's FileSink, which writes it through the program's own file layer. GDAL's text
// writers (GeoJSON, KML, GPX) do not notice a short write, so a full disk must be seen where the
// bytes meet it. A GeoTIFF, as large as the scene, is written by GDAL itself at a native path the
// program gives, its part file beside the target (GDAL's GeoTIFF writer reports a failed write
// itself), each write first asking the program how much of it the disk takes.
//
// The program and the module find each other by an entry point whose name carries
// PARVELL_GDAL_INTERFACE, a digest of this header made by the build: a module built from another
// version of this file has no entry point of that name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#ifndef PARVELL_GDAL_INTERFACE
#error "PARVELL_GDAL_INTERFACE is defined by the build (src/gis/CMakeLists.txt)"
#endif
#define PARVELL_GDAL_JOIN2(a, b) a##b
#define PARVELL_GDAL_JOIN(a, b) PARVELL_GDAL_JOIN2(a, b)
#define PARVELL_GDAL_TEXT2(a) #a
#define PARVELL_GDAL_TEXT(a) PARVELL_GDAL_TEXT2(a)
// The module's one entry point, and its name as a text for the loader.
#define PARVELL_GDAL_ENTRY PARVELL_GDAL_JOIN(parvell_gdal_writers_, PARVELL_GDAL_INTERFACE)
#define PARVELL_GDAL_ENTRY_NAME PARVELL_GDAL_TEXT(PARVELL_GDAL_ENTRY)

namespace parvell::gdalw {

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

// A sheet of an index layer: its box, its Open Series Map number (empty at levels without one)
// and the name of its level ("15min").
struct SheetIndexRow {
  SheetRow sheet;
  std::string osm, level;
};

// The shapes of a vector file in WGS 84 longitude/latitude, each as its vertices lon, lat, lon,
// lat, ...: a polygon as its rings (the first its outline), a line, and the points.
struct AreaData {
  std::vector<std::vector<std::vector<double>>> polygons;
  std::vector<std::vector<double>> lines;
  std::vector<double> points;
};

// Which layers of a traverse a file gets.
enum TraverseLayers : int { StationsLayer = 1, TraverseLayer = 2 };

// Where the files a writer made go, each once complete: its name (the name asked for, or a side
// file of it such as a Shapefile's NAME.dbf) and its bytes, in name order. An exception put
// raises passes through the module unchanged, once the module has let go of its memory.
struct FileSink {
  void* context;
  void (*put)(void* context, const std::string& name, const unsigned char* data, std::size_t size);
};

// A point a reader found: WGS 84 longitude and latitude, its name (UTF-8), and the line it is a
// vertex of (1, 2, ... in the file's order; 0 for a point of no line).
struct PointRow {
  double x, y;
  std::string name;
  std::int64_t line = 0;
};

// Where a reader hands its points, one at a time as it reads them: put returns false when no
// more are wanted, and the reader stops. An exception put raises passes through the module
// unchanged, once the module has let go of its memory.
struct PointSink {
  void* context;
  bool (*put)(void* context, const PointRow& row);
};

// Which points of a GPX file a reader takes; other formats hold points of one kind.
enum GpxPoints : int { GpxWaypoints, GpxTrackPoints, GpxRoutePoints };

// ---- Scans: a paper sheet's scan made a GeoTIFF ----

// The transformation PROJ used for a datum shift: its name ("Kalianpur 1975 to WGS 84 (1)"),
// its authority code ("EPSG:1156") and its stated accuracy in metres (negative: not stated).
struct DatumShift {
  std::string name, code;
  double accuracy;
};

// A scan's size in pixels and lines.
struct ScanSize {
  int pixels, lines;
};

// What a warp of a scan takes. gcps: four times pixel, line, longitude, latitude (WGS 84), the
// neatline's corners NW, NE, SE, SW in that order; the neatline is the polygon through them.
// epsg: the output's coordinate system (4326, or a UTM zone on WGS 84, 32601..32660). progress is
// called with the share done (0..1); it returns false to stop the warp.
struct ScanWarp {
  std::string scanPath, outPath;
  double gcps[16];
  int epsg;
  void* context;
  bool (*progress)(void* context, double done);
};

struct Writers {
  // The layer "sheets" in a new file called name.
  void (*writeSheets)(const FileSink& sink, const std::string& name, int format, const std::vector<SheetRow>& rows);
  // The layers asked for, in a new file called name.
  void (*writeTraverse)(const FileSink& sink, const std::string& name, int format, int layers,
                        const std::vector<StationRow>& stations);
  // A new GeoTIFF of four Byte bands at the native path; the handle goes to exactly one of
  // finish and discard. Each write of the file puts only as many of its n bytes as allow(n)
  // says, then fails as on a full disk (ENOSPC).
  void* (*createGeoTiff)(const std::string& path, int pixels, int lines, std::size_t (*allow)(std::size_t n));
  // Lines first .. first + count - 1: band b of line first + i at data + i * lineStride + b * bandStride.
  void (*writeGeoTiffLines)(void* tiff, std::int64_t first, std::int64_t count, const unsigned char* data,
                            std::int64_t lineStride, std::int64_t bandStride);
  // The georeferencing (a GDAL geotransform, EPSG:4326) and description, then the file written
  // out and closed; the handle is gone afterwards, failed or not.
  void (*finishGeoTiff)(void* tiff, const double* transform, const std::string& description);
  void (*discardGeoTiff)(void* tiff);
  // The points of the file at the native path, reprojected to WGS 84, in the file's order: of the
  // layer named layer (when not empty), else of every layer (a GPX file: its points of the kind
  // gpxPoints names). Point and multipoint features give one point each point; other geometries
  // are passed over. A point's name is the first of nameFields (in any letter case) the layer has.
  // Each point goes to sink as it is read, so the file never sits in memory as points.
  void (*readPoints)(const std::string& path, int gpxPoints, const std::string& layer,
                     const std::vector<std::string>& nameFields, const PointSink& sink);
  // Every polygon, line and point of every layer of the vector file at the native path, each
  // layer reprojected from its own coordinate system (none: WGS 84 longitude/latitude).
  void (*readArea)(const std::string& path, AreaData& area);
  // The layer "sheets" with the fields code, osm and level, in a new file called name.
  void (*writeSheetIndex)(const FileSink& sink, const std::string& name, int format,
                          const std::vector<SheetIndexRow>& rows);
  // The lon, lat pairs of lonLat from Kalianpur 1975 (EPSG:4146) to WGS 84 (EPSG:4326), or back
  // when toWgs84 is false, through the transformation PROJ picks for each point. Raises, leaving
  // lonLat as it was, when that is a ballpark one (no shift) or the point cannot be transformed.
  DatumShift (*shiftKalianpur)(std::vector<double>& lonLat, bool toWgs84);
  // A raster scan (GeoTIFF, JPEG or PNG) at the native path opened for reading; the handle goes
  // to closeScan. Raises for a file those drivers do not read or one past the scan limits.
  void* (*openScan)(const std::string& path, ScanSize& size);
  // The window x, y, w, h of the scan as grey levels (the mean of its colour bands) averaged into
  // bufferPixels x bufferLines bytes at buffer.
  void (*readScan)(void* scan, int x, int y, int w, int h, unsigned char* buffer, int bufferPixels, int bufferLines);
  void (*closeScan)(void* scan);
  // The scan warped by the first-order fit through the four corners to a new GeoTIFF at outPath:
  // its bands and an alpha band, transparent outside the neatline, with overviews. False when
  // progress stopped it (the file is then incomplete); raises when it fails.
  bool (*warpScan)(const ScanWarp& warp);
  // The coordinate system EPSG:epsg as one line of WKT (the 2018 edition), as QGIS writes it.
  std::string (*crsWkt)(int epsg);
  // How the module asks whether the run was interrupted (a signal, the window closed): its read
  // loops, GDAL's progress callbacks and SQLite's progress handler ask, and stop with
  // std::runtime_error as soon as it says so. Set once, right after loading.
  void (*watchInterrupts)(bool (*interrupted)());
};

}  // namespace parvell::gdalw

extern "C" const parvell::gdalw::Writers* PARVELL_GDAL_ENTRY();
