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

// Decimal degrees of one row: the trimmed fields joined as deg~min~sec, cut to 32 characters,
// read as dmsToDecimal reads an angle. A field may itself hold several parts ("10/30" in the
// degree field is 10 degrees 30 minutes); a degree, minute or second mark typed after a field's
// number ("12°") is dropped. A hemisphere letter in any field signs the whole row ("12", "30S"
// is -12.5).
double rowValue(std::string_view deg, std::string_view min, std::string_view sec);
// The same, telling in readable whether the row read as an angle (see dmsToDecimal).
double rowValue(std::string_view deg, std::string_view min, std::string_view sec, bool& readable);

// What was typed in a row, as a message shows it: the trimmed fields that are not empty, joined
// by a blank.
std::string rowText(const DmsRowTexts& row);

// True when a row's fields hold two angles (a latitude and longitude pasted together, see
// holdsTwoAngles); such a row is unreadable.
bool rowHoldsTwoAngles(const DmsRowTexts& row);

struct ConvertedRows {
  std::array<std::string, 4> dec;  // each in 12 characters with 8 decimals; empty for a row not read
  std::string difference;          // "  60.0  x   60.0": rows 2-1 and 4-3 in minutes
  // Empty when every row read as an angle. Otherwise what the user is told, a line for each row
  // that did not: "Row 3: \"28,6139\" is not an angle", or for a pasted pair "Row 1: \"...\" holds
  // two angles: put each in its own row". Such a row's decimal field is left empty rather than
  // showing a value far from what was meant, and the difference, which would use it, is empty.
  std::string unreadable;
};

ConvertedRows convertRows(const std::array<DmsRowTexts, 4>& rows);

// What a COPY button puts on the clipboard: the decimal field trimmed, at most 32 characters.
std::string copyDecimalText(std::string_view decField);

}  // namespace parvell
