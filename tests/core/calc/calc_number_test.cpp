/*
 * Checks writeCalcNumber and readCalcNumber, which turn long doubles into text and back with a
 * given decimal separator. Tables of cases pin down the written form, the accepted spellings and
 * the error for everything else, and a last test joins both directions. The extreme cases, such as
 * 1e4000L, need a long double with a wider exponent range than a double has.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "calc/calc_number.h"
#include "platform/errors.h"

namespace parvell {
namespace {

struct WriteCase {
  long double value;
  char separator;
  std::string text;
};

// The value is rounded to 15 digits first and the notation is chosen from the result.
// 999999999999999.4 becomes 999999999999999 and stays fixed, while 999999999999999.6 rounds up to
// 1E15 and takes an exponent. Negative zero is written without its sign.
TEST(WriteCalcNumber, GeneralFormatWith15Digits) {
  const std::vector<WriteCase> cases = {
      {0.0L, '.', "0"},
      {-0.0L, '.', "0"},
      {12.0L, '.', "12"},
      {100.0L, '.', "100"},
      {-0.5L, '.', "-0.5"},
      {123456.789L, '.', "123456.789"},
      {1.0L / 3.0L, '.', "0.333333333333333"},
      {2.0L / 3.0L, '.', "0.666666666666667"},
      {-2.0L / 3.0L, ',', "-0,666666666666667"},
      {0.1L + 0.2L, '.', "0.3"},
      // Fixed notation from 0.0001 up to below 1E15, judged after rounding to 15 digits.
      {0.0001L, '.', "0.0001"},
      {0.00012345L, ',', "0,00012345"},
      {0.0000999999999999999999L, '.', "0.0001"},
      {0.00001L, '.', "1E-5"},
      {0.0000999999999999L, '.', "9.99999999999E-5"},
      {999999999999999.0L, '.', "999999999999999"},
      {999999999999999.4L, '.', "999999999999999"},
      {999999999999999.6L, '.', "1E15"},
      {1e15L, '.', "1E15"},
      {-1e15L, '.', "-1E15"},
      {1.5e-6L, '.', "1.5E-6"},
      {1.5e-6L, ',', "1,5E-6"},
      {-1.5e-6L, '.', "-1.5E-6"},
      {1e20L, '.', "1E20"},
      {1.234567890123456789e30L, '.', "1.23456789012346E30"},
      {1e4000L, '.', "1E4000"},
      {-2.5e-4000L, '.', "-2.5E-4000"},
      {123456789012345678.0L, '.', "1.23456789012346E17"},
      {12345678901234.5L, '.', "12345678901234.5"},
  };
  for (const auto& c : cases) {
    // The cast serves only the failure message. Values beyond a double's range, like 1e4000L, lose
    // their size there but not in the comparison.
    EXPECT_EQ(writeCalcNumber(c.value, c.separator), c.text) << static_cast<double>(c.value);
  }
}

struct ReadCase {
  std::string text;
  char separator;
  long double value;
};

// The comparison is exact, so a reader that went through double would fail on "0.1" against 0.1L.
// An exponent far too small gives 0 and is no error, unlike one too large in the next test.
TEST(ReadCalcNumber, NumbersInTheLocalesForm) {
  const std::vector<ReadCase> cases = {
      {"0", '.', 0.0L},
      {"12", '.', 12.0L},
      {"-5", '.', -5.0L},
      {"+5", '.', 5.0L},
      {"1.5", '.', 1.5L},
      {"1,5", ',', 1.5L},
      {".5", '.', 0.5L},
      {"7.", '.', 7.0L},
      {"7,", ',', 7.0L},
      {"-05", '.', -5.0L},
      {"1E15", '.', 1e15L},
      {"1e-5", '.', 1e-5L},
      {"1.5E-6", '.', 1.5e-6L},
      {"1,5E-6", ',', 1.5e-6L},
      {".5E-5", '.', 5e-6L},
      {"2E+3", '.', 2000.0L},
      {"  7 ", '.', 7.0L},
      {"0.1", '.', 0.1L},
      {"0.333333333333333", '.', 0.333333333333333L},
      {"1E4000", '.', 1e4000L},
      {"1E-99999999999999999999", '.', 0.0L},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readCalcNumber(c.text, c.separator), c.value) << "'" << c.text << "' '" << c.separator << "'";
  }
  // -0 equals 0 under ==, so the kept sign has to be asked for with signbit.
  EXPECT_TRUE(std::signbit(readCalcNumber("-0", '.')));
}

TEST(ReadCalcNumber, EverythingElseIsAConversionError) {
  const std::vector<std::pair<std::string, char>> cases = {
      {"", '.'},     {"-", '.'},      {".", '.'},       {"1,", '.'},  {"1,5", '.'},     {"1.5", ','}, {"1E", '.'},
      {"1E+", '.'},  {"E5", '.'},     {"1.2.3", '.'},   {"--5", '.'}, {"1 2", '.'},     {"inf", '.'}, {"nan", '.'},
      {"0x10", '.'}, {"1E5000", '.'}, {"-1E5000", '.'}, {"5-", '.'},  {"1.5E-5.", '.'},
  };
  for (const auto& [text, separator] : cases) {
    try {
      readCalcNumber(text, separator);
      // Reached only when nothing was thrown. An exception other than RunError is not caught here
      // and fails the test as well.
      ADD_FAILURE() << "'" << text << "' was read";
    } catch (const RunError& e) {
      EXPECT_EQ(e.fault(), Fault::Convert);
      // The message quotes the whole text as given, even when it is empty.
      EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid floating point value");
    }
  }
}

// Texts are compared, not values, because 15 digits do not hold a whole long double. 1/3 is
// written 0.333333333333333, which reads back as a slightly different number but must be written
// the same again.
TEST(CalcNumber, WrittenNumbersReadBackToThe15DigitValue) {
  for (const long double v : {1.0L / 3.0L, -1e-5L, 6.02214076e23L, 0.0001L, 1e-300L, 98765.4321L}) {
    for (const char sep : {'.', ','}) {
      const std::string text = writeCalcNumber(v, sep);
      EXPECT_EQ(writeCalcNumber(readCalcNumber(text, sep), sep), text);
    }
  }
}

}  // namespace
}  // namespace parvell
