#pragma once
// Sheet lookup on the coordinate page: the texts that a sheet code puts into the page's fields.
// Rows follow the page's pairing: row 1 west, row 2 east, row 3 south, row 4 north.

#include <array>
#include <string>
#include <string_view>

namespace parvell {

struct SheetFieldTexts {
  std::array<std::string, 4> dec;  // 12 characters with 8 decimals
  std::array<std::string, 4> deg;  // whole degrees (truncated) in 3 characters
  std::array<std::string, 4> min;  // the rest in minutes, 8 characters with 4 decimals
};

// The "Co-ords" button: the code field's text (trimmed) to decimal, degree and minute texts.
// The minutes keep their fraction; no seconds are split off; minutes that would show as 60.0000
// show as the next degree (away from zero) and 0.0000. Raises "Range check error" for a
// series outside the index.
SheetFieldTexts sheetFieldsOf(std::string_view codeField);

// While a code is typed: the untrimmed text to the four decimal texts, 10 characters with
// 6 decimals. Raises "Range check error" for a series outside the index.
std::array<std::string, 4> sheetDecimalsWhileTyping(std::string_view code);

}  // namespace parvell
