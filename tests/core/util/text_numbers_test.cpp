/*
 * Checks the text and number helpers: trimming, padding, reading integers and reals, formatting,
 * splitting comma-separated lines, angles in radians, and the conversion between code page 1252
 * and Unicode. The readers report no errors: text they cannot read gives 0, so a caller cannot
 * tell it from a real zero. Several helpers also cut their text to a fixed length, and the tables
 * pin down where that happens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "util/numbers.h"
#include "util/text.h"

namespace parvell {
namespace {

// Codes 30 and 31 count as text, although lower control codes and the blank are trimmed. The
// literal with \x1f is split because "ab" would otherwise continue the hex escape.
TEST(Trim, BlankRuleCoversControlCodesButNot30And31) {
  EXPECT_EQ(trimBlanks(" \t\r\n  \x01\x1d "), "");
  EXPECT_EQ(trimBlanks("\x1f"
                       "ab "),
            "\x1f"
            "ab");
  EXPECT_EQ(trimBlanks(" ab\x1e"), "ab\x1e");
  EXPECT_EQ(trimLeading("  a b  "), "a b  ");
  EXPECT_EQ(trimTrailing("  a b \t"), "  a b");
  EXPECT_EQ(trimBlanks(""), "");
}

TEST(Text, UpperAndPad) {
  // Only ASCII letters are raised; the byte \xe9 stays as it is.
  EXPECT_EQ(upperText("58a/nw-\xe9z"), "58A/NW-\xe9Z");
  EXPECT_EQ(padRight("ab", 5), "ab   ");
  // padRight does not shorten a text that is already longer than the width, but its result stops
  // at 255 characters.
  EXPECT_EQ(padRight("abcdef", 3), "abcdef");
  EXPECT_EQ(padRight("x", 300).size(), 255u);
  EXPECT_EQ(str32(std::string(40, 'a')).size(), 32u);
}

struct IntCase {
  std::string text;
  std::int32_t value;
};

// A sign may stand before a hex prefix, which is $, x or 0x in either case. Values outside 32 bits
// give 0 and are neither wrapped nor clamped. Forty blanks and a 7 give 0 because the text is cut
// to 32 characters before it is trimmed.
TEST(TextToInt, Table) {
  const std::vector<IntCase> cases = {
      {"", 0},
      {" 42 ", 42},
      {"4 2", 0},
      {"12.5", 0},
      {std::string(40, ' ') + "7", 0},
      {"-17", -17},
      {"+5", 5},
      {"$1F", 31},
      {"x10", 16},
      {"X10", 16},
      {"0x7fffffff", 2147483647},
      {"0XFF", 255},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483648", -2147483648LL},
      {"-2147483649", 0},
      {"99999999999", 0},
      {"abc", 0},
      {"$", 0},
      {"0x", 0},
      {"\t\r\n8\r\n", 8},
  };
  for (const auto& c : cases) EXPECT_EQ(textToInt(c.text), c.value) << "'" << c.text << "'";
}

struct RealCase {
  std::string text;
  double value;
};

// The whole text must be a number with a decimal point: "12abc", "1,5" and "1e" give 0, not the
// part that could be read. The words nan and inf are refused too.
TEST(TextToReal, Table) {
  const std::vector<RealCase> cases = {
      {"", 0.0},        {"1e3", 1000.0},
      {"1,5", 0.0},     {" 12.5 ", 12.5},
      {"-0.25", -0.25}, {"+3", 3.0},
      {".5", 0.5},      {"5.", 5.0},
      {"1E-2", 0.01},   {"1e", 0.0},
      {"e5", 0.0},      {"1.2.3", 0.0},
      {"nan", 0.0},     {"inf", 0.0},
      {"12abc", 0.0},   {std::string(31, ' ') + "12", 1.0},  // the cut comes before trimming: only "1" is left
  };
  for (const auto& c : cases) EXPECT_EQ(textToReal(c.text), c.value) << "'" << c.text << "'";
}

struct FormatCase {
  int w, d;
  double x;
  std::string text;
};

// With w and d both 0 the number is written as short as it goes: up to nine decimals, trailing
// zeros dropped, so 1e-10 becomes "0". Otherwise d is the number of decimals and w a least width.
// Hence 2.5 gives "2.5" for 0,0 but "     2" for 6,0.
TEST(FormatReal, BothModes) {
  const std::vector<FormatCase> cases = {
      {10, 6, std::numbers::pi, "  3.141593"},
      {0, 6, std::numbers::pi, "3.141593"},
      {6, 0, std::numbers::pi, "     3"},
      {0, 0, 2.5, "2.5"},
      {0, 0, 100, "100"},
      {0, 0, 0, "0"},
      {0, 0, -0.125, "-0.125"},
      {0, 0, 1.0e-10, "0"},
      {0, 0, 250.75, "250.75"},
      {0, 0, 76.0 + 1.0 / 12.0, "76.083333333"},
      {12, 8, 76.5, " 76.50000000"},
      {12, 8, 0.0, "  0.00000000"},
      {6, 1, 60.0, "  60.0"},
      {6, 1, -15.0, " -15.0"},
      {15, 8, 1e30, "1000000000000000019884624838656."},  // cut to 32 characters
      {6, 0, 2.5, "     2"},                              // exact tie: to even
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatReal(c.w, c.d, c.x), c.text) << c.w << "," << c.d << "," << c.x;
  }
}

// Each call removes the field and its comma from line. An empty field and a used-up line both give
// "", so a loop has to test line itself to know when to stop.
TEST(NextField, SplitsAtCommasUntilEmpty) {
  std::string line = "p,q,,r";
  EXPECT_EQ(nextField(line), "p");
  EXPECT_EQ(nextField(line), "q");
  EXPECT_EQ(nextField(line), "");
  EXPECT_EQ(nextField(line), "r");
  EXPECT_EQ(line, "");
  EXPECT_EQ(nextField(line), "");
}

// A field that is not an integer as a whole falls back to its first run of digits, and the sign is
// lost: "-3.5" gives 3 while "-3" gives -3.
TEST(NextIntField, LeadingDigitsWithoutSignWhenNotAnInteger) {
  std::string line = "255.000,-3.5,abc,-3, 42 ,,$1F";
  EXPECT_EQ(nextIntField(line), 255);
  EXPECT_EQ(nextIntField(line), 3);
  EXPECT_EQ(nextIntField(line), 0);
  EXPECT_EQ(nextIntField(line), -3);
  EXPECT_EQ(nextIntField(line), 42);
  EXPECT_EQ(nextIntField(line), 0);
  EXPECT_EQ(nextIntField(line), 31);
}

TEST(NextRealField, ReadsTrimmedFields) {
  std::string line = " 76.5 ,,x,1e2";
  EXPECT_EQ(nextRealField(line), 76.5);
  EXPECT_EQ(nextRealField(line), 0.0);
  EXPECT_EQ(nextRealField(line), 0.0);
  EXPECT_EQ(nextRealField(line), 100.0);
}

// The angle is brought below one turn and then 360 is added, so 0 gives 360 degrees and 90 gives
// 450. Sines and cosines are unaffected, but the result must not be compared with a plain
// conversion.
TEST(DegToRad, OneTurnAboveForUsualAngles) {
  EXPECT_DOUBLE_EQ(degToRad(0), 2 * std::numbers::pi);
  EXPECT_DOUBLE_EQ(degToRad(90), 450 * std::numbers::pi / 180);
  EXPECT_DOUBLE_EQ(degToRad(400), 400 * std::numbers::pi / 180);  // 40 + 360
  EXPECT_NEAR(std::sin(degToRad(30)), 0.5, 1e-15);
}

}  // namespace
}  // namespace parvell

namespace parvell {
namespace {

// The window's texts in code page 1252: every byte shows as a character and reads back as itself.
TEST(CodePage1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::u32string unicode = unicodeOfText(all);
  // One character per byte, which also makes the indexes below valid.
  ASSERT_EQ(unicode.size(), 256u);
  EXPECT_EQ(textOfUnicode(unicode), all);
  EXPECT_EQ(unicode[0x80], U'\u20AC');
  EXPECT_EQ(unicode[0x92], U'\u2019');
  EXPECT_EQ(unicode[0x81], U'\u0081');  // a byte 1252 leaves empty
  EXPECT_EQ(unicode[0xE9], U'\u00E9');
}

// U+0080 becomes "?" because byte 0x80 is the euro sign in 1252, unlike U+0081, whose byte is
// free. A character beyond 16 bits still gives a single "?".
TEST(CodePage1252, CharactersTypedInTheWindow) {
  struct Case {
    std::u32string typed;
    std::string text;
  };
  const std::vector<Case> cases = {
      {U"Caf\u00E9 \u20AC\u2019", "Caf\xE9 \x80\x92"},
      {U"\u201C\u201D\u2018\u00B4\u00B0\u00BA", "\x93\x94\x91\xB4\xB0\xBA"},
      // Marks 1252 lacks arrive as their plain forms, so that a pasted angle keeps them.
      {U"28\u00B036\u203250\u2033N",
       "28\xB0"
       "36'50\"N"},
      {U"\u2212"
       "12\u02B9\u02BA\u2035\u2036",
       "-12'\"'\""},
      // Anything else 1252 lacks is a "?".
      {U"\u6F22\u0080\U0001F600", "???"},
  };
  for (const Case& c : cases) EXPECT_EQ(textOfUnicode(c.typed), c.text) << c.text;
}

}  // namespace
}  // namespace parvell
