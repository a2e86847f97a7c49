#pragma once
// Whole pixels: the one rectangle type of placed controls and the one rounding rule of pixel
// values. Every real that becomes a pixel position, size or pen width is rounded to the nearest
// integer, an exact half going to the even neighbour, and one that does not fit a 32-bit signed
// integer is a "Range check error".

#include <cstdint>

namespace parvell {

// A control's or a box's place in pixels, relative to its parent.
struct PixelRect {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// x rounded to the nearest integer, exact halves to the even one (2.5 -> 2, 3.5 -> 4).
// Throws RunError (Range check error) when the result does not fit a 32-bit signed integer or x
// is not a number.
int roundPixel(double x);

// n x fraction rounded to a whole pixel by the same rule, of the product formed with a 64-bit
// mantissa (the exact product rounded once to 64 significant bits, nearest, ties to even) rather
// than of the product in double precision. The fraction is the double nearest to the decimal
// written in the layout tables, so 980 x 0.025 is 25 (the double 0.025 lies a little above
// 0.025, and 64 bits keep that), where roundPixel(980 * 0.025) rounds exactly 24.5 to 24.
// Throws RunError "Range check error" when the result does not fit a 32-bit signed integer or
// the fraction is not finite.
std::int32_t scaleRounded(std::int32_t n, double fraction);

}  // namespace parvell
