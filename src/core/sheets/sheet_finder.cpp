#include "sheets/sheet_finder.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "coords/utm.h"
#include "platform/errors.h"
#include "sheets/osm_number.h"
#include "sheets/sheet_extent.h"
#include "sheets/sheet_grid.h"
#include "util/dms.h"
#include "util/text.h"

namespace parvell {

namespace {

constexpr std::int64_t kUnitsPerDegree = kGridUnitsPerDegree;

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
  // The point's 2.5 minute cell; every level is then found by integer division, so no rounding
  // can put a point in a child that its parent does not hold.
  const std::int64_t x = gridCell(longitude);
  const std::int64_t y = gridCell(latitude);  // the grid row whose south edge is y / 24
  const std::optional<int> series = seriesOfCell(x, y);
  if (!series) throw RunError(Fault::RangeCheck, 0, "Point outside the sheet index");

  const SeriesCorner origin = *seriesOrigin(*series);
  const Corner seriesCorner{origin.west * kUnitsPerDegree, origin.north * kUnitsPerDegree};
  Corner degree, sheet15, cell5, quadrant, cell25;
  SheetsAtPoint out;
  const auto cell = [&](const Corner& parent, const GridLevel& l, Corner& child) {
    return cellOf(parent, l.columns, l.units, x, y, child);
  };
  const int letter = cell(seriesCorner, kLetterLevel, degree);
  out.codes[0] = std::to_string(*series) + static_cast<char>('A' + letter - 1);
  out.codes[1] = out.codes[0] + "/" + std::to_string(cell(degree, kNumberLevel, sheet15));
  out.codes[2] = out.codes[1] + "/" + std::to_string(cell(sheet15, kSubNumberLevel, cell5));
  out.codes[3] = out.codes[1] + "/" + quadrantName(cell(sheet15, kQuadrantLevel, quadrant));
  out.codes[4] = out.codes[3] + std::to_string(cell(quadrant, kQuadNumberLevel, cell25));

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
  // A latitude and longitude pasted into one row would give a place between the two.
  if (rowHoldsTwoAngles(row)) {
    throw RunError(Fault::Convert, 0,
                   "\"" + withControlsShown(rowText(row)) + "\" holds two angles: put each in its own row");
  }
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
