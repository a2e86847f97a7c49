/*
 * Checks the drawing helpers by letting them draw on a RecordingCanvas and comparing the recorded
 * calls with pixel values worked out by hand. Positions go in as fractions of the image size and
 * come out as rounded pixels. Each recorded call keeps the pen, brush and font it was drawn with,
 * while the canvas itself shows the state left behind, and the tests compare both. That leftover
 * state matters because some helpers draw with what an earlier call set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "draw/drawing_kit.h"
#include "expect_fault.h"
#include "platform/errors.h"
#include "recording_canvas.h"

namespace parvell {
namespace {

using Kind = RecordingCanvas::Kind;

using testing::expectRangeCheck;

TEST(ScalePercent, PercentOfALengthWithZeroCountingAsOne) {
  const struct {
    int length;
    double percent;
    int result;
  } cases[] = {
      {300, 0, 3},   {300, 8, 24},  {300, 4, 12}, {300, 5, 15},  {300, 2.5, 8},
      {300, 0.5, 2}, {100, 2.5, 2}, {0, 50, 0},   {1000, 0, 10},
  };
  for (const auto& c : cases) EXPECT_EQ(scalePercent(c.length, c.percent), c.result) << c.length << " " << c.percent;
}

TEST(DrawBox, CornersFillAndThePenLeftBehind) {
  RecordingCanvas canvas;
  // A width that drawBox would not compute from these arguments (it gets 2), so the recorded 3 can
  // only come from the canvas.
  canvas.pen.width = 3;
  drawBox(canvas, 400, 300, 0.1, 0.25, 0.9, 0.75, /*line*/ 50, /*width*/ 100, /*fill*/ 20, /*style*/ 2);
  ASSERT_EQ(canvas.calls.size(), 1u);
  const auto& r = canvas.calls[0];
  EXPECT_EQ(r.kind, Kind::Rectangle);
  // 0.1 and 0.9 of 400 are 40 and 360; 0.25 and 0.75 of 300 are 75 and 225.
  EXPECT_EQ((std::vector<int>{r.x1, r.y1, r.x2, r.y2}), (std::vector<int>{40, 75, 360, 225}));
  // The box is drawn entirely in the fill colour, with the pen width an earlier call left.
  EXPECT_EQ(r.pen, (Pen{colourOf(20), 3, PenStyle::Solid}));
  EXPECT_EQ(r.brush, (Brush{colourOf(20), BrushStyle::BDiagonal}));
  // Only then the line colour and width: round(100 * 300 / 20000) = round(1.5) = 2.
  EXPECT_EQ(canvas.pen, (Pen{colourOf(50), 2, PenStyle::Solid}));
  EXPECT_EQ(canvas.brush, r.brush);
}

TEST(DrawBox, HollowStyleDrawsOnlyTheOutlineAndLineWidthsRoundToEven) {
  RecordingCanvas canvas;
  drawBox(canvas, 400, 300, 0, 0, 1, 1, 10, 5, 30, 0);
  EXPECT_EQ(canvas.calls[0].brush.style, BrushStyle::Clear);
  EXPECT_EQ(canvas.calls[0].x2, 400);
  EXPECT_EQ(canvas.calls[0].y2, 300);
  EXPECT_EQ(canvas.pen.width, 0);  // 5 * 300 / 20000 = 0.075
  drawBox(canvas, 400, 500, 0, 0, 1, 1, 10, 100, 30, 1);
  EXPECT_EQ(canvas.calls[1].pen.width, 0);  // the box uses what the previous call left
  EXPECT_EQ(canvas.pen.width, 2);           // 100 * 500 / 20000 = 2.5 -> 2
  // -200 * 500 / 20000 = -5, so the 2 left by the call before stays.
  drawBox(canvas, 400, 500, 0, 0, 1, 1, 10, -200, 30, 1);
  EXPECT_EQ(canvas.pen.width, 2);  // a negative width is never set
}

// All numbers have to be converted before the canvas is touched. A corner at 3e6 * 1000 = 3e9
// pixels does not fit an int. Neither does the pen width 1e12 * 1000 / 20000 = 5e10, which is set
// only after the box is drawn, yet still has to stop the box.
TEST(DrawBox, ACoordinateOutOfRangeDrawsNothingAndKeepsTheCanvas) {
  RecordingCanvas canvas;
  const Pen before = canvas.pen;
  expectRangeCheck([&] { drawBox(canvas, 1000, 1000, 0, 0, 3e6, 1, 10, 1, 20, 1); });
  expectRangeCheck([&] { drawBox(canvas, 1000, 1000, 0, 0, 1, 1, 10, 1e12, 20, 1); });
  EXPECT_TRUE(canvas.calls.empty());
  EXPECT_EQ(canvas.pen, before);
}

// One drawLine call may draw several lines over each other, so the expected pens are listed in
// drawing order. colourLeft is the colour of the canvas pen afterwards.
struct LineCase {
  int H;
  int style;
  double width;
  std::vector<Pen> pens;  // one per line drawn
  ColourValue colourLeft;
};

// With m = width * H / 200, a solid line is round(m) - 1 wide, or round(width) when that would be
// negative. Style 3 with a width draws the dash-dot line, then a solid band of round(m), then a
// white core that matches round(m / 3). For H 1000 and width 2, m is 10, the band 10 and the core
// 3, which leaves a coloured edge on either side.
TEST(DrawLine, WidthsStylesAndTheDoubleLine) {
  const ColourValue red = colourOf(50);
  const std::vector<LineCase> cases = {
      {300, 0, 1, {{red, 1, PenStyle::Solid}}, red},    // round(1.5) - 1 = 1
      {1000, 0, 1, {{red, 4, PenStyle::Solid}}, red},   // round(5) - 1
      {100, 0, 1, {{red, 1, PenStyle::Solid}}, red},    // round(0.5) - 1 < 0: keeps round(1)
      {300, 0, 0, {{red, 0, PenStyle::Solid}}, red},    // the thinnest line
      {300, 0, 2.5, {{red, 3, PenStyle::Solid}}, red},  // m = 3.75: round 4, minus 1
      {1000, 2, 3, {{red, 1, PenStyle::Dot}}, red},     // patterned lines are one pixel wide
      {1000, 4, 0, {{red, 1, PenStyle::DashDotDot}}, red},
      {300, 3, 0, {{red, 1, PenStyle::DashDot}}, red},  // no band without a width
      {1000, 3, 2, {{red, 1, PenStyle::DashDot}, {red, 10, PenStyle::Solid}, {kWhite, 3, PenStyle::Solid}}, kWhite},
      {300, 3, 1, {{red, 1, PenStyle::DashDot}, {red, 2, PenStyle::Solid}, {kWhite, 0, PenStyle::Solid}}, kWhite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("H " + std::to_string(c.H) + " style " + std::to_string(c.style) + " width " +
                 std::to_string(c.width));
    RecordingCanvas canvas;
    // An odd starting width shows up in the recorded pens if drawLine fails to set its own.
    canvas.pen.width = 7;
    drawLine(canvas, 400, c.H, 0.25, 0.5, 0.75, 0.5, 50, c.style, c.width);
    ASSERT_EQ(canvas.calls.size(), c.pens.size());
    for (std::size_t i = 0; i < c.pens.size(); ++i) {
      EXPECT_EQ(canvas.calls[i].kind, Kind::Line);
      EXPECT_EQ(canvas.calls[i].pen, c.pens[i]) << "line " << i;
      EXPECT_EQ(canvas.calls[i].x1, 100);
      EXPECT_EQ(canvas.calls[i].x2, 300);
      EXPECT_EQ(canvas.calls[i].y1, roundPixel(c.H * 0.5));
    }
    // Whatever was drawn, the pen ends solid and of width 0; after a double line it also stays
    // white.
    EXPECT_EQ(canvas.pen, (Pen{c.colourLeft, 0, PenStyle::Solid}));
  }
}

// The negative width leaves the 6 in place for the line itself, but the pen is still reset to 0
// afterwards.
TEST(DrawLine, ANegativeWidthKeepsThePenWidthItHad) {
  RecordingCanvas canvas;
  canvas.pen.width = 6;
  drawLine(canvas, 400, 300, 0, 0, 1, 1, 10, 0, -2);
  EXPECT_EQ(canvas.calls[0].pen.width, 6);
  EXPECT_EQ(canvas.pen.width, 0);
}

// A y above 1 carries a rotation: the whole part is the angle in degrees and the fraction is the
// position, so 90.5 means 90 degrees at half the height.
struct TextCase {
  std::string name;
  double x, y;
  std::string text;
  int expectX, expectY;
  std::string drawn;
  int angle;
};

// On 400 x 300 at size 8 the font is 24 pixels high, so the recording canvas measures each
// character 12 pixels wide.
TEST(PlaceText, AnchorsAlignmentPrefixesAndRotation) {
  // "ABCD" is 48 pixels wide. ">>" moves it left by all of that, 200 - 48 = 152, and "><" by half,
  // to 176; both also lift it by half the font height, 150 - 12 = 138. Rotated text honours only
  // "><", which changes y instead of x. For y = 1.0025 the fraction gives 0.0025 * 300 = 0.75, so
  // pixel 1.
  const std::vector<TextCase> cases = {
      {"top left", 0.5, 0.5, "ABCD", 200, 150, "ABCD", 0},
      {"ends at the point", 0.5, 0.5, ">>ABCD", 152, 138, "ABCD", 0},
      {"centred", 0.5, 0.5, "><ABCD", 176, 138, "ABCD", 0},
      {"centred, odd width", 0.5, 0.5, "><ABC", 182, 138, "ABC", 0},
      {"prefix alone", 0.5, 0.5, "><", 200, 138, "", 0},
      {"rotated from 90.5", 0.25, 90.5, "ABCD", 100, 150, "ABCD", 90},
      {"rotated and centred", 0.25, 90.5, "><ABCD", 100, 162, "ABCD", 90},
      {"rotated knows no >>", 0.25, 90.5, ">>AB", 100, 150, ">>AB", 90},
      {"just below the edge", 0.5, 1.0025, "AB", 200, 1, "AB", 1},
      {"exactly 1 is no rotation", 0.5, 1.0, "AB", 200, 300, "AB", 0},
      {"one prefix character only", 0.5, 0.5, ">AB", 200, 150, ">AB", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingCanvas canvas;
    placeText(canvas, 400, 300, c.x, c.y, c.text, 20, 50, 2, 8);
    ASSERT_EQ(canvas.calls.size(), 1u);
    const auto& t = canvas.calls[0];
    EXPECT_EQ(t.kind, Kind::Text);
    EXPECT_EQ(t.x1, c.expectX);
    EXPECT_EQ(t.y1, c.expectY);
    EXPECT_EQ(t.text, c.drawn);
    EXPECT_EQ(t.font.angle, c.angle);
    EXPECT_EQ(t.font.height, 24);
    // The angle is reset after drawing so that it does not tilt later text; the recorded call
    // above still holds the one used.
    EXPECT_EQ(canvas.font.angle, 0);
  }
}

// The sign of the font code selects italic and the sign of the size selects bold. The six calls
// share one canvas on purpose: codes that keep the font name can be checked only against the name
// an earlier call set, so their order matters.
TEST(PlaceText, StyleBySignsColoursBackgroundAndTheStateLeftBehind) {
  RecordingCanvas canvas;
  // Bold Arial, 8 % of the shorter side, on an aqua background.
  placeText(canvas, 400, 300, 0, 0, "bold", 20, 50, 2, -8);
  // Then nothing negative: upright and plain again, whatever came before.
  placeText(canvas, 400, 300, 0, 0, "plain", 20, 50, 0, 4);
  // Italic (negative font code keeps the name), transparent background.
  placeText(canvas, 400, 300, 0, 0, "italic", -1, 10, -3, 5);
  // Both negative: bold italic.
  placeText(canvas, 400, 300, 0, 0, "both", -5, 30, -2, -2);
  placeText(canvas, 400, 300, 0, 0, "RA1", 0, 10, 4, 0);
  // A code above 4 keeps the name as well.
  placeText(canvas, 400, 300, 0, 0, "kept", 0, 10, 7, 0);
  ASSERT_EQ(canvas.calls.size(), 6u);
  const auto& c = canvas.calls;
  EXPECT_EQ(c[0].font.name, "Arial");
  EXPECT_TRUE(c[0].font.bold);
  EXPECT_FALSE(c[0].font.italic);
  EXPECT_EQ(c[0].font.height, 24);
  EXPECT_EQ(c[0].font.colour, colourOf(50));
  EXPECT_EQ(c[0].brush, (Brush{colourOf(20), BrushStyle::Solid}));

  EXPECT_EQ(c[1].font.name, "Courier New");
  EXPECT_FALSE(c[1].font.bold);
  EXPECT_FALSE(c[1].font.italic);
  EXPECT_EQ(c[1].font.height, 12);

  EXPECT_EQ(c[2].font.name, "Courier New");
  EXPECT_FALSE(c[2].font.bold);
  EXPECT_TRUE(c[2].font.italic);
  EXPECT_EQ(c[2].font.height, 15);
  EXPECT_EQ(c[2].brush, (Brush{kWhite, BrushStyle::Clear}));  // transparent; the colour is white

  EXPECT_EQ(c[3].font.name, "Courier New");
  EXPECT_TRUE(c[3].font.bold);
  EXPECT_TRUE(c[3].font.italic);
  EXPECT_EQ(c[3].font.colour, colourOf(30));

  EXPECT_EQ(c[4].font.name, "RA1");
  EXPECT_EQ(c[4].font.height, 3);  // size 0 counts as 1 %
  EXPECT_EQ(c[4].brush, (Brush{kWhite, BrushStyle::Solid}));
  EXPECT_EQ(c[5].font.name, "RA1");

  EXPECT_FALSE(canvas.font.bold);
  EXPECT_FALSE(canvas.font.italic);
  EXPECT_EQ(canvas.font.angle, 0);
  // Name and height stay as the last call set them, which is what a later call that keeps the name
  // picks up.
  EXPECT_EQ(canvas.font.name, "RA1");
  EXPECT_EQ(canvas.font.height, 3);
}

// In the last refused call the anchor is 1 * -2147483648, exactly the smallest int, so any shift
// to the left for ">>" leaves the range. A refused text must not be drawn at all.
TEST(PlaceText, CutsTheTextTo255AndRefusesAnchorsOutOfRange) {
  RecordingCanvas canvas;
  placeText(canvas, 400, 300, 0, 0, std::string(300, 'x'), 0, 10, 2, 1);
  EXPECT_EQ(canvas.calls[0].text.size(), 255u);
  canvas.calls.clear();
  expectRangeCheck([&] { placeText(canvas, 400, 300, 1e8, 0.5, "x", 0, 10, 2, 1); });
  expectRangeCheck([&] { placeText(canvas, 400, 300, 0.5, 1e12, "x", 0, 10, 2, 1); });
  // The anchor fits, but moving it left by the text's width does not.
  expectRangeCheck([&] { placeText(canvas, 1, 300, -2147483648.0, 0.5, ">>x", 0, 10, 2, 5000); });
  EXPECT_TRUE(canvas.calls.empty());
}

// The right edge is 320 + 80 * done, so the bar already covers 300 to 320 when nothing is done and
// reaches the full width of 400 at 1.
TEST(DrawFrame, BarGrowsToTheRightEdge) {
  for (const auto& [done, right] : std::vector<std::pair<double, int>>{{0, 320}, {0.5, 360}, {1, 400}}) {
    RecordingCanvas canvas;
    drawFrame(canvas, 400, 300, done, 80);
    ASSERT_EQ(canvas.calls.size(), 1u);
    const auto& r = canvas.calls[0];
    EXPECT_EQ((std::vector<int>{r.x1, r.y1, r.x2, r.y2}), (std::vector<int>{300, 278, right, 285})) << done;
    EXPECT_EQ(r.brush, (Brush{colourOf(80), BrushStyle::Solid}));
    EXPECT_EQ(canvas.pen, (Pen{colourOf(80), 0, PenStyle::Solid}));
  }
}

}  // namespace
}  // namespace parvell
