#pragma once
// The proportional drawing kit: boxes, lines and texts placed by fractions of a surface's width
// W and height H, so that a picture keeps its proportions at any pixel size. Fraction 0 is the
// left or top edge, 1 the right or bottom edge; x = round(fraction * W), y = round(fraction * H).
//
// All pixel arithmetic happens here, not in the canvas: every coordinate, size and pen width is
// rounded by roundPixel (draw/pixels.h), to the nearest integer with exact halves going to the
// even neighbour, and one that
// does not fit a 32-bit integer throws RunError (Range check error) before anything of that
// call is drawn. Each operation leaves the canvas's pen, brush and font in a stated state,
// because later drawing relies on it (a box's outline uses the pen width that the previous
// operation left behind). A pen width below zero is never set: the pen keeps the width it had.

#include <string_view>

#include "draw/colour_codes.h"
#include "draw/pixels.h"
#include "platform/canvas.h"

namespace parvell {

// round(length * percent / 100), a percentage of 0 counting as 1: (300, 8) is 24, (300, 0) is 3.
int scalePercent(int length, double percent);

// A filled rectangle between the corners (x1, y1) and (x2, y2) (fractions). The inside gets
// fillColour in the pattern of fillStyle (brushStyleOf), the outline fillColour drawn solid with
// whatever pen width the canvas has. Afterwards the pen is set for later drawing: colour
// lineColour, width round(lineWidth * H / 20000), solid. So lineColour and lineWidth never
// change the box just drawn. The brush keeps the fill colour and pattern.
void drawBox(Canvas& canvas, int W, int H, double x1, double y1, double x2, double y2, ColourCode lineColour,
             double lineWidth, ColourCode fillColour, int fillStyle);

// A straight line from (x1, y1) to (x2, y2) (fractions) in colour. A positive width is relative
// to the surface: the pen is round(H * 0.005 * width) - 1 pixels wide (1 at H = 300 and
// width 1, 4 at H = 1000); otherwise round(width). Patterned lines (lineStyle > 0, see
// penStyleOf) are always one pixel wide. A positive width with line style 3 (dash-dot) also
// draws the line again as a wide band in colour with a white centre, over the thin line.
// Leaves the pen solid with width 0 (the thinnest line); its colour is the last one drawn
// (white after the band).
void drawLine(Canvas& canvas, int W, int H, double x1, double y1, double x2, double y2, ColourCode colour,
              int lineStyle, double width);

// One line of text at (x, y) (fractions), its top left corner there unless the text starts with
// an alignment prefix, which is not drawn:
//   ">>"  the text ends at the point and is centred on it vertically;
//   "><"  the text is centred on the point both ways.
// Rotation: a y above 1 carries an angle in degrees (counter-clockwise) in its whole part and
// the position in its fractional part: 90.5 is the text turned upright at half the height.
// Turned text takes "><" as centring along its upright run (y + width/2 - height/2) and does not
// know ">>" (the two characters are drawn).
// background >= 0: the text stands on colourOf(background); a negative background leaves what
// lies beneath visible. fontCode 0..4 chooses "Courier New", "Times New Roman", "Arial",
// "Arial Narrow" or "RA1"; any other code keeps the canvas's font name. A negative size makes
// the text bold, a negative fontCode italic. The text is scalePercent(min(W, H), |size|) pixels
// high. The text is cut to 255 characters.
// Leaves the font upright, not bold, not italic, with the chosen name, height and colour; the
// brush colour is the background colour (white for a negative background code).
void placeText(Canvas& canvas, int W, int H, double x, double y, std::string_view text, ColourCode background,
               ColourCode textColour, int fontCode, double size);

// A progress bar near the bottom right corner: a solid box in colour from (0.75, 0.925) to
// (0.8 + 0.2 * done, 0.95); at done = 1 it reaches the right edge.
void drawFrame(Canvas& canvas, int W, int H, double done, ColourCode colour);

}  // namespace parvell
