// The drawing kit on a real QImage: what the pictures look like in pixels.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

#include "draw/drawing_kit.h"
#include "qimage_canvas.h"

namespace parvell::gui {
namespace {

// Each test draws through the canvas and reads the result back from the image beneath it. The
// image is declared before the canvas because members are built in declaration order and the
// canvas is constructed from it.
class CanvasPixels : public ::testing::Test {
 protected:
  // A new QImage holds undefined pixels, so the white fill gives every test a known ground to
  // compare against.
  CanvasPixels() : image(200, 100, QImage::Format_RGB32), canvas(image) { image.fill(Qt::white); }
  QColor at(int x, int y) const { return image.pixelColor(x, y); }
  // QRect's right() and bottom() are the last pixels inside it, hence <= in both loops: QRect(0,
  // 0, 200, 100) visits x 0 to 199 and y 0 to 99.
  int count(QRect area, const QColor& c) const {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += at(x, y) == c;
    return n;
  }
  QImage image;
  QImageCanvas canvas;
};

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhiteQ(255, 255, 255), kAqua(0, 255, 255);

TEST_F(CanvasPixels, SolidBoxHasItsColourInsideAndStopsAtItsRightAndBottomEdges) {
  drawBox(canvas, 200, 100, 0.1, 0.2, 0.5, 0.6, 10, 1, 50, 1);  // (20, 20) to (100, 60)
  EXPECT_EQ(at(60, 40), kRed);
  EXPECT_EQ(at(20, 20), kRed);
  EXPECT_EQ(at(99, 59), kRed);
  EXPECT_EQ(at(100, 40), kWhiteQ);
  EXPECT_EQ(at(60, 60), kWhiteQ);
  EXPECT_EQ(at(19, 40), kWhiteQ);
  // The exact total, 3200, also rules out stray red anywhere else in the image.
  EXPECT_EQ(count(QRect(0, 0, 200, 100), kRed), 80 * 40);
}

TEST_F(CanvasPixels, HollowBoxDrawsOnlyItsOutline) {
  drawBox(canvas, 200, 100, 0, 0, 1, 1, 10, 1, 30, 0);
  EXPECT_EQ(at(100, 50), kWhiteQ);
  EXPECT_EQ(at(0, 50), kBlue);
  EXPECT_EQ(at(199, 50), kBlue);
  EXPECT_EQ(at(100, 0), kBlue);
  EXPECT_EQ(at(100, 99), kBlue);
  // The rectangle leaves out just the outermost ring of pixels, so an outline thicker than one
  // pixel fails here.
  EXPECT_EQ(count(QRect(1, 1, 198, 98), kBlue), 0);
}

TEST_F(CanvasPixels, HatchedFillsShowTheirLinesOverWhatLiesBeneath) {
  // A yellow ground tells gaps that were left alone from gaps painted white.
  image.fill(Qt::yellow);
  drawBox(canvas, 200, 100, 0, 0, 1, 1, 10, 1, 30, 2);  // rising diagonals
  const QRect inside(10, 10, 64, 64);
  const int blue = count(inside, kBlue), yellow = count(inside, QColor(255, 255, 0));
  EXPECT_GT(blue, 64 * 64 / 16);
  EXPECT_GT(yellow, 64 * 64 / 2);
  // Every pixel is either line or ground: no third colour comes from a filled background or from
  // blending.
  EXPECT_EQ(blue + yellow, 64 * 64);
  // Rising to the right: a blue pixel continues up and to the right, not down and to the right.
  int rising = 0, falling = 0;
  for (int y = 20; y < 60; ++y)
    for (int x = 20; x < 60; ++x) {
      if (at(x, y) != kBlue) continue;
      // y grows downwards, so y - 1 is the row above.
      rising += at(x + 1, y - 1) == kBlue;
      falling += at(x + 1, y + 1) == kBlue;
    }
  EXPECT_GT(rising, 10 * falling);

  for (int style : {3, 4, 5, 6, 7}) {
    // Refilled for each style, or the previous hatch would be counted too.
    image.fill(Qt::yellow);
    drawBox(canvas, 200, 100, 0, 0, 1, 1, 10, 1, 30, style);
    EXPECT_GT(count(inside, kBlue), 64) << style;
    EXPECT_GT(count(inside, QColor(255, 255, 0)), 64 * 64 / 2) << style;
  }
}

TEST_F(CanvasPixels, LinesHaveTheirWidth) {
  // H only scales here: 0.05 of 1000 puts the line at y = 50, inside the image that is 100 high.
  drawLine(canvas, 200, 1000, 0.1, 0.05, 0.9, 0.05, 50, 0, 1);  // 4 pixels wide at H = 1000
  int rows = 0;
  for (int y = 40; y < 60; ++y) rows += at(100, y) == kRed;
  EXPECT_EQ(rows, 4);
  image.fill(Qt::white);
  drawLine(canvas, 200, 100, 0.1, 0.5, 0.9, 0.5, 50, 2, 0);  // dotted: gaps along it
  const int red = count(QRect(20, 50, 160, 1), kRed);
  // The line spans 160 pixels, from x = 20 to 180, so fewer than 150 red ones proves gaps.
  EXPECT_GT(red, 20);
  EXPECT_LT(red, 150);
}

TEST_F(CanvasPixels, TextOnItsBackgroundOrTransparentAndTurned) {
  image.fill(Qt::yellow);
  placeText(canvas, 200, 100, 0.1, 0.1, "Parvell", 20, 50, 2, 20);  // 20 pixels high, on aqua
  // textExtent is given no font, so it measures with the one placeText left on the canvas; it has
  // to come after that call.
  const TextExtent e = canvas.textExtent("Parvell");
  EXPECT_EQ(e.height, 20);
  EXPECT_GT(e.width, 40);
  const QRect cell(20, 10, e.width, 20);
  EXPECT_GT(count(cell, kRed), 30);
  EXPECT_GT(count(cell, kAqua), 200);
  EXPECT_EQ(count(cell, QColor(255, 255, 0)), 0);  // the background covers the whole cell

  image.fill(Qt::yellow);
  placeText(canvas, 200, 100, 0.1, 0.1, "Parvell", -1, 50, 2, 20);
  EXPECT_GT(count(cell, kRed), 30);
  EXPECT_EQ(count(cell, kWhiteQ), 0);  // transparent: no white box behind the letters

  // Turned 90 degrees from (100, 90): the text runs upwards from its anchor, one line wide.
  image.fill(Qt::white);
  // 90.9 carries two values: the whole part is the angle, and the fraction 0.9 of 100 is the
  // anchor's y, 90.
  placeText(canvas, 200, 100, 0.5, 90.9, "Parvell", -1, 50, 2, 20);
  EXPECT_GT(count(QRect(100, 90 - e.width, 20, e.width), kRed), 30);
  EXPECT_EQ(count(QRect(0, 0, 100, 100), kRed), 0);
  // Columns 100 to 124 remain for the text, a little more than its height of 20.
  EXPECT_EQ(count(QRect(125, 0, 75, 100), kRed), 0);
}

TEST(CanvasFonts, NamesMapOntoLiberationFontsWithAFallback) {
  EXPECT_EQ(QImageCanvas::familyFor("Arial"), "Liberation Sans");
  EXPECT_EQ(QImageCanvas::familyFor("Arial Narrow"), "Liberation Sans Narrow");
  EXPECT_EQ(QImageCanvas::familyFor("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(QImageCanvas::familyFor("Courier New"), "Liberation Mono");
  EXPECT_EQ(QImageCanvas::familyFor("RA1"), "Liberation Sans");
  QImage image(10, 10, QImage::Format_RGB32);
  QImageCanvas canvas(image);
  for (const char* name : {"Arial", "Arial Narrow", "Times New Roman", "Courier New", "RA1"}) {
    canvas.font.name = name;
    canvas.font.height = 24;
    const QFont f = canvas.qtFont();
    // Fails when Qt substitutes another family, as happens where the Liberation fonts are not
    // installed.
    EXPECT_TRUE(QFontInfo(f).exactMatch() || QFontInfo(f).family() == f.family()) << name;
    // The height is a ceiling for the whole text cell; rounding may lose up to two pixels but must
    // not add one.
    EXPECT_LE(QFontMetrics(f).height(), 24) << name;
    EXPECT_GE(QFontMetrics(f).height(), 22) << name;
  }
}

}  // namespace
}  // namespace parvell::gui
