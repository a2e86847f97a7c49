/*
 * Draws boxes, lines, texts and a progress bar on a canvas from fractions of its size. Corners and
 * anchor points become whole pixels first, then pen, brush or font are set on the shared canvas
 * and the shape is drawn. Those settings outlast the call: drawBox outlines with the pen width it
 * finds and leaves another for whatever comes next, so reordering calls can change the picture.
 */
#include "draw/drawing_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/errors.h"
#include "util/text.h"

namespace parvell {

namespace {

// A whole number computed from pixel values, refused when it leaves the 32-bit range.
int checked(std::int64_t v) {
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
    throwFault(Fault::RangeCheck);
  }
  return static_cast<int>(v);
}

struct Point {
  int x, y;
};

Point at(int W, int H, double fx, double fy) { return {roundPixel(W * fx), roundPixel(H * fy)}; }

// Pen widths below zero are never set: the pen keeps the width it had, as the users' drawing
// surfaces have always done.
void setPenWidth(Canvas& canvas, int width) {
  if (width >= 0) canvas.pen.width = width;
}

// placeText indexes this by font code after checking for 0 to 4; a longer list needs that check
// widened.
constexpr const char* kFontNames[] = {"Courier New", "Times New Roman", "Arial", "Arial Narrow", "RA1"};

}  // namespace

int scalePercent(int length, double percent) {
  if (percent == 0.0) percent = 1.0;
  return roundPixel(length * percent / 100.0);
}

void drawBox(Canvas& canvas, int W, int H, double x1, double y1, double x2, double y2, ColourCode lineColour,
             double lineWidth, ColourCode fillColour, int fillStyle) {
  const Point a = at(W, H, x1, y1);
  const Point b = at(W, H, x2, y2);
  // Worked out before the canvas is touched, so that a range fault leaves pen and brush as they
  // were; a lineWidth of 100 at H = 1000 gives 5.
  const int nextWidth = roundPixel(lineWidth * H / 20000.0);
  canvas.pen.style = PenStyle::Solid;
  canvas.pen.colour = colourOf(fillColour);
  canvas.brush.colour = colourOf(fillColour);
  canvas.brush.style = brushStyleOf(fillStyle);
  canvas.rectangle(a.x, a.y, b.x, b.y);
  canvas.pen.colour = colourOf(lineColour);
  setPenWidth(canvas, nextWidth);
}

void drawLine(Canvas& canvas, int W, int H, double x1, double y1, double x2, double y2, ColourCode colour,
              int lineStyle, double width) {
  const Point a = at(W, H, x1, y1);
  const Point b = at(W, H, x2, y2);
  canvas.pen.colour = colourOf(colour);
  setPenWidth(canvas, roundPixel(width));
  const double m = width > 0 ? H * 0.005 * width : 0.0;
  if (width > 0) {
    // On a small surface this can come to -1, which setPenWidth ignores, leaving the round(width)
    // set above: H = 100 and width 1 give m = 0.5, rounded to 0, less 1.
    setPenWidth(canvas, checked(static_cast<std::int64_t>(roundPixel(m)) - 1));
  }
  if (lineStyle > 0) canvas.pen.width = 1;
  canvas.pen.style = penStyleOf(lineStyle);
  canvas.line(a.x, a.y, b.x, b.y);
  if (m > 0 && lineStyle == 3) {
    // The wide band with a white centre that marks a dash-dot line of some weight.
    canvas.pen.style = PenStyle::Solid;
    canvas.pen.width = roundPixel(m);
    canvas.line(a.x, a.y, b.x, b.y);
    canvas.pen.colour = kWhite;
    // A third of the band turns white: H = 1000 and width 3 give m = 15, a band of 15 pixels and a
    // centre of 5.
    canvas.pen.width = roundPixel(m / 3);
    canvas.line(a.x, a.y, b.x, b.y);
  }
  canvas.pen.style = PenStyle::Solid;
  canvas.pen.width = 0;
}

void placeText(Canvas& canvas, int W, int H, double x, double y, std::string_view text, ColourCode background,
               ColourCode textColour, int fontCode, double size) {
  std::string s = str255(text);
  int angle = 0;
  if (y > 1) {
    const double whole = std::trunc(y);
    // Also catches an infinite y, whose conversion to int would be undefined.
    if (!(whole < 2147483648.0)) throwFault(Fault::RangeCheck);
    angle = static_cast<int>(whole);
    y -= whole;
  }
  const Point anchor = at(W, H, x, y);
  std::int64_t ax = anchor.x;
  std::int64_t ay = anchor.y;

  canvas.brush.colour = kWhite;
  if (background >= 0) {
    canvas.brush.colour = colourOf(background);
    canvas.brush.style = BrushStyle::Solid;
  } else {
    canvas.brush.style = BrushStyle::Clear;
  }
  canvas.font.colour = colourOf(textColour);
  if (fontCode >= 0 && fontCode <= 4) canvas.font.name = kFontNames[fontCode];
  canvas.font.bold = size < 0;
  canvas.font.italic = fontCode < 0;
  canvas.font.height = scalePercent(std::min(W, H), std::fabs(size));
  canvas.font.angle = 0;  // measured upright, whatever an earlier caller left

  // This view looks into s, so the comparisons must come before an erase changes the text.
  const std::string_view prefix = std::string_view(s).substr(0, 2);
  if (prefix == ">>" && angle == 0) {
    s.erase(0, 2);
    const TextExtent e = canvas.textExtent(s);
    ax -= e.width;
    ay -= e.height / 2;
  } else if (prefix == "><") {
    s.erase(0, 2);
    const TextExtent e = canvas.textExtent(s);
    if (angle == 0) {
      ax -= e.width / 2;
      ay -= e.height / 2;
    } else {
      // With the point at 300, width 80 and height 20, the text starts at 300 + 40 - 10 = 330.
      ay += e.width / 2 - e.height / 2;
    }
  }
  const int tx = checked(ax);
  const int ty = checked(ay);
  canvas.font.angle = angle;
  canvas.text(tx, ty, s);
  canvas.font.angle = 0;
  canvas.font.bold = false;
  canvas.font.italic = false;
}

void drawFrame(Canvas& canvas, int W, int H, double done, ColourCode colour) {
  // With done at 0 the box still spans 0.75 to 0.8; the line width of 0 leaves the pen at 0 for
  // later drawing.
  drawBox(canvas, W, H, 0.75, 0.925, 0.8 + 0.2 * done, 0.95, colour, 0, colour, 1);
}

}  // namespace parvell
