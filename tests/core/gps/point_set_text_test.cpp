#include "gps/point_set_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gps/mapinfo_export.h"
#include "util/unicode_text.h"

namespace parvell {
namespace {

using Lines = std::vector<std::string>;

// Names as they come: Latin, Devanagari, Tamil, a letter and its combining mark.
TEST(SetText, CodePageWhereItFitsUtf8Elsewhere) {
  struct Case {
    const char* what;
    std::u32string typed;
    std::string bytes;
    bool utf8;
  };
  const std::vector<Case> cases = {
      {"plain Latin", U"Well", "Well", false},
      {"a letter of the code page", U"Relev\u00E9 \u20AC", "Relev\xE9 \x80", false},
      // "u" and U+0308 compose to the code page's own letter.
      // Typeset marks of an angle keep their plain forms, as ever.
      {"primes", U"28\u00B036\u203250\u2033N",
       "28\xB0"
       "36'50\"N",
       false},
      {"a combining mark", U"Wu\u0308rzburg", "W\xFCrzburg", false},
      {"Devanagari", U"\u0915\u0941\u0924\u0941\u092C \u092E\u0940\u0928\u093E\u0930",
       "\xE0\xA4\x95\xE0\xA5\x81\xE0\xA4\xA4\xE0\xA5\x81\xE0\xA4\xAC \xE0\xA4\xAE\xE0\xA5\x80\xE0\xA4\xA8\xE0\xA4\xBE"
       "\xE0\xA4\xB0",
       true},
      // Tamil's two-part vowel sign o (U+0BCA) from its parts.
      {"Tamil", U"\u0B95\u0BC6\u0BBE", "\xE0\xAE\x95\xE0\xAF\x8A", true},
      {"a second mark, which composes no further", U"a\u0301\u0301", "\xC3\xA1\xCC\x81", true},
  };
  for (const Case& c : cases) {
    const SetText got = setTextOf(c.typed);
    EXPECT_EQ(got.bytes, c.bytes) << c.what;
    EXPECT_EQ(got.utf8, c.utf8) << c.what;
  }
}

TEST(CutUtf8, NeverHalfACharacter) {
  const std::string deva = "\xE0\xA4\x95\xE0\xA5\x81";  // two characters of three bytes
  struct Case {
    std::string text;
    std::size_t n;
    std::string cut;
  };
  const std::vector<Case> cases = {
      {deva, 6, deva},
      {deva, 5, "\xE0\xA4\x95"},
      {deva, 3, "\xE0\xA4\x95"},
      {deva, 2, ""},
      {deva, 100, deva},
      {"abc", 2, "ab"},
      {"ab\xE0\xA4", 10, "ab"},  // cut short already
      {"\xC3\xBC"
       "x",
       1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cutUtf8(c.text, c.n), c.cut) << c.text << " " << c.n;
  EXPECT_EQ(firstCharacters(deva + "ab", 3), deva + "a");
  EXPECT_EQ(firstCharacters(deva, 9), deva);
  EXPECT_EQ(characterCount(deva + "ab"), 4u);
}

// A station's label in a UTF-8 set counts characters: 28 in all for Ser and Detail, as in a
// single-byte set, where a byte count would keep barely nine Devanagari letters.
TEST(StationLabel, CountsCharactersInAUtf8Set) {
  std::string name;
  for (int i = 0; i < 30; ++i) name += "\xE0\xA4\x95";  // 30 letters, 90 bytes
  std::string kept;
  for (int i = 0; i < 23; ++i) kept += "\xE0\xA4\x95";
  EXPECT_EQ(stationLabel("SET-1", name, true), "SET-1\",\"" + kept + "\"");
  // Single-byte, as ever: bytes.
  EXPECT_EQ(stationLabel("SET-1", std::string(40, 'n')), "SET-1\",\"" + std::string(23, 'n') + "\"");
}

// The memo's text and the set's lines, both ways: a code-page set byte for byte as ever, a set
// beyond it UTF-8 behind the byte-order mark.
TEST(PointSetText, MemoToLinesAndBack) {
  struct Case {
    std::u32string memo;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {U"", {}},
      {U"SET-1, 12~0~0, 76~0~0, Relev\u00E9,,\nx", {"SET-1, 12~0~0, 76~0~0, Relev\xE9,,", "x"}},
      {U"SET-1, 12~0~0, 76~0~0, \u0915,,\nSET-2, , , \u00E9,,",
       {"\xEF\xBB\xBFSET-1, 12~0~0, 76~0~0, \xE0\xA4\x95,,", "SET-2, , , \xC3\xA9,,"}},
  };
  for (const Case& c : cases) {
    const Lines lines = pointSetOfText(c.memo);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(isUtf8Set(lines), !lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0);
    EXPECT_EQ(textOfPointSet(lines), c.memo);
  }
  // A code-page set an import of other names adds to becomes UTF-8 whole.
  EXPECT_EQ(asUtf8Set({"SET-1, , , Relev\xE9,,", "b"}), (Lines{"\xEF\xBB\xBFSET-1, , , Relev\xC3\xA9,,", "b"}));
  EXPECT_EQ(asUtf8Set({}), Lines{});
}

}  // namespace
}  // namespace parvell
