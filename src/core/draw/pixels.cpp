#include "draw/pixels.h"

#include <cmath>
#include <cstdint>

#include "platform/errors.h"

namespace parvell {

int roundPixel(double x) {
  // Compare before converting: anything outside the 32-bit range (and NaN) is refused.
  if (!(x >= -2147483648.5 && x < 2147483647.5)) throwFault(Fault::RangeCheck);
  const double f = std::floor(x);
  const double rest = x - f;  // exact for every double in this range
  double r = f;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(f, 2.0) != 0.0)) r = f + 1.0;
  return static_cast<int>(r);  // within the 32-bit range, as checked above
}

namespace {

// Just enough 128-bit arithmetic for an exact 32 x 53-bit product and its rounding; written out
// because not every compiler the program is built with has a 128-bit integer type.
struct U128 {
  std::uint64_t hi = 0, lo = 0;
};

U128 mul64x32(std::uint64_t a, std::uint32_t b) {
  const std::uint64_t lo = (a & 0xFFFFFFFFu) * b;
  const std::uint64_t mid = (a >> 32) * b;  // < 2^64
  U128 r;
  r.lo = lo + (mid << 32);
  r.hi = (mid >> 32) + (r.lo < lo ? 1 : 0);
  return r;
}

int bitLength(const U128& v) {
  int n = 0;
  if (v.hi != 0) {
    n = 64;
    for (std::uint64_t x = v.hi; x != 0; x >>= 1) ++n;
  } else {
    for (std::uint64_t x = v.lo; x != 0; x >>= 1) ++n;
  }
  return n;
}

bool bit(const U128& v, int i) { return i >= 64 ? ((v.hi >> (i - 64)) & 1u) != 0 : ((v.lo >> i) & 1u) != 0; }

U128 shiftRight(const U128& v, int k) {
  if (k <= 0) return v;
  if (k >= 128) return {};
  if (k >= 64) return {0, v.hi >> (k - 64)};
  return {v.hi >> k, (v.lo >> k) | (v.hi << (64 - k))};
}

// True when any of the bits below position k is set.
bool anyBelow(const U128& v, int k) {
  if (k <= 0) return false;
  if (k >= 128) return v.hi != 0 || v.lo != 0;
  if (k > 64) return v.lo != 0 || (v.hi & ((std::uint64_t{1} << (k - 64)) - 1)) != 0;
  if (k == 64) return v.lo != 0;
  return (v.lo & ((std::uint64_t{1} << k) - 1)) != 0;
}

U128 increment(U128 v) {
  if (++v.lo == 0) ++v.hi;
  return v;
}

// v / 2^k rounded to the nearest integer, an exact half to the even neighbour.
U128 shiftRightRoundEven(const U128& v, int k) {
  if (k <= 0) return v;
  if (k > 128) return {};
  U128 q = shiftRight(v, k);
  const bool half = bit(v, k - 1);
  const bool sticky = anyBelow(v, k - 1);
  if (half && (sticky || (q.lo & 1u) != 0)) q = increment(q);
  return q;
}

}  // namespace

std::int32_t scaleRounded(std::int32_t n, double fraction) {
  if (!std::isfinite(fraction)) throwFault(Fault::RangeCheck);
  if (n == 0 || fraction == 0.0) return 0;
  const bool negative = (n < 0) != (fraction < 0.0);
  const std::uint32_t magnitude = n < 0 ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(n))
                                        : static_cast<std::uint32_t>(n);
  // |fraction| = mant x 2^exp exactly, mant a whole number below 2^53.
  int exp = 0;
  const double m = std::frexp(std::fabs(fraction), &exp);
  const auto mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
  exp -= 53;

  // The exact product, then rounded once to 64 significant bits.
  U128 p = mul64x32(mant, magnitude);
  const int excess = bitLength(p) - 64;
  if (excess > 0) {
    p = shiftRightRoundEven(p, excess);
    exp += excess;
  }
  // That value, p x 2^exp, rounded to a whole number.
  U128 r;
  if (exp >= 0) {
    if (bitLength(p) + exp > 32) throwFault(Fault::RangeCheck);
    r = {0, p.lo << exp};
  } else {
    r = shiftRightRoundEven(p, -exp);
  }
  const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  if (r.hi != 0 || r.lo > limit) throwFault(Fault::RangeCheck);
  return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(r.lo)) : static_cast<std::int32_t>(r.lo);
}

}  // namespace parvell
