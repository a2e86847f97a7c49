#pragma once
// The title card of the main window: an aqua card with the title line in large red letters, the
// release line in smaller maroon letters below it, the EXIT button below the middle, and a green
// band over the bottom fifth, edged above by a yellow line, carrying four centred white lines.
// Everything is placed by fractions of the surface, so the card fits any client size.
//
// The title and the four band lines are kept scrambled in the program and turned back into
// plain text just before they are drawn.

#include <array>
#include <string>
#include <string_view>

#include "draw/pixels.h"
#include "platform/canvas.h"

namespace parvell {

// The selectors of the two keys the stored texts are scrambled with.
inline constexpr std::string_view kTitleSelector = "A";
inline constexpr std::string_view kBandSelector = "M";

// The plain text of a scrambled one (at most 255 characters are used), of the same length.
// Each character depends only on its own code, its position and the key built from the
// selector: the key character's code divided by 10 is taken off, modulo 256.
std::string unscrambleText(std::string_view scrambled, std::string_view selector);
// The inverse, with which the stored texts were prepared.
std::string scrambleText(std::string_view plain, std::string_view selector);

// The six lines of the card, unscrambled: title, release, and the four lines of the band.
std::array<std::string, 6> titleLines();

// Where the EXIT button goes on a client area of W x H pixels: below the middle, 15 % of the
// width wide and 6.5 % of the height high (172, 180, 60 x 20 on 400 x 300).
PixelRect exitButtonPlace(int W, int H);

// Draws the card on a surface of W x H pixels.
void drawTitleScreen(Canvas& canvas, int W, int H);

}  // namespace parvell
