/*
 * Turns typed degree, minute and second fields into decimal degrees by joining them with "~" and
 * handing the result to dmsToDecimal. convertRows does this for four rows, gathers a message for
 * each row it cannot use, and works out the two differences only when there is no such message.
 */
#include "coords/coordinate_rows.h"

#include <string>

#include "util/dms.h"
#include "util/numbers.h"
#include "util/text.h"

namespace parvell {

double rowValue(std::string_view deg, std::string_view min, std::string_view sec) {
  bool readable;
  return rowValue(deg, min, sec, readable);
}

double rowValue(std::string_view deg, std::string_view min, std::string_view sec, bool& readable) {
  const std::string joined = angleFieldText(str255(deg)) + "~" + angleFieldText(str255(min)) + "~" +
                             angleFieldText(str255(sec));
  return dmsToDecimal(str32(joined), readable);
}

std::string rowText(const DmsRowTexts& row) {
  std::string out;
  for (const std::string* field : {&row.deg, &row.min, &row.sec}) {
    const std::string t = trimBlanks(str255(*field));
    if (t.empty()) continue;
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

bool rowHoldsTwoAngles(const DmsRowTexts& row) {
  return holdsTwoAngles(row.deg) || holdsTwoAngles(row.min) || holdsTwoAngles(row.sec);
}

ConvertedRows convertRows(const std::array<DmsRowTexts, 4>& rows) {
  ConvertedRows out;
  std::array<double, 4> v{};
  for (std::size_t i = 0; i < 4; ++i) {
    bool readable;
    v[i] = rowValue(rows[i].deg, rows[i].min, rows[i].sec, readable);
    // Checked apart from readable: a row holding a pair is refused even if it read as an angle,
    // and its message takes precedence.
    const bool pair = rowHoldsTwoAngles(rows[i]);
    if (readable && !pair) {
      out.dec[i] = formatReal(12, 8, v[i]);
      continue;
    }
    if (!out.unreadable.empty()) out.unreadable += '\n';
    const std::string typed = "\"" + withControlsShown(rowText(rows[i])) + "\"";
    out.unreadable += "Row " + std::to_string(i + 1) + ": " + typed +
                      (pair ? " holds two angles: put each in its own row" : " is not an angle");
  }
  // The differences draw on all four values, so one refused row withholds both. Rows of 77.0 and
  // 77.5 give 0.5 * 60 = 30.0 minutes.
  if (out.unreadable.empty()) {
    const double a = (v[1] - v[0]) * 60;
    const double b = (v[3] - v[2]) * 60;
    out.difference = formatReal(6, 1, a) + "  x " + formatReal(6, 1, b);
  }
  return out;
}

std::string copyDecimalText(std::string_view decField) { return str32(trimBlanks(str255(decField))); }

}  // namespace parvell
