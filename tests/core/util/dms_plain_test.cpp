// The angle reader's own reading of plain parts (digits and one point, as survey files hold them)
// gives the same doubles as the general reading of a number: checked on random parts of every
// length and point position, alone and as the minutes and seconds of an angle.

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

#include "util/dms.h"

namespace parvell {
namespace {

double general(const std::string& text) {
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

TEST(DmsPlainParts, SameDoublesAsTheGeneralReading) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 17);  // past the 15 of the quick reading, too
    std::string part;
    for (int d = 0; d < digits; ++d) part += static_cast<char>('0' + rng() % 10);
    const int point = static_cast<int>(rng() % (digits + 2)) - 1;  // -1: none
    if (point >= 0) part.insert(static_cast<std::size_t>(point), ".");
    SCOPED_TRACE(part);
    bool readable = false;
    ASSERT_EQ(dmsToDecimal(part, readable), general(part) + 0.0);
    ASSERT_TRUE(readable);
    // As the seconds of an angle, and with a leading minus.
    const std::string angle = "12/30/" + part;
    const double expected = 12.0 + 30.0 / 60 + general(part) / 3600;
    ASSERT_EQ(dmsToDecimal(angle), expected);
    ASSERT_EQ(dmsToDecimal("-" + angle), -expected);
  }
}

}  // namespace
}  // namespace parvell
