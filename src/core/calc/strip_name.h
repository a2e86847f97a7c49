#pragma once
// Operation names are derived from the names of the keypad's controls ("PlusButton" -> "Plus"),
// so renaming a control is the only way to rename its operation.

#include <string>
#include <string_view>

namespace parvell {

// text with every occurrence of word removed, found without regard to letter case; the
// remaining characters keep their case. Each removal restarts the search from the beginning, so
// removing a word can join two halves of a new occurrence ("BButtonutton" loses both). Only
// occurrences that start within the first 255 characters are found.
std::string stripName(std::string_view word, std::string_view text);

}  // namespace parvell
