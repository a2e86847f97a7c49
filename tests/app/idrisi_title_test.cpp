#include <QImage>
#include <QPushButton>

#include "draw/colour_codes.h"
#include "draw/drawing_kit.h"
#include "gui_harness.h"
#include "picture_box.h"
#include "qimage_canvas.h"
#include "shell/title.h"

namespace parvell::testing {
namespace {

using TitleScreen = GuiTest;

QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// How many pixels of a row band have exactly that colour.
int countColour(const QImage& image, QRect area, const QColor& colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

TEST_F(TitleScreen, CardAndExitButtonOnThe400By300ClientArea) {
  auto* title = need<gui::PictureBox>("IMGTit");
  auto* exit = need<QPushButton>("Butexit");
  ASSERT_TRUE(title && exit);
  EXPECT_EQ(title->geometry(), QRect(0, 0, 400, 300));
  EXPECT_EQ(exit->geometry(), QRect(172, 180, 60, 20));
  EXPECT_EQ(exit->text(), "EXIT");

  const QImage& card = title->image();
  ASSERT_EQ(card.size(), QSize(400, 300));
  const QColor aqua(0, 255, 255), green(0, 128, 0), yellow(255, 255, 0), red(255, 0, 0), maroon(128, 0, 0),
      white(255, 255, 255);
  // The aqua card, edges included, and the green band over the bottom fifth under a yellow line.
  EXPECT_EQ(at(card, 0, 0), aqua);
  EXPECT_EQ(at(card, 399, 0), aqua);
  EXPECT_EQ(at(card, 5, 200), aqua);
  EXPECT_EQ(at(card, 0, 240), yellow);
  EXPECT_EQ(at(card, 399, 240), yellow);
  EXPECT_EQ(at(card, 2, 250), green);
  EXPECT_EQ(at(card, 2, 299), green);
  // Red title letters around 30 % of the height, maroon release letters at 38 %, white letters
  // in the band, and nothing of them elsewhere.
  EXPECT_GT(countColour(card, QRect(0, 78, 400, 24), red), 100);
  EXPECT_EQ(countColour(card, QRect(0, 0, 400, 70), red), 0);
  EXPECT_GT(countColour(card, QRect(0, 108, 400, 12), maroon), 30);
  EXPECT_GT(countColour(card, QRect(0, 244, 400, 56), white), 200);
  EXPECT_EQ(countColour(card, QRect(0, 130, 400, 100), white), 0);
  shot("title-screen");
}

TEST_F(TitleScreen, ThePictureStaysWhenTheNotebookComesAndGoes) {
  const QImage before = need<gui::PictureBox>("IMGTit")->image().copy();
  trigger("Calculator1");
  EXPECT_FALSE(need("IMGTit")->isVisible());
  click("Button4");
  EXPECT_TRUE(need("IMGTit")->isVisible());
  EXPECT_TRUE(need("Butexit")->isVisible());
  EXPECT_EQ(need<gui::PictureBox>("IMGTit")->image(), before);
}

// The same card drawn on other client sizes keeps its proportions.
TEST(TitleCard, FitsAnySize) {
  for (const QSize size : {QSize(400, 300), QSize(800, 600), QSize(300, 400)}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    gui::QImageCanvas canvas(image);
    drawTitleScreen(canvas, size.width(), size.height());
    EXPECT_EQ(image.pixelColor(size.width() / 2, 2), QColor(0, 255, 255)) << size.width();
    EXPECT_EQ(image.pixelColor(1, size.height() - 2), QColor(0, 128, 0)) << size.width();
    EXPECT_EQ(image.pixelColor(1, roundPixel(0.8 * size.height())), QColor(255, 255, 0)) << size.width();
    const QByteArray dir = qgetenv("PARVELL_SCREENSHOTS");
    if (!dir.isEmpty()) {
      image.save(QString::fromLocal8Bit(dir) +
                 QStringLiteral("/title-card-%1x%2.png").arg(size.width()).arg(size.height()));
    }
  }
}

}  // namespace
}  // namespace parvell::testing
