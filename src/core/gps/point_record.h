#pragma once
// One station of a GPS point set as a line of text, and the memo that holds the set.
//
// A point record is six comma-separated fields: Ser (set name and serial), Y and X (north and
// east as degrees~minutes~seconds), Detail (the point name), Ang (bearing of the leg, degrees
// clockwise from north) and Dist (length of the leg, metres), e.g.
//   SET-1, 12~30~15, 76~45~10, Well,45,100
// Any text file whose lines keep this field order is a point set; the memo is edited by hand too,
// so nothing here rejects a line.

#include <string>
#include <string_view>
#include <vector>

namespace parvell {

// The texts of the entry fields, as typed.
struct PointEntry {
  std::string set = "SET-";                  // Edset
  std::string serial = "   1";               // Edsl
  std::string northDeg, northMin, northSec;  // EDYD, EDYM, edys
  std::string eastDeg, eastMin, eastSec;     // EDXD, EDXM, EDXs
  std::string detail = "Point name";         // edgpsloc
  std::string angle;                         // edang
  std::string distance;                      // eddist
  // The texts are UTF-8 (a set beyond code page 1252): the record is cut to 255 bytes at the
  // start of a character, never through one.
  bool utf8 = false;
};

struct AddedPoint {
  std::string record;      // the new last line of the memo
  std::string nextSerial;  // the new text of the serial field
};

// The record of an entry and the serial that follows it. The set name is kept as typed, the
// serial trimmed; the other texts are joined as typed and the record cut to 255 characters. A
// comma in any text is written as a blank (withoutCommas), so the record always has its six
// fields. The
// next serial is the serial read as a whole number plus one, right-aligned in 4 characters (a
// longer number in full); a serial that is not a whole number restarts the count at 1.
AddedPoint addPointRecord(const PointEntry& entry);
// text with every comma as a blank.
std::string withoutCommas(std::string text);

// The lines of a memo's text. Lines end at LF, CR LF or CR; a line end at the very end of the
// text closes the last line rather than starting an empty one, so "a\nb\n" and "a\nb" are both
// two lines and "" is none. memoText is its inverse: memoLines(memoText(v)) == v.
std::vector<std::string> memoLines(std::string_view text);
std::string memoText(const std::vector<std::string>& lines);
// What to insert at the end of a memo's text to add line as a new last line.
std::string memoAppendText(std::string_view text, std::string_view line);

}  // namespace parvell
