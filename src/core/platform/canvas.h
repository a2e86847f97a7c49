#pragma once
// A drawing surface as the tools see it: a pen, a brush and a font that stay set between calls,
// and a handful of primitives that draw with whatever is set at the time of the call. The
// proportional drawing kit (draw/drawing_kit.h) does all the pixel arithmetic in core; a canvas
// only puts pixels where it is told. The GUI implements it with QPainter on a QImage, tests with
// RecordingCanvas (tests/support/recording_canvas.h).
//
// Coordinates are whole pixels, x to the right and y downwards from the top left corner.

#include <cstdint>
#include <string>
#include <string_view>

namespace parvell {

// A 24-bit colour value: red in bits 0-7, green in bits 8-15, blue in bits 16-23. Only the low 24
// bits are drawn; anything above them is ignored by every canvas.
using ColourValue = std::uint32_t;

inline constexpr ColourValue rgb(int r, int g, int b) {
  return static_cast<ColourValue>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr ColourValue kBlack = 0x000000;
inline constexpr ColourValue kWhite = 0xFFFFFF;

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot };

// Fill patterns. Hatched fills draw only their lines: what lies under the gaps stays visible.
enum class BrushStyle {
  Clear,  // no fill at all
  Solid,
  BDiagonal,  // diagonal lines rising to the right: from bottom left to top right
  FDiagonal,  // diagonal lines falling to the right: from top left to bottom right
  DiagCross,  // both diagonals
  Horizontal,
  Vertical,
  Cross,  // horizontal and vertical
};

struct Pen {
  ColourValue colour = kBlack;
  int width = 1;  // pixels; 0 is the thinnest line the surface can draw (one pixel)
  PenStyle style = PenStyle::Solid;
  bool operator==(const Pen&) const = default;
};

struct Brush {
  ColourValue colour = kWhite;
  BrushStyle style = BrushStyle::Solid;
  bool operator==(const Brush&) const = default;
};

struct Font {
  // A font name as the users' machines know it ("Arial", "Courier New", ...); each canvas maps it
  // onto a font it has.
  std::string name = "Arial";
  // The height of a line of text (the character cell, ascent plus descent) in pixels.
  int height = 13;
  ColourValue colour = kBlack;
  bool bold = false;
  bool italic = false;
  // Counter-clockwise rotation of the text about its anchor, in whole degrees; 0 is upright.
  int angle = 0;
  bool operator==(const Font&) const = default;
};

struct TextExtent {
  int width = 0;
  int height = 0;
  bool operator==(const TextExtent&) const = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // The state every primitive draws with. Drawing code sets what it needs before each call and
  // leaves the rest as it found it; later callers rely on what was left.
  Pen pen;
  Brush brush;
  Font font;

  // The rectangle with corners (x1, y1) and (x2, y2), right and bottom edges excluded (as for any
  // pixel rectangle; the corners may come in any order). Its inside is filled with the brush, its
  // outline drawn with the pen.
  virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
  // A straight line from (x1, y1) to (x2, y2) with the pen.
  virtual void line(int x1, int y1, int x2, int y2) = 0;
  // One line of text in the font, its upright top left corner at (x, y) and turned by
  // font.angle about that point. The background of the text cell is filled with the brush
  // colour when the brush is solid; with any other brush style the text is drawn on whatever
  // lies beneath (a transparent background).
  virtual void text(int x, int y, std::string_view text) = 0;
  // The width and height of text in the font, upright (the rotation is not applied).
  virtual TextExtent textExtent(std::string_view text) = 0;
  virtual void setPixel(int x, int y, ColourValue colour) = 0;
  // The colour of one pixel; white outside the surface.
  virtual ColourValue pixel(int x, int y) = 0;
};

}  // namespace parvell
