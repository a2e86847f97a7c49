#pragma once
// The degree sheet grid in one place: the series sheets of the index, the size of every level
// below them, and how a position is put on the grid. Every reader and finder of sheets (the
// extent of a code, the sheets at a point, the sheets of an area, the Open Series Map numbers)
// goes through here, so that a position near an edge lands in the same sheet for all of them.
//
// Every edge of every level lies on the 2.5 minute grid, 1/24 degree: that is the grid's unit.
// A position within kEdgeTolerance of a grid line is on that line; a sheet owns its west and
// south edges, so such a position belongs to the sheet east of a meridian and north of a parallel.

#include <cstdint>
#include <optional>

namespace parvell {

// Grid units in one degree: the 2.5 minute cell is one unit.
constexpr int kGridUnitsPerDegree = 24;

// A position this close to a grid line (in degrees, about 0.05 mm on the ground) is on it. The
// boxes of codes are sums of inexact steps (the south edge of 58P/16/SE9 is 7.9999999999999991,
// not 8) and numbers come back from other programs' files a few units of the last digit off:
// both are far inside it, while a position typed or given by a receiver to any useful precision
// (a millimetre is 1e-8 degree) is outside it unless it is on the line.
constexpr double kEdgeTolerance = 5e-10;

// One level of the grid: how it divides its parent (column-wise from the north-west corner,
// down the western column first) and its cell in grid units.
struct GridLevel {
  int columns, rows;
  int units;  // side of a cell in grid units
  constexpr double degrees() const { return static_cast<double>(units) / kGridUnitsPerDegree; }
};

constexpr GridLevel kSeriesLevel{1, 1, 96};          // 4 degrees
constexpr GridLevel kLetterLevel{4, 4, 24};          // 1 degree, A..P
constexpr GridLevel kNumberLevel{4, 4, 6};           // 15 minutes, 1..16
constexpr GridLevel kSubNumberLevel{3, 3, 2};        // 5 minutes, 1..9
constexpr GridLevel kQuadrantLevel{2, 2, 3};         // 7.5 minutes, NW SW NE SE
constexpr GridLevel kLetterQuadrantLevel{2, 2, 12};  // a quadrant straight after the letter: 30 minutes
constexpr GridLevel kQuadNumberLevel{3, 3, 1};       // 2.5 minutes, 1..9 after the quadrant

struct SeriesCorner {
  int west;   // longitude of the north-west corner, whole degrees
  int north;  // latitude of the north-west corner
};

// The north-west corner of a series sheet; empty for a series the index does not hold
// (the index holds 39..88 and 91..92).
std::optional<SeriesCorner> seriesOrigin(int series);

// The series sheet that holds the grid cell whose south-west corner is (x, y) in grid units.
std::optional<int> seriesOfCell(std::int64_t x, std::int64_t y);

// The series sheet that holds a point; empty when no series of the index holds it.
std::optional<int> seriesAt(double longitude, double latitude);

// The box of the whole index in whole degrees.
struct IndexBox {
  int west, south, east, north;
};
const IndexBox& indexBox();

// A coordinate in grid units: exactly the grid line when it lies within kEdgeTolerance of one,
// else the coordinate itself. Not a number stays so.
double gridUnits(double degrees);

// The grid cell (in grid units) that holds a coordinate: floor of gridUnits.
std::int64_t gridCell(double degrees);

// A coordinate in cells of a level that has `cellsPerDegree` cells along a degree (1, 4, 8, 12
// or 24), put on the grid first as gridUnits puts it, so that every level agrees on which side
// of a line the coordinate is.
double levelUnits(double degrees, int cellsPerDegree);

// The cell that holds a value already put on the grid (by levelUnits or snapLevelUnits).
std::int64_t floorCell(double units);

// A value already in cells of such a level but computed from others (where an edge crosses a
// band): on the line when within the tolerance of one, measured in those cells.
double snapLevelUnits(double value, int cellsPerDegree);

}  // namespace parvell
