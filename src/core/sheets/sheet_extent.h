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

#include "sheets/sheet_grid.h"

namespace parvell {

// Decimal degrees: longitudes West and East, latitudes North and South.
struct SheetExtent {
  double west = 0.0;
  double north = 0.0;
  double east = 0.0;
  double south = 0.0;

  bool operator==(const SheetExtent&) const = default;
};

// The extent of the sheet a code names. Only the first 255 characters count; the caller trims
// (the parser itself drops one leading blank or "0"). A code shorter than 3 characters, or one
// that names no series (its series reads 0 or 1, as "A58" or "!Nil"), gives 0, 0, 0, 0.
// A series number outside the index raises "Range check error", and so does a level past its
// grid, which no sheet has: a letter after P, a number outside 1..16, a 5 minute number outside
// 1..9, a 2.5 minute number outside 1..9 or one behind something that is not a quadrant
// (58Q, 58A/17, 58A/0, 58A/1/10, 58A/1/NE10, 58A/1/XX1). An Open Series Map number (C43X15,
// C 43X15, C43X/15, C43X, C43) is read as such; see sheets/osm_number.h.
SheetExtent sheetExtentOf(std::string_view code);

// False for a code that has no extent of its own, for which sheetExtentOf gives 0, 0, 0, 0:
// shorter than 3 characters, or a series that reads 1 or less.
bool namesSheet(std::string_view code);

}  // namespace parvell
