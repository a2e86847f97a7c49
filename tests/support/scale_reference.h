#pragma once
// The reference for scaleRounded where the compiler's long double has a 64-bit mantissa (x86):
// the product rounded to 64 bits, then to an integer with ties to even.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "draw/pixels.h"

namespace parvell::testing {

inline bool haveExtendedReference() { return std::numeric_limits<long double>::digits == 64; }

// Every n of 0..4096 and 200 of any size, times each fraction, against the reference.
inline void expectScaleRoundedMatchesReference(const std::vector<double>& fractions, std::mt19937_64& rng) {
  std::uniform_int_distribution<std::int32_t> anyInt(-100000000, 100000000);
  for (double f : fractions) {
    for (std::int32_t n = 0; n <= 4096; ++n) {
      const long double ref = std::nearbyintl(static_cast<long double>(n) * static_cast<long double>(f));
      ASSERT_EQ(scaleRounded(n, f), static_cast<std::int32_t>(ref)) << n << " x " << f;
    }
    for (int k = 0; k < 200; ++k) {
      const std::int32_t n = anyInt(rng);
      const long double ref = std::nearbyintl(static_cast<long double>(n) * static_cast<long double>(f));
      ASSERT_EQ(scaleRounded(n, f), static_cast<std::int32_t>(ref)) << n << " x " << f;
    }
  }
}

}  // namespace parvell::testing
