/*
 * Drives the two satellite import boxes of the tools window in a running program: a menu entry
 * opens a box on Page4, its fields give the imagery and leader files, and a click on Convert
 * writes band files into c/temp. The input has to be in the temporary drives folder before the
 * click, because the import runs within it. The tests then look at the files, the messages the
 * host recorded, the gauge and the page in front. An import that succeeds hides its box and ends
 * on Page1, while a failed one stays on Page4 and can be tried again.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <filesystem>

#include "../core/imagery/imagery_scenes.h"
#include "draw/colour_codes.h"
#include "gui_harness.h"
#include "picture_box.h"
#include "qimage_canvas.h"

namespace parvell::testing {
namespace {

using ImageryPage = GuiTest;

// The rows of kBoxes fill these members by position and nearly all are plain strings, so two
// swapped values still compile and show up only when a control is not found or a text differs.
struct BoxNames {
  const char* box;
  const char* entry;
  const char* imagery;
  const char* leader;
  const char* gauge;
  const char* label;
  const char* convert;
  const char* imageryText;
  const char* leaderText;
  QRect place;
};

// Object names match by exact spelling, capitals included: the entry is Lis2Idri321 in the first
// row but Lis3idri321 in the second.
const BoxNames kBoxes[] = {
    {"Boxirs2", "Lis2Idri321", "edirs2a", "edirs2b", "Gaugeirs2", "Lblirs2prog", "Butirs2", "c:\\temp\\Imagery.L2a",
     "c:\\temp\\Leader.l2a", QRect(32, 56, 329, 185)},
    {"Boxirs3", "Lis3idri321", "edirs3a", "edirs3b", "Gaugeirs3", "Label33", "Butirs3", "c:\\temp\\Imagery.L-3",
     "c:\\temp\\Leader.L-3", QRect(32, 272, 329, 185)},
};

TEST_F(ImageryPage, MenuEntriesShowTheirBoxesOnPage4WithTheDesignControls) {
  for (const BoxNames& b : kBoxes) {
    SCOPED_TRACE(b.box);
    trigger(b.entry);
    EXPECT_FALSE(scr()->isVisible());
    EXPECT_TRUE(scr2()->isVisible());
    EXPECT_EQ(page("TNB"), "Page4");
    auto* box = need<QGroupBox>(b.box);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->geometry(), b.place);
    EXPECT_EQ(box->title(), "");

    auto* imagery = need<QLineEdit>(b.imagery);
    auto* leader = need<QLineEdit>(b.leader);
    auto* gauge = need<QProgressBar>(b.gauge);
    auto* label = need<QLabel>(b.label);
    auto* convert = need<QPushButton>(b.convert);
    // Ends the test here if a control was not found, since the checks below dereference all five
    // pointers.
    ASSERT_TRUE(imagery && leader && gauge && label && convert);
    for (QWidget* w : std::initializer_list<QWidget*>{imagery, leader, gauge, label, convert}) {
      EXPECT_EQ(w->parentWidget(), box) << w->objectName().toStdString();
    }
    EXPECT_EQ(imagery->text().toStdString(), b.imageryText);
    EXPECT_EQ(leader->text().toStdString(), b.leaderText);
    EXPECT_EQ(imagery->geometry(), QRect(24, 40, 257, 30));
    EXPECT_EQ(leader->geometry(), QRect(24, 80, 257, 30));
    EXPECT_EQ(imagery->font().family(), "Courier New");
    EXPECT_EQ(imagery->font().pixelSize(), 19);
    EXPECT_TRUE(imagery->font().bold());
    EXPECT_EQ(gauge->geometry(), QRect(79, 128, 141, 13));
    EXPECT_EQ(gauge->minimum(), 0);
    EXPECT_EQ(gauge->maximum(), 100);
    EXPECT_EQ(gauge->value(), 0);
    EXPECT_TRUE(gauge->isTextVisible());
    EXPECT_EQ(label->text(), "...");
    EXPECT_EQ(convert->text(), "Convert");
    EXPECT_EQ(convert->geometry(), QRect(188, 148, 85, 25));
    shot(QStringLiteral("imagery_") + b.box, scr2());
    // Both boxes lie on Page4 and a shown box stays shown, so this one is put away before the next
    // picture is taken.
    box->hide();
  }
}

TEST_F(ImageryPage, LissThreeConvertMovesTheGaugeAndFillsTheGpsImage) {
  LissThreeLeaderTexts texts;
  texts.lines = "250";
  // Six pixels against records 8 wide: an import that took the record width for the image width
  // would write other bytes than deinterleave expects.
  texts.pixels = "6";
  const std::string imagery = lissThreeImagery(250, 8, recordField(8));
  drives.put("c/temp/Imagery.L-3", imagery);
  drives.put("c/temp/Leader.L-3", lissThreeLeader(texts));
  trigger("Lis3idri321");
  auto* gauge = need<QProgressBar>("Gaugeirs3");
  // Attached before the click so that no step is missed; valueChanged is silent when the gauge is
  // set to the value it already has.
  QSignalSpy moves(gauge, &QProgressBar::valueChanged);
  host.clear();
  click("Butirs3");

  // The streamed text is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"LIS 3 converted to idrisi 32..."});
  std::vector<int> values;
  for (const auto& args : moves) values.push_back(args.at(0).toInt());
  // The middle values agree with 10 plus 90 times the share of lines done: 100 of 250 gives 10 +
  // 36 = 46, and 200 of 250 gives 10 + 72 = 82.
  EXPECT_EQ(values, (std::vector<int>{10, 46, 82, 100}));
  EXPECT_GE(host.repaints, 4) << "the window paints each time the gauge moves";
  EXPECT_EQ(gauge->value(), 100);
  for (int band = 1; band <= 4; ++band) {
    // Compared inside EXPECT_TRUE so that a mismatch does not print two raw images.
    EXPECT_TRUE(drives.get("c/temp/B" + std::to_string(band) + ".RST") == deinterleave(imagery, 540, 250, 8, 6, band));
  }
  EXPECT_EQ(program->state().sceneTitle, lissThreeTitle(texts));
  EXPECT_FALSE(need("Boxirs3")->isVisible());
  EXPECT_EQ(page("TNB"), "Page1");

  auto* img = need<gui::PictureBox>("IMG");
  const QImage& image = img->image();
  ASSERT_FALSE(image.isNull());
  const QColor aqua = gui::qtColour(colourOf(20));
  for (const QPoint p :
       {QPoint(0, 0), QPoint(image.width() / 2, image.height() / 2), QPoint(image.width() - 1, image.height() - 1)}) {
    EXPECT_EQ(image.pixelColor(p), aqua) << p.x() << "," << p.y();
  }
  // The import ended on Page1, so the page with the image is brought to the front for the picture.
  program->context().switchPage(program->context().tnb, "Page6");
  shot("imagery_gps_image_after_lis3", scr2());
}

TEST_F(ImageryPage, LissThreeTakesTheTypedNamesTrimmed) {
  const std::string imagery = lissThreeImagery(3, 5, recordField(5));
  drives.put("d/scenes/a.img", imagery);
  drives.put("d/scenes/a.lea", lissThreeLeader({}));
  trigger("Lis3idri321");
  need<QLineEdit>("edirs3a")->setText(" d:\\scenes\\a.img\t");
  need<QLineEdit>("edirs3b")->setText("  d:\\scenes\\a.lea  ");
  click("Butirs3");
  EXPECT_TRUE(host.texts("error").empty());
  EXPECT_EQ(drives.get("c/temp/B2.RST"), deinterleave(imagery, 540, 3, 5, 5, 2));
}

TEST_F(ImageryPage, AFailedImportShowsTheErrorAndStaysOnItsBox) {
  // Only the leader is supplied, so the import gets as far as the imagery and fails there.
  drives.put("c/temp/Leader.L-3", lissThreeLeader({}));
  trigger("Lis3idri321");
  host.clear();
  click("Butirs3");
  EXPECT_EQ(host.texts("error"),
            std::vector<std::string>{fileError("File not found", "c:\\temp\\Imagery.L-3", "c/temp/Imagery.L-3")});
  EXPECT_TRUE(host.texts("information").empty());
  EXPECT_TRUE(need("Boxirs3")->isVisible());
  EXPECT_EQ(page("TNB"), "Page4");
  // The gauge keeps the first step of the run that failed; it is not set back to 0.
  EXPECT_EQ(need<QProgressBar>("Gaugeirs3")->value(), 10);
  shot("imagery_Boxirs3_failed", scr2());
  EXPECT_FALSE(drives.exists("c/temp/B1.RST"));

  // The program goes on: with the imagery in place the next click converts.
  drives.put("c/temp/Imagery.L-3", lissThreeImagery(3, 5, recordField(5)));
  click("Butirs3");
  // The host was not cleared between the clicks, so a single message also shows that the failed
  // run reported no success.
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"LIS 3 converted to idrisi 32..."});
  EXPECT_EQ(page("TNB"), "Page1");
}

TEST_F(ImageryPage, LissTwoConvertReportsHidesTheBoxAndLeavesTheGaugeAt99) {
  // The import writes irs1b.inf without a folder, so the current directory must be the drives root
  // for the read below to find it.
  CurrentDirectory cwd(drives.root());
  drives.put("c/temp/Leader.l2a", lissTwoLeader({}));
  drives.put("c/temp/Imagery.L2a", "");
  // resize_file needs an existing file, hence the empty one above; it then extends it with zero
  // bytes. 10080 is 4 bands of 2520 pixels, for 2436 lines.
  std::filesystem::resize_file(drives.temp() / "Imagery.L2a", kLissTwoHeader + std::size_t{2436} * 10080);
  trigger("Lis2Idri321");
  auto* gauge = need<QProgressBar>("Gaugeirs2");
  QSignalSpy moves(gauge, &QProgressBar::valueChanged);
  host.clear();
  click("Butirs2");

  EXPECT_TRUE(host.texts("error").empty());
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"Lis II Bands 1-4 extracted..."});
  std::vector<int> values;
  for (const auto& args : moves) values.push_back(args.at(0).toInt());
  // The first value, 0, is what the gauge already shows.
  EXPECT_EQ(values, (std::vector<int>{4,  8,  12, 16, 21, 25, 29, 33, 37, 41, 45, 49,
                                      53, 58, 62, 66, 70, 74, 78, 82, 86, 90, 94, 99}));
  EXPECT_GE(host.repaints, 25);
  EXPECT_EQ(drives.get("irs1b.inf"), "IRS1B - LIS2 INFO FILE\r\n");
  EXPECT_EQ(drives.get("c/temp/B4.rdc"), expectedRdc(2520, 2436, lissTwoTitle({})));
  // One byte per pixel: 2520 * 2436 = 6138720.
  EXPECT_EQ(std::filesystem::file_size(drives.temp() / "B4.Rst"), 6138720u);
  EXPECT_EQ(program->state().binaryOpenMode, BinaryOpenMode::ReadOnly);
  EXPECT_FALSE(need("Boxirs2")->isVisible());
  EXPECT_EQ(page("TNB"), "Page1");
}

}  // namespace
}  // namespace parvell::testing
