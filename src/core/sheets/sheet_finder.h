#pragma once
// Which sheet am I on? The codes of the sheets that hold a point, at every level of the degree
// sheet grid, and the point's Open Series Map numbers: the inverse of sheetExtentOf.

#include <array>
#include <string>

#include "coords/coordinate_rows.h"
#include "coords/lon_lat.h"

namespace parvell {

struct SheetsAtPoint {
  // Coarsest first: the 1 degree sheet (58A), the 15 minute sheet (58A/1), its 5 minute cell
  // (58A/1/1), its 7.5 minute quadrant (58A/1/NW) and the quadrant's 2.5 minute cell
  // (58A/1/NW1). sheetExtentOf of each gives back a box that holds the point.
  std::array<std::string, 5> codes;
  std::string osmDegree;  // the OSM one-degree sheet, compact (C43E)
  std::string osm15;      // the OSM 15 minute sheet, compact (C43E1)
};

// A point on a sheet boundary belongs to the sheet east of a meridian and north of a parallel.
// A point that no series sheet of the index holds raises a range fault whose message says it
// is "outside the sheet index".
SheetsAtPoint sheetsAt(double longitude, double latitude);

// The same for a point typed as two coordinate rows, each read as CONVERT reads it. A row that
// does not read as an angle raises a conversion fault naming what was typed ("\"28,6139\" is
// not a latitude") before anything is looked up: a guess would name a sheet far from the point.
// A UTM position typed in the longitude row ("43N 712345 3170000" in its degree field, or the
// zone, easting and northing in its three fields) is read as that position, and the latitude
// row is not looked at.
SheetsAtPoint sheetsAtRows(const DmsRowTexts& longitude, const DmsRowTexts& latitude);

// The point the two rows stand for, read as sheetsAtRows reads it.
LonLat pointOfRows(const DmsRowTexts& longitude, const DmsRowTexts& latitude);

}  // namespace parvell
