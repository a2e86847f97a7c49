#pragma once
// Survey of India sheet codes as users type them (58A, 58A/1, 58a-1/1, 58A/1/NE2) split into
// the levels of the sheet grid.

#include <cstdint>
#include <string_view>

namespace parvell {

// One value per level of the grid; a level is -1 until the code supplies it and takes part in
// the extent only when it is at least 1 (the series: at least 2).
struct SheetCodeParts {
  std::int32_t series = -1;      // 4 degree sheet, two digits
  std::int32_t letter = -1;      // 1 degree sheet: "A" is 1 ... "P" is 16 (any character counts)
  std::int32_t number = -1;      // 15 minute sheet, 1..16
  std::int32_t subNumber = -1;   // 5 minute cell, 1..9
  std::int32_t quadrant = -1;    // NW 1, SW 2, NE 3, SE 4
  std::int32_t quadNumber = -1;  // 2.5 minute cell written straight after the quadrant, 1..9
  // A number, 5 minute number or 2.5 minute number written as 0 (58A/0, 58A/1/0, 58A/1/NE0):
  // the piece is there and reads 0, where an absent or unreadable one also reads 0.
  bool zeroCell = false;

  bool operator==(const SheetCodeParts&) const = default;
};

// Reads a code leniently: letters in either case; "-", ":" and "\" as "/"; one leading "0" or
// blank dropped; the "/" between the series and the letter and between the letter and a
// one-digit number optional (58/A/1 and 58A1 are 58A/1). A piece that holds no digits reads 0,
// so its level is skipped. Never fails.
SheetCodeParts parseSheetCode(std::string_view code);

}  // namespace parvell
