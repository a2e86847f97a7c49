// The texts of the tools' single-byte files as the UTF-8 the GIS formats hold.

#include <gtest/gtest.h>

#include <string>

#include "gis_text.h"
#include "util/text.h"

namespace parvell {
namespace {

// Feeds utf8Text each byte value in turn, then a table of whole texts, with the XML rule off and
// on, and checks the UTF-8 that comes back.
TEST(GisText, EveryByteBecomesValidUtf8AndXmlGetsNoControlCharacters) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    for (bool forXml : {false, true}) {
      // Between two ASCII letters a byte from 0x80 up is never valid UTF-8, so it must be
      // converted, not passed through.
      const std::string out = utf8Text("a" + one + "b", forXml);
      EXPECT_TRUE(isUtf8(out)) << b;
      if (forXml) {
        for (char c : out) {
          const auto u = static_cast<unsigned char>(c);
          // Tab alone is excepted: line feed and carriage return must go too.
          EXPECT_FALSE((u < 0x20 && u != '\t') || u == 0x7F) << b;
        }
      }
    }
  }
}

TEST(GisText, CodePageLettersAndTextsThatAreUtf8Already) {
  struct Case {
    const char* in;
    bool forXml;
    const char* out;
  };
  // The literals are split because \x81b would read b as a further hex digit.
  for (const Case& c :
       {Case{"Relev\xE9", false, "Relev\xC3\xA9"}, Case{"\x80 \x96 \x9F", false, "\xE2\x82\xAC \xE2\x80\x93 \xC5\xB8"},
        Case{"Relev\xC3\xA9 \xE2\x82\xAC", false, "Relev\xC3\xA9 \xE2\x82\xAC"},  // kept as it is
        Case{"a\x81"
             "b",
             false,
             "a\xC2\x81"
             "b"},
        Case{"a\x81"
             "b",
             true, "a b"},
        Case{"tab\tend\x01", true, "tab\tend "}, Case{"<&>\"", true, "<&>\""}}) {
    EXPECT_EQ(utf8Text(c.in, c.forXml), c.out) << c.in;
  }
}

}  // namespace
}  // namespace parvell
