#pragma once
// Which sheets does a study area need? The sheets of one level of the degree grid that a
// boundary (polygons with holes, lines such as a river or a track, single points) meets: the
// geometry itself, not its bounding box.
//
// The rule is the one sheetsAt keeps for a point: a sheet owns its interior and its west and
// south edges. A point or a line is listed on every sheet that owns one of its points, so a line
// along a meridian that is a sheet edge belongs to the sheets east of it. A polygon is listed on
// the sheets whose interior it covers some of: a district whose eastern boundary follows a sheet
// edge does not need the sheets beyond that edge, and an index layer read back gives each sheet
// once, not with its eastern and northern neighbours.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coords/lon_lat.h"
#include "sheets/sheet_extent.h"

namespace parvell {

// The levels of the degree grid, coarsest first (the order of SheetsAtPoint::codes).
enum class SheetLevel { Degree1, Min15, Min5, Min7_5, Min2_5 };

// "1deg", "15min", "5min", "7.5min", "2.5min".
const char* sheetLevelName(SheetLevel level);
// The level a name gives (exactly as sheetLevelName writes it, letters in either case), or empty.
std::optional<SheetLevel> sheetLevelNamed(std::string_view name);

// An area in WGS 84 longitude/latitude. A polygon is its rings, the first its outline and the
// others its holes; a point lies inside when an odd number of its rings surround it, so the
// order and direction of the rings do not matter. Rings need not repeat their first vertex.
// Each polygon counts on its own: polygons that overlap each other do not cancel out.
struct AreaShapes {
  std::vector<std::vector<std::vector<LonLat>>> polygons;
  std::vector<std::vector<LonLat>> lines;
  std::vector<LonLat> points;

  bool empty() const { return polygons.empty() && lines.empty() && points.empty(); }
};

// A box W S E N as a user types it, taken as a sheet is taken: its west and south edges are its
// own, its east and north edges belong to what lies beyond, so a box on sheet edges gives exactly
// the sheets inside it. A box of no width or no height is the line (or point) it is.
AreaShapes boxArea(double west, double south, double east, double north);

// An area typed as words, as sheets-in and the window's dialog take it: four angles W S E N
// (any angle text dmsToDecimal reads) for a box; one UTM position (one word or three) for a
// point; two UTM positions of one zone (two words or six) for the box between those corners
// on the zone's grid. Empty when the words are none of these but a single word (a file's name,
// for the caller to read). Raises RunError Fault::Convert naming the word that is not an angle
// or not a position, and for any other count of words.
std::optional<AreaShapes> areaOfWords(const std::vector<std::string>& words);

struct AreaSheet {
  std::string code;  // 58A/1
  std::string osm;   // C43E1, empty at the levels the Open Series Map has no sheets of
  SheetExtent extent;
};

// The sheets of the level that the area meets, in code order (series, then the grid's
// column-wise numbering at every level). Parts of the area outside the index have no sheets.
// Coordinates that are not numbers are ignored; latitudes beyond the poles are outside.
std::vector<AreaSheet> sheetsInArea(const AreaShapes& area, SheetLevel level);

// Every sheet of the level, in code order: the whole index as a layer.
std::vector<AreaSheet> sheetIndex(SheetLevel level);

// The sheet of the level holding the grid cell whose south-west corner is (column, row) in
// units of the level's cell (column = floor(lon / size)); empty when no series holds it.
std::optional<AreaSheet> sheetOfCell(SheetLevel level, std::int64_t column, std::int64_t row);

}  // namespace parvell
