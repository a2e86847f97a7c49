#pragma once
// Open Series Map numbers: the Survey of India's current numbering of the same 15 minute sheets.
//
// The numbers hang from the 1:1,000,000 grid: a band letter for each 4 degrees of latitude north
// of the equator (A is 0-4 N, B 4-8 N, C 8-12 N, ...), then the 6 degree zone, floor(lon / 6)
// + 31 (43 is 72-78 E). Inside the zone's 6 x 4 one-degree sheets a letter A-X counts row by
// row from the north-west (A-F along the northern row, S-X along the southern), and inside the
// one-degree sheet the 15 minute sheets are numbered 1-16 column-wise from the north-west, as
// the degree sheets are. So 58H/15 is C43X15, 58A is C43E and 58A/1 is C43E1.

#include <optional>
#include <string>
#include <string_view>

#include "sheets/sheet_extent.h"

namespace parvell {

// The box of an OSM number at the zone level (C43), the one-degree level (C43X) or the 15 minute
// level (C43X15). Letters in either case; blanks are allowed between the parts ("C 43X15",
// "c 43 x 15"), and a slash between the one-degree letter and the 15 minute number ("C 44B/10",
// as the index itself writes some). Only the bands B to J and the zones 42 to 47, which meet the sheet index, hold
// the series. Empty when the text is not such a number, so that it can be read as a degree
// sheet code instead.
std::optional<SheetExtent> osmExtentOf(std::string_view text);

enum class OsmLevel { Zone, Degree, Sheet15 };

// The OSM number, in the compact form, of the sheet at the given level that holds the point
// (west and south edges are a sheet's own). Empty when the point lies outside the series'
// bands and zones (4 to 40 N, 66 to 102 E).
std::optional<std::string> osmNumberAt(double longitude, double latitude, OsmLevel level);

}  // namespace parvell
