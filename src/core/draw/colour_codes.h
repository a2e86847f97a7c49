#pragma once
// The small integer codes by which pictures and palettes name colours, line styles and fill
// patterns. Each decade of colour codes runs from a near-white tint (units digit 1) towards a
// full colour (the next multiple of ten), so a code can be picked by eye from its digits.

#include <cstdint>

#include "platform/canvas.h"

namespace parvell {

using ColourCode = std::int32_t;

// The colour of a code:
//   negative n   the colour value -n itself (-255 is pure red)
//   0            white;  1..9 greys from (245,245,245) down to (165,165,165)
//   10 black, 20 aqua, 30 blue, 40 fuchsia, 50 red, 60 yellow, 70 lime, 80 green, 90 maroon;
//   the nine codes above each of 10..80 are tints of the next one (13 is (195,255,255));
//   91 silver, 92 grey, 93 navy, 94 teal, 95 and 96 olive, 97 maroon, 98 and 99 black,
//   100 white, anything above 100 black.
// Every code has a colour. The value of a negative code may exceed 24 bits; canvases draw only
// the low 24 bits of it, and splitRgb refuses it.
ColourValue colourOf(ColourCode code);

struct Rgb {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The red, green and blue bytes of a colour value. Throws RunError (Range check error) for a
// value outside 0 .. 2^24 - 1.
Rgb splitRgb(std::int64_t value);

// Line-style codes: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; any other code solid.
PenStyle penStyleOf(int code);

// Fill-style codes: 0 none (hollow), 1 solid, 2 diagonal rising to the right, 3 diagonal falling
// to the right, 4 diagonal cross, 5 horizontal, 6 vertical, 7..25 cross (horizontal and
// vertical); any other code solid.
BrushStyle brushStyleOf(int code);

}  // namespace parvell
