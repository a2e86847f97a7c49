#pragma once
// The coordinate page: four rows of degree, minute and second texts to decimal degrees, and the
// east-west and south-north differences of the row pairs in minutes of arc.

#include <array>
#include <string>
#include <string_view>

namespace parvell {

struct DmsRowTexts {
  std::string deg, min, sec;
};

// Decimal degrees of one row: the trimmed fields joined as deg~min~sec, cut to 32 characters.
// A field may itself hold several parts ("10/30" in the degree field is 10 degrees 30 minutes);
// a degree, minute or second mark typed after a field's number ("12°") is dropped.
double rowValue(std::string_view deg, std::string_view min, std::string_view sec);

struct ConvertedRows {
  std::array<std::string, 4> dec;  // each in 12 characters with 8 decimals
  std::string difference;          // "  60.0  x   60.0": rows 2-1 and 4-3 in minutes
};

ConvertedRows convertRows(const std::array<DmsRowTexts, 4>& rows);

// What a COPY button puts on the clipboard: the decimal field trimmed, at most 32 characters.
std::string copyDecimalText(std::string_view decField);

}  // namespace parvell
