// Names in NFC: whatever form a receiver, a phone or a keyboard gives a name, it is kept in the
// one form, so a decomposed Latin name fits code page 1252 and two spellings of one name are one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/unicode_text.h"

namespace parvell {
namespace {

TEST(ComposedText, IsUnicodesCanonicalComposition) {
  struct Case {
    const char* what;
    std::u32string text, nfc;
  };
  const std::vector<Case> cases = {
      {"decomposed Latin", U"Wu\u0308rzburg", U"W\u00FCrzburg"},
      {"decomposed Latin, capitals and ring", U"A\u030Angstro\u0308m E\u0301", U"\u00C5ngstr\u00F6m \u00C9"},
      {"a mark with no letter of its own stays", U"q\u0301", U"q\u0301"},
      {"singletons: the Angstrom and Ohm signs", U"\u212B \u2126", U"\u00C5 \u03A9"},
      {"Hangul jamo into a syllable", U"\u1112\u1161\u11AB\u1100\u1161", U"\uD55C\uAC00"},
      // The nukta letters are composition exclusions: NFC keeps them as letter and nukta, in
      // whichever form they come.
      {"Devanagari nukta form stays decomposed", U"\u0915\u093C\u0916\u093C", U"\u0915\u093C\u0916\u093C"},
      {"Devanagari precomposed nukta letter decomposed", U"\u0958\u095B", U"\u0915\u093C\u091C\u093C"},
      {"Devanagari nukta before the vowel sign", U"\u0921\u093C\u093F", U"\u0921\u093C\u093F"},
      {"Tamil two-part vowel sign composed", U"\u0B95\u0BC6\u0BBE", U"\u0B95\u0BCA"},
      {"Bengali two-part vowel sign composed", U"\u0995\u09C7\u09BE", U"\u0995\u09CB"},
      // Below (220) goes before above (230), then the letter composes with both.
      {"marks out of canonical order", U"a\u0302\u0323", U"\u1EAD"},
      {"marks in canonical order", U"a\u0323\u0302", U"\u1EAD"},
      {"marks reordered with no composite", U"q\u0307\u0323", U"q\u0323\u0307"},
      {"NFC already: Devanagari", U"\u0915\u0941\u0924\u0941\u092C \u092E\u0940\u0928\u093E\u0930",
       U"\u0915\u0941\u0924\u0941\u092C \u092E\u0940\u0928\u093E\u0930"},
      {"NFC already: Tamil", U"\u0BA4\u0B9E\u0BCD\u0B9A\u0BBE\u0BB5\u0BC2\u0BB0\u0BCD",
       U"\u0BA4\u0B9E\u0BCD\u0B9A\u0BBE\u0BB5\u0BC2\u0BB0\u0BCD"},
      {"NFC already: Latin", U"Z\u00FCrich, BM 12", U"Z\u00FCrich, BM 12"},
      {"empty", U"", U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(composedText(c.text), c.nfc) << c.what;
  }
}

TEST(ComposedText, ADecomposedLatinNameFitsTheCodePage) {
  const SetText text = setTextOf(U"Wu\u0308rzburg");
  EXPECT_FALSE(text.utf8);
  EXPECT_EQ(text.bytes, "W\xFCrzburg");
}

}  // namespace
}  // namespace parvell
