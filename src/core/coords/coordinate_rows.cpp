#include "coords/coordinate_rows.h"

#include "util/dms.h"
#include "util/numbers.h"
#include "util/text.h"

namespace parvell {

namespace {

// A field's text without the degree, minute or second mark typed after its number ("12°",
// "30'"): the fields are joined with separators of their own, and the mark would add an empty
// part between them.
std::string withoutClosingMark(std::string_view field) {
  std::string s = trimBlanks(str255(field));
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\xC2\xB0") == 0) {
    s.resize(s.size() - 2);
  } else if (!s.empty() && (s.back() == '\xB0' || s.back() == '\'' || s.back() == '"')) {
    s.pop_back();
  }
  return trimBlanks(s);
}

}  // namespace

double rowValue(std::string_view deg, std::string_view min, std::string_view sec) {
  const std::string joined = withoutClosingMark(deg) + "~" + withoutClosingMark(min) + "~" + withoutClosingMark(sec);
  return dmsToDecimal(str32(joined));
}

ConvertedRows convertRows(const std::array<DmsRowTexts, 4>& rows) {
  ConvertedRows out;
  std::array<double, 4> v{};
  for (std::size_t i = 0; i < 4; ++i) {
    v[i] = rowValue(rows[i].deg, rows[i].min, rows[i].sec);
    out.dec[i] = formatReal(12, 8, v[i]);
  }
  const double a = (v[1] - v[0]) * 60;
  const double b = (v[3] - v[2]) * 60;
  out.difference = formatReal(6, 1, a) + "  x " + formatReal(6, 1, b);
  return out;
}

std::string copyDecimalText(std::string_view decField) { return str32(trimBlanks(str255(decField))); }

}  // namespace parvell
