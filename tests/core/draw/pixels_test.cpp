#include "draw/pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "expect_fault.h"
#include "platform/errors.h"
#include "scale_reference.h"

namespace parvell {
namespace {

using testing::expectRangeCheck;

TEST(RoundPixel, TiesGoToTheEvenNeighbour) {
  const std::vector<std::pair<double, int>> cases = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {19.5, 20},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {0.49999999999999994, 0},
      {2.5000000001, 3},
      {1e9 + 0.5, 1000000000},
      {2147483647.4, 2147483647},
      {-2147483648.5, std::numeric_limits<int>::min()},
  };
  for (const auto& [x, r] : cases) EXPECT_EQ(roundPixel(x), r) << x;
  for (double bad : {2147483647.5, -2147483649.0, 1e300, std::nan(""), std::numeric_limits<double>::infinity()}) {
    expectRangeCheck([&] { roundPixel(bad); });
  }
}

struct ScaleCase {
  std::int32_t n;
  double f;
  std::int32_t expected;
};

TEST(ScaleRounded, HalvesGoToTheEvenNeighbourAndExtendedPrecisionDecides) {
  const std::vector<ScaleCase> cases = {
      {1026, 0.25, 256},  // 256.5
      {1026, 0.75, 770},  // 769.5
      {1030, 0.25, 258},  // 257.5
      {1030, 0.75, 772},  // 772.5
      {1280, 0.01, 13},   // 12.8
      {946, 0.01, 9},     // 9.46
      {946, 0.025, 24},   // 23.65
      {3, 0.5, 2},        // 1.5
      {5, 0.5, 2},        // 2.5
      {-5, 0.5, -2},      // -2.5
      {-3, 0.5, -2},      // -1.5
      {0, 0.975, 0},
      {1280, 0.0, 0},
      // The double 0.025 lies above 0.025: 980 x 0.025 is 24.5000000000000014 exactly. 64 bits
      // keep the excess and give 25; a plain double product would be exactly 24.5 and give 24.
      {980, 0.025, 25},
      // The double 0.1 lies above 0.1 as well: 1005 x 0.1 = 100.50000000000000555.
      {1005, 0.1, 101},
      // The double 0.3 lies below 0.3: 5 x 0.3 = 1.4999999999999999 goes down.
      {5, 0.3, 1},
      {std::numeric_limits<std::int32_t>::max(), 1.0, std::numeric_limits<std::int32_t>::max()},
      {std::numeric_limits<std::int32_t>::min(), 1.0, std::numeric_limits<std::int32_t>::min()},
      {1, 1e-300, 0},
      {7, 4.9406564584124654e-324, 0},  // the smallest subnormal
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scaleRounded(c.n, c.f), c.expected) << c.n << " x " << c.f;
  }
  // The case above really does tell the two precisions apart.
  EXPECT_EQ(std::nearbyint(980 * 0.025), 24.0);
}

TEST(ScaleRounded, ProductsOutsideThe32BitRangeAreRangeErrors) {
  for (auto [n, f] : std::vector<std::pair<std::int32_t, double>>{
           {std::numeric_limits<std::int32_t>::max(), 1.5},
           {std::numeric_limits<std::int32_t>::min(), -1.0},
           {2, 1e300},
           {1, std::numeric_limits<double>::infinity()},
           {1, std::numeric_limits<double>::quiet_NaN()},
       }) {
    try {
      scaleRounded(n, f);
      ADD_FAILURE() << n << " x " << f << " did not fail";
    } catch (const RunError& e) {
      EXPECT_EQ(e.fault(), Fault::RangeCheck);
      EXPECT_STREQ(e.what(), "Range check error");
    }
  }
}

// Where the compiler's long double has a 64-bit mantissa (x86), it is the reference: the product
// rounded to 64 bits, then to an integer with ties to even. (The tools layout's own fractions are
// checked beside the layout table.)
TEST(ScaleRounded, AgreesWithHardwareExtendedPrecision) {
  if (!testing::haveExtendedReference()) GTEST_SKIP() << "no 64-bit-mantissa long double";
  std::vector<double> fractions;
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 200; ++i) fractions.push_back(unit(rng));
  for (int i = 0; i < 50; ++i) fractions.push_back(static_cast<double>(rng() % 1000) / 1000.0);
  testing::expectScaleRoundedMatchesReference(fractions, rng);
}

}  // namespace
}  // namespace parvell
