#include "sheets/sheet_grid.h"

#include <algorithm>
#include <cmath>

namespace parvell {

namespace {

// Each column of series runs from north to south, 4 degrees a series.
struct SeriesColumn {
  int first, last;  // series numbers
  int west;         // longitude of the column's western edge
  int north;        // northern edge of its first series
};

constexpr SeriesColumn kColumns[] = {
    // West Rajasthan: 39 is the sheet north of 40 and 41.
    {39, 41, 68, 32},
    {42, 50, 72, 40},
    {51, 59, 76, 40},
    {60, 68, 80, 40},
    {69, 74, 84, 40},
    {75, 79, 88, 40},
    // 86 to 88 carry the 92 degree column on south over the Andaman and Nicobar Islands.
    {80, 88, 92, 40},
    // Eastern Arunachal.
    {91, 92, 96, 32},
};

constexpr std::int64_t kSeriesUnits = kSeriesLevel.units;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Cells far beyond any series are said to be none before any arithmetic could overflow.
constexpr double kFarOutside = 1e6;

}  // namespace

std::optional<SeriesCorner> seriesOrigin(int series) {
  for (const SeriesColumn& c : kColumns) {
    if (series >= c.first && series <= c.last) return SeriesCorner{c.west, c.north - 4 * (series - c.first)};
  }
  return std::nullopt;
}

std::optional<int> seriesOfCell(std::int64_t x, std::int64_t y) {
  for (const SeriesColumn& c : kColumns) {
    const std::int64_t west = std::int64_t{c.west} * kGridUnitsPerDegree;
    if (x < west || x >= west + kSeriesUnits) continue;
    const std::int64_t north = std::int64_t{c.north} * kGridUnitsPerDegree;
    const std::int64_t south = north - kSeriesUnits * (c.last - c.first + 1);
    if (y < south || y >= north) return std::nullopt;
    return c.first + static_cast<int>(floorDiv(north - 1 - y, kSeriesUnits));
  }
  return std::nullopt;
}

std::optional<int> seriesAt(double longitude, double latitude) {
  if (!(std::fabs(longitude) < kFarOutside && std::fabs(latitude) < kFarOutside)) return std::nullopt;
  return seriesOfCell(gridCell(longitude), gridCell(latitude));
}

const IndexBox& indexBox() {
  static const IndexBox box = [] {
    IndexBox b{1000, 1000, -1000, -1000};
    for (const SeriesColumn& c : kColumns) {
      b.west = std::min(b.west, c.west);
      b.east = std::max(b.east, c.west + 4);
      b.north = std::max(b.north, c.north);
      b.south = std::min(b.south, c.north - 4 * (c.last - c.first + 1));
    }
    return b;
  }();
  return box;
}

double gridUnits(double degrees) {
  const double x = degrees * kGridUnitsPerDegree;
  const double nearest = std::nearbyint(x);
  return std::fabs(x - nearest) <= kEdgeTolerance * kGridUnitsPerDegree ? nearest : x;
}

std::int64_t floorCell(double units) { return static_cast<std::int64_t>(std::floor(units)); }

std::int64_t gridCell(double degrees) { return floorCell(gridUnits(degrees)); }

double levelUnits(double degrees, int cellsPerDegree) {
  // The division by a whole number of grid units keeps a grid line whole and cannot carry a
  // coordinate off the line across it: that would take a value within rounding of the line,
  // which gridUnits has already put on it.
  return gridUnits(degrees) / static_cast<double>(kGridUnitsPerDegree / cellsPerDegree);
}

double snapLevelUnits(double value, int cellsPerDegree) {
  const double nearest = std::nearbyint(value);
  return std::fabs(value - nearest) <= kEdgeTolerance * cellsPerDegree ? nearest : value;
}

}  // namespace parvell
