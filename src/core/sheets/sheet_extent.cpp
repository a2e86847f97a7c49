#include "sheets/sheet_extent.h"

#include <cmath>

#include "platform/errors.h"
#include "sheets/osm_number.h"
#include "sheets/sheet_code.h"
#include "util/text.h"

namespace parvell {

namespace {

// Each column of series runs from north to south, 4 degrees a series.
struct SeriesColumn {
  int first, last;  // series numbers
  int west;         // longitude of the column's western edge
  int north;        // northern edge of its first series
};

constexpr SeriesColumn kColumns[] = {
    {40, 41, 68, 28},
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

struct Level {
  int columns, rows;
  double cell;  // degrees
};

constexpr Level kLetter{4, 4, 1.0};
constexpr Level kNumber{4, 4, 0.25};
constexpr Level kSubNumber{3, 3, 1.0 / 12.0};
constexpr Level kQuadrant{2, 2, 0.125};
// A quadrant straight after the letter (53M/SE) quarters the one-degree sheet.
constexpr Level kLetterQuadrant{2, 2, 0.5};
constexpr Level kQuadNumber{3, 3, 1.0 / 24.0};

}  // namespace

std::optional<SeriesCorner> seriesOrigin(int series) {
  for (const SeriesColumn& c : kColumns) {
    if (series >= c.first && series <= c.last) return SeriesCorner{c.west, c.north - 4 * (series - c.first)};
  }
  return std::nullopt;
}

std::optional<int> seriesAt(double longitude, double latitude) {
  for (const SeriesColumn& c : kColumns) {
    if (!(longitude >= c.west && longitude < c.west + 4)) continue;
    const double south = c.north - 4.0 * (c.last - c.first + 1);
    if (!(latitude >= south && latitude < c.north)) return std::nullopt;
    // Whole-degree edges: the subtraction is exact, so the boundary rule holds exactly.
    return c.first + static_cast<int>(std::ceil((c.north - latitude) / 4.0)) - 1;
  }
  return std::nullopt;
}

bool namesSheet(std::string_view code) {
  code = code.substr(0, kStr255);
  // Letter case does not change the length, so the length test needs no upper-cased copy.
  if (code.size() < 3) return false;
  return osmExtentOf(code).has_value() || parseSheetCode(code).series >= 2;
}

SheetExtent sheetExtentOf(std::string_view code) {
  code = code.substr(0, kStr255);
  if (code.size() < 3) return {};
  // A degree sheet code always starts with a digit (or a blank or "0" before one), an OSM
  // number with a letter: such texts read as no sheet before, so the two never collide.
  if (const std::optional<SheetExtent> osm = osmExtentOf(code)) return *osm;
  if (!namesSheet(code)) return {};
  const SheetCodeParts parts = parseSheetCode(code);
  const std::optional<SeriesCorner> origin = seriesOrigin(parts.series);
  if (!origin) throwFault(Fault::RangeCheck);

  double west = origin->west;
  double north = origin->north;
  double step = 4.0;
  const auto apply = [&](std::int32_t value, const Level& level) {
    if (value < 1) return;
    const std::int64_t k = static_cast<std::int64_t>(value) - 1;
    west += static_cast<double>(k / level.columns) * level.cell;
    north -= static_cast<double>(k % level.rows) * level.cell;
    step = level.cell;
  };
  apply(parts.letter, kLetter);
  apply(parts.number, kNumber);
  apply(parts.subNumber, kSubNumber);
  const bool quadrantOfLetter = parts.number < 1 && parts.subNumber < 1;
  apply(parts.quadrant, quadrantOfLetter ? kLetterQuadrant : kQuadrant);
  apply(parts.quadNumber, kQuadNumber);
  return {west, north, west + step, north - step};
}

}  // namespace parvell
