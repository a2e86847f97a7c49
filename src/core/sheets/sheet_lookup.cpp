#include "sheets/sheet_lookup.h"

#include <cmath>

#include "sheets/sheet_extent.h"
#include "util/numbers.h"
#include "util/text.h"

namespace parvell {

namespace {

// The extent's values in the page's row order.
std::array<double, 4> rowValues(const SheetExtent& e) { return {e.west, e.east, e.south, e.north}; }

}  // namespace

SheetFieldTexts sheetFieldsOf(std::string_view codeField) {
  const SheetExtent e = sheetExtentOf(trimBlanks(str255(codeField)));
  const std::array<double, 4> values = rowValues(e);
  SheetFieldTexts out;
  for (std::size_t row = 0; row < 4; ++row) {
    const double v = values[row];
    double d = std::trunc(v) + 0.0;  // + 0.0: no "-0" for a value just below zero
    out.dec[row] = formatReal(12, 8, v);
    out.min[row] = formatReal(8, 4, (v - d) * 60.0);
    // An edge a hair below a whole degree (15.999999999999998 for 16) would show as 15 degrees
    // and 60 minutes: it is the next degree, away from zero, and no minutes.
    if (const std::string m = trimBlanks(out.min[row]); m == "60.0000" || m == "-60.0000") {
      d += v < 0 ? -1.0 : 1.0;
      out.min[row] = formatReal(8, 4, 0.0);
    }
    out.deg[row] = formatReal(3, 0, d);
  }
  return out;
}

std::array<std::string, 4> sheetDecimalsWhileTyping(std::string_view code) {
  const std::array<double, 4> values = rowValues(sheetExtentOf(str255(code)));
  std::array<std::string, 4> out;
  for (std::size_t row = 0; row < 4; ++row) out[row] = formatReal(10, 6, values[row]);
  return out;
}

}  // namespace parvell
