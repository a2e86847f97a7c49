#pragma once
// The box a Survey of India topographic sheet covers, from its code.
//
// The grid hangs from 4 degree series sheets (SeriesOrigin). Inside a series, 16 one-degree
// letter sheets, inside each 16 sheets of 15 minutes, inside each 9 cells of 5 minutes; a
// quadrant (NW, SW, NE, SE) quarters the sheet it follows, and a number written straight after
// the quadrant picks one of 9 cells of 2.5 minutes. Every level counts column-wise from the
// north-west corner: down the western column first.

#include <optional>
#include <string_view>

namespace parvell {

// Decimal degrees: longitudes West and East, latitudes North and South.
struct SheetExtent {
  double west = 0.0;
  double north = 0.0;
  double east = 0.0;
  double south = 0.0;

  bool operator==(const SheetExtent&) const = default;
};

struct SeriesCorner {
  int west;   // longitude of the north-west corner, whole degrees
  int north;  // latitude of the north-west corner
};

// The north-west corner of a series sheet; empty for a series the index does not hold
// (the index holds 40..88 and 91..92).
std::optional<SeriesCorner> seriesOrigin(int series);

// The series sheet that holds a point (a sheet's west and south edges are its own); empty when
// no series of the index holds it.
std::optional<int> seriesAt(double longitude, double latitude);

// The extent of the sheet a code names. Only the first 255 characters count; the caller trims
// (the parser itself drops one leading blank or "0"). A code shorter than 3 characters, or one
// that names no series (its series reads 0 or 1, as "A58" or "!Nil"), gives 0, 0, 0, 0.
// A series number outside the index raises "Range check error". An Open Series Map number
// (C43X15, C 43X15, C43X, C43) is read as such; see sheets/osm_number.h.
// Levels are not checked against their grid: letter "Q" is the 1 degree sheet east of "M".
SheetExtent sheetExtentOf(std::string_view code);

// False for a code that has no extent of its own, for which sheetExtentOf gives 0, 0, 0, 0:
// shorter than 3 characters, or a series that reads 1 or less.
bool namesSheet(std::string_view code);

}  // namespace parvell
