#pragma once
// A point set's text beyond code page 1252: a set whose names all fit the code page is held and
// written as single-byte text, byte for byte as ever; a set holding any other letter (Devanagari,
// Tamil, ...) is held as UTF-8, its first line starting with the byte-order mark kUtf8Mark, so
// that gps1.csv starts with it and every reader knows the set for what it is.

#include <string>
#include <string_view>
#include <vector>

namespace parvell {

// True when the set's first line starts with the byte-order mark.
bool isUtf8Set(const std::vector<std::string>& lines);

// The lines of a memo's text (memoLines), composed (composedText): in code page 1252 when every
// character fits it, else as UTF-8 with the mark on the first line.
std::vector<std::string> pointSetOfText(std::u32string_view memoText);

// The memo's text of a set's lines (memoText), the mark taken off: UTF-8 read as UTF-8, a
// single-byte set as code page 1252. pointSetOfText(textOfPointSet(v)) == v for the sets it makes.
std::u32string textOfPointSet(const std::vector<std::string>& lines);

// A single-byte set as UTF-8, with the mark (a UTF-8 set as it is; an empty set stays empty):
// the set an import of names beyond the code page adds to.
std::vector<std::string> asUtf8Set(std::vector<std::string> lines);

// A text of a set's line (a record, a label) as characters: UTF-8 when utf8, else code page 1252.
std::u32string unicodeOfSetText(std::string_view text, bool utf8);

}  // namespace parvell
