/*
 * Runs the file converters and the cell size calculation from their controls and checks the exact
 * output and messages. The converter tests put an input file into drives, start the tool, then
 * read the written file and what host recorded; messages pile up until host.clear(). The Numerics
 * tests divide the degrees in cbDEG by the cells in cbCR. A change of cells or the Compute button
 * starts that division, whereas a change of degrees alone does not, so the order of edits decides
 * what is shown.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "gui_harness.h"

namespace parvell::testing {
namespace {

using SheetTools = GuiTest;

// Compared as a whole, so its double space and closing dots count.
const char* kAnnounce = "Converts yd/ym/ys,xd/xm/xs file c:\\temp\\dms.txt to  c:\\temp\\dec.txt...";

TEST_F(SheetTools, FileDmsButton) {
  drives.put("c/temp/dms.txt", "10/30/0,76/15/0\r\n-12/30/0,76/15/0\r\n");
  host.clear();
  click("Button5");
  // The minus sign covers the whole angle: -12/30/0 is -12.5, not -11.5. Each number is
  // right-aligned in 15 characters.
  EXPECT_EQ(drives.get("c/temp/dec.txt"), "    10.50000000,    76.25000000\r\n   -12.50000000,    76.25000000\r\n");
  EXPECT_EQ(host.texts("information"), (std::vector<std::string>{kAnnounce, " Done conversion..."}));
  EXPECT_TRUE(host.texts("error").empty());
}

TEST_F(SheetTools, FileDmsWithoutInput) {
  host.clear();
  click("Button5");
  // The announcement comes before the input is opened, so it appears even when the file is
  // missing, without the closing message.
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{kAnnounce});
  EXPECT_EQ(host.texts("error"),
            std::vector<std::string>{fileError("File not found", "c:\\temp\\dms.txt", "c/temp/dms.txt")});
  EXPECT_FALSE(drives.exists("c/temp/dec.txt"));
  // The program goes on: the next run works.
  drives.put("c/temp/dms.txt", "1,2");
  click("Button5");
  // Plain degrees without slashes are accepted, and so is a last line without a line end; the
  // output line still gets one.
  EXPECT_EQ(drives.get("c/temp/dec.txt"), "     1.00000000,     2.00000000\r\n");
}

TEST_F(SheetTools, SoiToMifMenuEntry) {
  drives.put("c/temp/soi.txt", "58A/1\r\n");
  host.clear();
  trigger("SOItoMIF1");
  // The corners are written as west north, then east south. The text is searched for because the
  // file holds more than this rectangle.
  EXPECT_NE(drives.get("c/temp/soi.MIF").find("\r\nRect 76 12 76.25 11.75\r\nPen (1,2,0)\r\n"), std::string::npos);
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"Done SOI to MIF ..."});
  EXPECT_TRUE(scr()->isVisible());  // the main window stays

  drives.put("c/temp/soi.txt", "58A/1\r\n90A\r\n");
  host.clear();
  trigger("SOItoMIF1");
  // The 2 is the line of the input that failed, 90A.
  EXPECT_EQ(host.texts("error"),
            std::vector<std::string>{fileError("Range check error", "c:\\temp\\soi.txt", "c/temp/soi.txt", 2)});
  EXPECT_TRUE(host.texts("information").empty());
  EXPECT_NE(drives.get("c/temp/soi.MIF").find("Rect 76 12 76.25 11.75"), std::string::npos);  // the earlier file
}

class Numerics : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    trigger("Calculator1");
    program->context().switchPage(program->context().tnbc, "Numerics");
  }
};

TEST_F(Numerics, DesignAndTableOfCases) {
  auto* deg = need<QComboBox>("cbDEG");
  auto* cr = need<QComboBox>("cbCR");
  auto* edcs = need<QLineEdit>("edcs");
  EXPECT_EQ(deg->currentText(), "1.0");
  EXPECT_EQ(cr->currentText(), "4000");
  // The design text, not a result: 1.0 over 4000 would show 0.00025000.
  EXPECT_EQ(edcs->text(), "0");
  EXPECT_EQ(deg->count(), 2);
  EXPECT_EQ(cr->count(), 3);
  EXPECT_EQ(need<QPushButton>("Butcellcomp")->text(), "Compute");
  EXPECT_EQ(need<QPushButton>("Butcellcopy")->text(), "COPY");
  EXPECT_EQ(need("cbCR")->parentWidget()->objectName(), "GroupBox2");

  struct Case {
    const char* deg;
    const char* cr;
    const char* shown;
  };
  // Each row follows the one before: an unchanged field keeps the previous row's result.
  const std::vector<Case> cases = {
      {"1.00", "4000", "0.00025000"},
      {"1.00", "3000", "0.00033333"},
      {"1.00", "1000", "0.00100000"},
      {"0.25", "4000", "0.00006250"},
      {"0.25", "3000", "0.00008333"},
      {"0.25", "1000", "0.00025000"},
      {"", "", "  0"},
      {"1.00", "4000", "0.00025000"},
      {"1.00", "", "0.00025000"},
      {"1.00", "abc", "0.00025000"},
      {"10", "4", "2.50000000"},
      {"100", "4", "25.00000000"},
  };
  // Empty cells act in two ways: with empty degrees as well the field shows "  0", but with
  // degrees of 1.00 the earlier 0.00025000 stays, as it does for "abc".
  for (const auto& c : cases) {
    deg->setEditText(QString::fromLatin1(c.deg));
    // Setting the same text again signals no change, so Compute has to be clicked. This happens in
    // the first row, which repeats the design's 4000, and in the last, which repeats 4.
    if (cr->currentText() == QLatin1String(c.cr)) {
      click("Butcellcomp");
    } else {
      cr->setEditText(QString::fromLatin1(c.cr));  // a change of the cells computes
    }
    EXPECT_EQ(edcs->text(), c.shown) << c.deg << " / " << c.cr;
  }
  shot("main-numerics");
}

TEST_F(Numerics, DegreesAloneComputeNothingUntilComputeOrCells) {
  auto* deg = need<QComboBox>("cbDEG");
  auto* cr = need<QComboBox>("cbCR");
  auto* edcs = need<QLineEdit>("edcs");
  deg->setEditText("0.25");
  EXPECT_EQ(edcs->text(), "0");
  click("Butcellcomp");
  EXPECT_EQ(edcs->text(), "0.00006250");

  // Choosing an item changes the text too; typing computes on every key.
  cr->setCurrentIndex(1);
  EXPECT_EQ(edcs->text(), "0.00008333");
  cr->clearEditText();
  QTest::keyClicks(cr->lineEdit(), "10");
  // The first key alone gives 0.25 / 1; the second makes it 0.25 / 10.
  EXPECT_EQ(edcs->text(), "0.02500000");

  click("Butcellcopy");
  EXPECT_EQ(host.clipboard, "0.02500000");
  edcs->setText("  0");
  click("Butcellcopy");
  // The copy drops the padding in front of the number.
  EXPECT_EQ(host.clipboard, "0");
}

// With the keyboard focus in a box, Qt's default completer would fill in the rest of a matching
// item while typing ("100" becoming "1000"); the boxes keep exactly what was typed.
TEST_F(Numerics, TypedTextIsKeptWithFocus) {
  auto* deg = need<QComboBox>("cbDEG");
  auto* cr = need<QComboBox>("cbCR");
  auto* edcs = need<QLineEdit>("edcs");
  scr()->show();
  scr()->activateWindow();
  // A widget has keyboard focus only in an active window, and without focus the completer would
  // not come into play.
  ASSERT_TRUE(QTest::qWaitForWindowActive(scr()));

  struct Case {
    QComboBox* box;
    const char* typed;
    const char* shown;
  };
  // cbDEG first takes "1.00" and cbCR the cells, then each row types into one box.
  deg->setEditText(QStringLiteral("1.00"));
  // Each row uses what the other box was left with: 0.2 is divided by the 300 typed before it,
  // then 1000 divides that 0.2.
  const std::vector<Case> cases = {
      {cr, "100", "0.01000000"},  {cr, "4", "0.25000000"},    {cr, "300", "0.00333333"},
      {deg, "0.2", "0.00066667"}, {cr, "1000", "0.00020000"}, {deg, "1", "0.00100000"},
  };
  for (const auto& c : cases) {
    c.box->setFocus();
    ASSERT_TRUE(c.box->lineEdit()->hasFocus());
    c.box->clearEditText();
    QTest::keyClicks(c.box->lineEdit(), QString::fromLatin1(c.typed));
    if (c.box == deg) click("Butcellcomp");  // the degrees alone compute nothing
    // Several typed texts begin a longer number, such as 300 for 3000 or 0.2 for 0.25, so a
    // completed text would show up here.
    EXPECT_EQ(c.box->currentText(), QLatin1String(c.typed)) << c.box->objectName().toStdString();
    EXPECT_EQ(edcs->text(), c.shown) << c.typed;
  }
}

}  // namespace
}  // namespace parvell::testing
