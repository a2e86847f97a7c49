#include "sheets/sheet_finder.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "coords/utm.h"
#include "platform/errors.h"
#include "sheets/osm_number.h"
#include "sheets/sheet_extent.h"
#include "util/dms.h"

namespace parvell {

namespace {

// Every edge of every level lies on the 2.5 minute grid (1/24 degree), so the point is placed on
// that grid once and every level is then found by integer division: no rounding can put a point
// in a child that its parent does not hold. The boxes sheetExtentOf gives are sums of inexact
// steps (the south edge of 58P/16/SE9 is 7.9999999999999991, not 8), so a coordinate within a
// hair (4e-9 degree, half a millimetre) of a grid line is read as lying on it.
constexpr int kUnitsPerDegree = 24;
constexpr double kSnap = 1e-7;  // in grid units

std::int64_t gridIndex(double degrees) {
  const double x = degrees * kUnitsPerDegree;
  const double nearest = std::nearbyint(x);
  return static_cast<std::int64_t>(std::fabs(x - nearest) <= kSnap ? nearest : std::floor(x));
}

// A box by its north-west corner in grid units.
struct Corner {
  std::int64_t west, north;
};

// The cell, numbered 1.. column-wise from the north-west corner, of an n x n division of `parent`
// into cells of `size` grid units that holds the grid cell (x, y); `child` is its corner.
int cellOf(const Corner& parent, int n, std::int64_t size, std::int64_t x, std::int64_t y, Corner& child) {
  const auto column = static_cast<int>((x - parent.west) / size);
  const auto row = static_cast<int>((parent.north - 1 - y) / size);
  child = {parent.west + column * size, parent.north - row * size};
  return column * n + row + 1;
}

const char* quadrantName(int quadrant) {
  static constexpr const char* kNames[] = {"NW", "SW", "NE", "SE"};
  return kNames[quadrant - 1];
}

}  // namespace

SheetsAtPoint sheetsAt(double longitude, double latitude) {
  // Far outside (or not a number at all): said before any arithmetic on it.
  if (!(std::fabs(longitude) <= 360.0 && std::fabs(latitude) <= 90.0)) {
    throw RunError(Fault::RangeCheck, 0, "Point outside the sheet index");
  }
  const std::int64_t x = gridIndex(longitude);
  const std::int64_t y = gridIndex(latitude);  // the grid row whose south edge is y / 24
  // The centre of the point's 2.5 minute cell: clear of every edge, so the series search cannot
  // disagree with the integer arithmetic below.
  const double cellLon = (static_cast<double>(x) + 0.5) / kUnitsPerDegree;
  const double cellLat = (static_cast<double>(y) + 0.5) / kUnitsPerDegree;
  const std::optional<int> series = seriesAt(cellLon, cellLat);
  if (!series) throw RunError(Fault::RangeCheck, 0, "Point outside the sheet index");

  const SeriesCorner origin = *seriesOrigin(*series);
  const Corner seriesCorner{origin.west * kUnitsPerDegree, origin.north * kUnitsPerDegree};
  Corner degree, sheet15, cell5, quadrant, cell25;
  SheetsAtPoint out;
  const int letter = cellOf(seriesCorner, 4, 24, x, y, degree);
  out.codes[0] = std::to_string(*series) + static_cast<char>('A' + letter - 1);
  out.codes[1] = out.codes[0] + "/" + std::to_string(cellOf(degree, 4, 6, x, y, sheet15));
  out.codes[2] = out.codes[1] + "/" + std::to_string(cellOf(sheet15, 3, 2, x, y, cell5));
  out.codes[3] = out.codes[1] + "/" + quadrantName(cellOf(sheet15, 2, 3, x, y, quadrant));
  out.codes[4] = out.codes[3] + std::to_string(cellOf(quadrant, 3, 1, x, y, cell25));

  // The degree and OSM grids share their 15 minute sheets: name the OSM sheets from the centre
  // of the 15 minute sheet.
  const double centreLon = static_cast<double>(sheet15.west + 3) / kUnitsPerDegree;
  const double centreLat = static_cast<double>(sheet15.north - 3) / kUnitsPerDegree;
  out.osmDegree = *osmNumberAt(centreLon, centreLat, OsmLevel::Degree);
  out.osm15 = *osmNumberAt(centreLon, centreLat, OsmLevel::Sheet15);
  return out;
}

namespace {

double rowAngle(const DmsRowTexts& row, const char* what) {
  bool readable;
  const double value = rowValue(row.deg, row.min, row.sec, readable);
  if (!readable) throw RunError(Fault::Convert, 0, unreadableAngleMessage(rowText(row), what));
  return value;
}

}  // namespace

LonLat pointOfRows(const DmsRowTexts& longitude, const DmsRowTexts& latitude) {
  if (const std::optional<LonLat> utm = utmPointOf(rowText(longitude))) return *utm;
  const double lon = rowAngle(longitude, "longitude");
  const double lat = rowAngle(latitude, "latitude");
  return {lon, lat};
}

SheetsAtPoint sheetsAtRows(const DmsRowTexts& longitude, const DmsRowTexts& latitude) {
  const LonLat p = pointOfRows(longitude, latitude);
  return sheetsAt(p.lon, p.lat);
}

}  // namespace parvell
