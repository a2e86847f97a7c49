#pragma once
// A sheet index layer as a GeoPackage, written through SQLite alone.
//
// Every other vector file goes through the GDAL module. This one layer does not, because of who
// asks for it: an index layer of a whole level is the biggest vector file the program makes
// (470,016 cells at 2.5'), and one of a few sheets is the most frequent. Through GDAL, the first
// costs GDAL's general feature path for every cell and the second mostly the loading of GDAL and
// the hundred-odd libraries behind it. The layer is always the same (boxes in WGS 84 and three
// text fields), so the tables GDAL would write for it are written here directly.
//
// The database is built in memory and handed over as bytes once complete, like the module's
// files: the program writes them through its own file layer, which sees a full disk.

#include <cstddef>
#include <functional>
#include <string_view>

namespace parvell::gpkg {

// A sheet of the layer: its code, Open Series Map number (empty at levels without one) and
// level name, and its box in degrees.
struct SheetFeature {
  std::string_view code, osm, level;
  double west, north, east, south;
};

// The layer "sheets" of count sheets, the i-th given by sheet(i), in a new GeoPackage: a polygon
// a sheet (corners W N, E N, E S, W S, in WGS 84 longitude/latitude), the fields "code", "osm"
// and "level", and the spatial index desktop GIS expect (the R-tree extension with its
// triggers). The file's bytes go to put once, when complete. A failure (SQLite's, such as
// memory running out) raises std::runtime_error saying what failed, and put is not called.
void writeSheetIndex(std::size_t count, const std::function<SheetFeature(std::size_t)>& sheet,
                     const std::function<void(const unsigned char* data, std::size_t size)>& put);

}  // namespace parvell::gpkg
