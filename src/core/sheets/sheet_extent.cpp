#include "sheets/sheet_extent.h"

#include "platform/errors.h"
#include "sheets/osm_number.h"
#include "sheets/sheet_code.h"
#include "util/text.h"

namespace parvell {

namespace {

// A level of the code: the grid's division and its cell in degrees.
struct Level {
  int columns, rows;
  double cell;  // degrees
};

constexpr Level levelOf(const GridLevel& g) { return {g.columns, g.rows, g.degrees()}; }

constexpr Level kLetter = levelOf(kLetterLevel);
constexpr Level kNumber = levelOf(kNumberLevel);
constexpr Level kSubNumber = levelOf(kSubNumberLevel);
constexpr Level kQuadrant = levelOf(kQuadrantLevel);
constexpr Level kLetterQuadrant = levelOf(kLetterQuadrantLevel);
constexpr Level kQuadNumber = levelOf(kQuadNumberLevel);

// A level past its grid names no sheet: the count would go on into a neighbouring sheet (58Q is
// the degree sheet east of 58M, 58A/17 lies in 58E) and a typo would become a box elsewhere.
bool pastGrid(const SheetCodeParts& p) {
  const auto cells = [](const Level& l) { return l.columns * l.rows; };
  if (p.zeroCell) return true;
  if (p.letter > cells(kLetter)) return true;
  if (p.number > cells(kNumber)) return true;
  if (p.subNumber > cells(kSubNumber)) return true;
  if (p.quadNumber > cells(kQuadNumber)) return true;
  return p.quadNumber >= 1 && p.quadrant < 1;
}

}  // namespace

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
  // Read once; a series of 1 or less names no sheet (namesSheet's rule).
  const SheetCodeParts parts = parseSheetCode(code);
  if (parts.series < 2) return {};
  const std::optional<SeriesCorner> origin = seriesOrigin(parts.series);
  if (!origin || pastGrid(parts)) throwFault(Fault::RangeCheck);

  double west = origin->west;
  double north = origin->north;
  double step = kSeriesLevel.degrees();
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
