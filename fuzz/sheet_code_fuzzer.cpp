// Sheet codes come from the keyboard and from c:\temp\soi.txt: any bytes at all. Reading one
// must never crash, and the only error it may raise is the range error of a series outside the
// index. Every extent it gives is a real box (or all zeros for a code that names no sheet). An
// Open Series Map number (a letter first, so never a degree-sheet code) gives its own box, inside
// the series' bands and zones.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/errors.h"
#include "sheets/osm_number.h"
#include "sheets/sheet_code.h"
#include "sheets/sheet_extent.h"
#include "sheets/sheet_lookup.h"
#include "sheets/sheet_outlines.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

// Runs f; a run-time error may only be the range error.
template <typename F>
void rangeErrorAtMost(F&& f) {
  try {
    f();
  } catch (const parvell::RunError& e) {
    check(e.fault() == parvell::Fault::RangeCheck);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace parvell;
  const std::string_view code(reinterpret_cast<const char*>(data), size);
  const SheetCodeParts parts = parseSheetCode(code.substr(0, 255));
  const std::optional<SheetExtent> osm = code.size() >= 3 ? osmExtentOf(code) : std::nullopt;
  if (osm) {
    // Zones are 6 by 4 degrees, every smaller OSM sheet square; all edges on the 15' grid.
    const SheetExtent e = sheetExtentOf(code);
    check(e == *osm);
    // Only the bands and zones that meet the sheet index hold the series.
    check(e.east > e.west && e.north > e.south && e.south >= 4 && e.north <= 40 && e.west >= 66 && e.east <= 102);
    check(std::fmod(e.west * 4, 1.0) == 0 && std::fmod(e.south * 4, 1.0) == 0);
    check(namesSheet(code));
    return 0;
  }
  const bool namesASeries = code.size() >= 3 && parts.series >= 2;
  const bool seriesKnown = seriesOrigin(parts.series).has_value();
  // A level past its grid (58Q, 58A/17, 58A/0, 58A/1/NE10, 58A/1/XX1) names no sheet.
  const bool pastGrid = parts.zeroCell || parts.letter > 16 || parts.number > 16 || parts.subNumber > 9 ||
                        parts.quadNumber > 9 || (parts.quadNumber >= 1 && parts.quadrant < 1);
  try {
    const SheetExtent e = sheetExtentOf(code);
    check(!namesASeries || (seriesKnown && !pastGrid));
    if (!namesASeries) {
      check(e == SheetExtent{});
    } else {
      check(std::isfinite(e.west) && std::isfinite(e.north) && std::isfinite(e.east) && std::isfinite(e.south));
      check(e.east > e.west && e.north > e.south);
      // Sheets are square.
      const double slack = 1e-12 * (1.0 + std::fabs(e.west) + std::fabs(e.north));
      check(std::fabs((e.east - e.west) - (e.north - e.south)) <= slack);
      // Every level inside its grid: the box lies inside its series sheet. A SubNumber and a
      // Quadrant together add the quadrant's 7.5' steps to the corner of the 5' cell (46N/14/6/NE),
      // which may reach 10' past the series sheet's east and south edges.
      const SeriesCorner c = *seriesOrigin(parts.series);
      const double past = parts.subNumber >= 1 && parts.quadrant >= 1 ? 10.0 / 60 : 0;
      check(e.west >= c.west - 1e-9 && e.east <= c.west + 4 + past + 1e-9 && e.north <= c.north + 1e-9 &&
            e.south >= c.north - 4 - past - 1e-9);
    }
    check(sheetRectLine(code).rfind("Rect ", 0) == 0);
    sheetDecimalsWhileTyping(code);
  } catch (const RunError& e) {
    check(e.fault() == Fault::RangeCheck);
    check(namesASeries && (!seriesKnown || pastGrid));
  }
  // The button trims the field first, so it may name another series than the raw text.
  rangeErrorAtMost([&] {
    const SheetFieldTexts fields = sheetFieldsOf(code);
    for (const auto& t : fields.dec) check(t.size() >= 12 && t.size() <= 32);
    for (const auto& t : fields.min) check(t.size() >= 8 && t.size() <= 32);
  });
  return 0;
}
