#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "coords/utm.h"
#include "gui_harness.h"
#include "sheets/sheet_finder.h"

namespace parvell::testing {
namespace {

// The tests build on the state that the menu entry and Button2 leave: " 58A/1/1" in EDCODE, "!Nil"
// in CBImg and rows that Find reads as 76 E, 10 N.
class SheetLookup : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    trigger("Calculator1");
    click("Button2");
  }
  // Joins the prefix with 1 to 4, so "deg" reads deg1 to deg4. The result keeps the row order
  // west, east, south, north, on which the expected lists depend.
  QStringList fields(const char* prefix) const {
    QStringList out;
    for (int r = 1; r <= 4; ++r) out << need<QLineEdit>(QString::fromLatin1(prefix) + QString::number(r))->text();
    return out;
  }
};

TEST_F(SheetLookup, ButtonWithTheDesignCode) {
  EXPECT_EQ(need<QLineEdit>("EDCODE")->text(), " 58A/1/1");
  EXPECT_EQ(need<QPushButton>("BUTCODE")->text(), "Co-ords");
  EXPECT_EQ(need<QComboBox>("CBImg")->currentText(), "!Nil");
  // "!Nil" is edit text only, not an item, so the list starts empty.
  EXPECT_EQ(need<QComboBox>("CBImg")->count(), 0);
  EXPECT_EQ(need("EDCODE")->parentWidget()->objectName(), "GroupBox1");
  // A marker that shows whether the lookup touches the seconds. It has to be cleared before
  // CONVERT, which would add it: 76 5' 7" gives 76.08527778 instead of 76.08333333.
  need<QLineEdit>("Sec2")->setText("7");

  // The leading space in the code is accepted. 58A/1/1 is the north-west 5' part of the 15' sheet
  // 58A/1, hence 76 to 76 5' and 11 55' to 12.
  click("BUTCODE");
  // Rows: west, east, south, north.
  EXPECT_EQ(fields("dec"), QStringList({" 76.00000000", " 76.08333333", " 11.91666667", " 12.00000000"}));
  EXPECT_EQ(fields("deg"), QStringList({" 76", " 76", " 11", " 12"}));
  // Whole degrees must split cleanly: the north edge 12 reads as 12 and 0.0000, not as 11 and
  // 60.0000.
  EXPECT_EQ(fields("min"), QStringList({"  0.0000", "  5.0000", " 55.0000", "  0.0000"}));
  EXPECT_EQ(fields("Sec"), QStringList({"", "7", "", ""}));  // never written
  EXPECT_EQ(need<QLabel>("Diflbl")->text(), "...");
  shot("main-coords-sheet-lookup");

  // CONVERT reads the degrees and minutes back, plus what the seconds fields held.
  need<QLineEdit>("Sec2")->clear();
  click("convert");
  EXPECT_EQ(fields("dec"), QStringList({" 76.00000000", " 76.08333333", " 11.91666667", " 12.00000000"}));
  EXPECT_TRUE(host.texts("error").empty());
}

TEST_F(SheetLookup, CodeFieldUpperCasesWhatIsTyped) {
  auto* edcode = need<QLineEdit>("EDCODE");
  edcode->clear();
  QTest::keyClicks(edcode, "58a/1/ne2");
  EXPECT_EQ(edcode->text(), "58A/1/NE2");
  click("BUTCODE");
  // NE of 58A/1 starts at 76.125 and ends at 12 N. Its 2.5' parts are numbered downwards from the
  // north-west, so 2 lies one step of 0.04166667 below the top: 11.91666667 to 11.95833333.
  EXPECT_EQ(fields("dec"), QStringList({" 76.12500000", " 76.16666667", " 11.91666667", " 11.95833333"}));
  EXPECT_EQ(fields("min"), QStringList({"  7.5000", " 10.0000", " 55.0000", " 57.5000"}));
}

TEST_F(SheetLookup, RangeErrorKeepsTheFields) {
  click("BUTCODE");
  const QStringList before = fields("dec") + fields("deg") + fields("min");
  // A series outside the index, and codes past their grid at every level: none is drawn anywhere.
  for (const char* code : {"38A/1", "58Z/99", "58Q", "58A/17", "58A/0", "58A/1/10", "58A/1/NE10", "58A/1/XX1"}) {
    SCOPED_TRACE(code);
    host.clear();
    need<QLineEdit>("EDCODE")->setText(code);
    click("BUTCODE");
    EXPECT_EQ(host.texts("error"), std::vector<std::string>{"Range check error"});
    EXPECT_EQ(fields("dec") + fields("deg") + fields("min"), before);
  }
  // Series 39 is in the index.
  need<QLineEdit>("EDCODE")->setText("39P/16");
  click("BUTCODE");
  EXPECT_EQ(fields("dec"), QStringList({" 71.75000000", " 72.00000000", " 28.00000000", " 28.25000000"}));
}

TEST_F(SheetLookup, ComboLooksUpKeyByKey) {
  auto* cb = need<QComboBox>("CBImg");
  const QStringList degBefore = fields("deg"), minBefore = fields("min");
  cb->clearEditText();
  // Comes after clearEditText, because emptying the text may itself start a lookup, and the loop
  // expects a repaint count of 1 after the first key.
  host.clear();
  const QString zeros = "  0.000000";
  struct Step {
    const char* key;
    QStringList dec;
  };
  // An unfinished code gives zeros without an error. "58A" is the first text that names a sheet,
  // one degree wide; the slash changes nothing, and "58A/1" narrows the box to 15'.
  const std::vector<Step> steps = {
      {"5", {zeros, zeros, zeros, zeros}},
      {"8", {zeros, zeros, zeros, zeros}},
      {"A", {" 76.000000", " 77.000000", " 11.000000", " 12.000000"}},
      {"/", {" 76.000000", " 77.000000", " 11.000000", " 12.000000"}},
      {"1", {" 76.000000", " 76.250000", " 11.750000", " 12.000000"}},
  };
  int repaints = 0;
  for (const auto& s : steps) {
    QTest::keyClicks(cb->lineEdit(), s.key);
    EXPECT_EQ(fields("dec"), s.dec) << "after " << cb->currentText().toStdString();
    EXPECT_EQ(host.repaints, ++repaints);
  }
  EXPECT_EQ(cb->currentText(), "58A/1");
  EXPECT_EQ(fields("deg"), degBefore);
  EXPECT_EQ(fields("min"), minBefore);
  EXPECT_TRUE(host.texts("error").empty());
  shot("main-coords-combo-lookup");
}

TEST_F(SheetLookup, ComboRangeErrorOnTheCompletingKey) {
  auto* cb = need<QComboBox>("CBImg");
  cb->clearEditText();
  QTest::keyClicks(cb->lineEdit(), "38");
  EXPECT_TRUE(host.texts("error").empty());
  const QStringList before = fields("dec");
  QTest::keyClicks(cb->lineEdit(), "A");
  EXPECT_EQ(host.texts("error"), std::vector<std::string>{"Range check error"});
  EXPECT_EQ(fields("dec"), before);
  // Behind the design text the series reads 0: zeros, no error.
  cb->setEditText("!Nil");
  QTest::keyClicks(cb->lineEdit(), "58A");
  EXPECT_EQ(cb->currentText(), "!Nil58A");
  EXPECT_EQ(fields("dec"), QStringList({"  0.000000", "  0.000000", "  0.000000", "  0.000000"}));
  EXPECT_EQ(host.texts("error").size(), 1u);
  // A code past its grid, typed key by key: 58A/1 is a sheet, its next key makes one that names
  // none, and the fields keep the sheet's box.
  cb->clearEditText();
  host.clear();
  QTest::keyClicks(cb->lineEdit(), "58A/1");
  const QStringList sheet = fields("dec");
  EXPECT_EQ(sheet, QStringList({" 76.000000", " 76.250000", " 11.750000", " 12.000000"}));
  EXPECT_TRUE(host.texts("error").empty());
  QTest::keyClicks(cb->lineEdit(), "7");
  EXPECT_EQ(host.texts("error"), std::vector<std::string>{"Range check error"});
  EXPECT_EQ(fields("dec"), sheet);
}

TEST_F(SheetLookup, FindFillsTheCodeAndTheListCoarsestFirst) {
  auto* cb = need<QComboBox>("CBImg");
  auto* edcode = need<QLineEdit>("EDCODE");
  auto* find = need<QPushButton>("Butfindsheet");
  ASSERT_TRUE(find);
  EXPECT_EQ(find->text(), "Find");
  // Beside Co-ords, clear of the lookup's box and of every other control of the page.
  const QRect at = find->geometry();
  // geometry() is relative to the parent widget, so these comparisons hold only while the button
  // and GroupBox1 share a parent.
  const QRect box = need("GroupBox1")->geometry();
  EXPECT_GE(at.left(), box.right());
  EXPECT_LT(at.top(), box.bottom());
  EXPECT_TRUE(find->parentWidget()->rect().contains(at));
  // Only direct children are compared, since deeper ones use other coordinates. isVisibleTo also
  // counts controls on a page that is not on screen at the moment.
  for (QWidget* other : find->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other != find && other->isVisibleTo(find->parentWidget())) {
      EXPECT_FALSE(other->geometry().intersects(at)) << other->objectName().toStdString();
    }
  }

  // 76 15 36 E, 11 50 15 N: in 58A, its 15' sheet 58A/5 and that sheet's south-west quadrant.
  const QStringList degs = {"76", "77", "11", "12"}, mins = {"15", "", "50", ""}, secs = {"36", "", "15", ""};
  // Row 1 gives the longitude and row 3 the latitude. Rows 2 and 4 hold 77 and 12, so reading the
  // wrong row would give another sheet.
  for (int r = 0; r < 4; ++r) {
    need<QLineEdit>(QStringLiteral("deg%1").arg(r + 1))->setText(degs[r]);
    need<QLineEdit>(QStringLiteral("min%1").arg(r + 1))->setText(mins[r]);
    need<QLineEdit>(QStringLiteral("Sec%1").arg(r + 1))->setText(secs[r]);
  }
  const QStringList decBefore = fields("dec");
  click("Butfindsheet");
  EXPECT_TRUE(host.texts("error").empty());
  // 76 15' 36" is 76.26 and 11 50' 15" is 11.8375. The finder supplies the whole expected list,
  // and the fixed codes below pin it down so that both sides cannot be wrong together.
  const SheetsAtPoint found = sheetsAt(76 + 15 / 60.0 + 36 / 3600.0, 11 + 50 / 60.0 + 15 / 3600.0);
  QStringList expected;
  for (const std::string& code : found.codes) expected << QString::fromStdString(code);
  expected << QString::fromStdString(found.osmDegree) << QString::fromStdString(found.osm15);
  ASSERT_EQ(expected.size(), 7);
  EXPECT_EQ(expected[0], "58A");
  EXPECT_EQ(expected[1], "58A/5");
  EXPECT_EQ(expected[3], "58A/5/SW");
  EXPECT_EQ(expected[5], "C43E");
  EXPECT_EQ(expected[6], "C43E5");
  QStringList listed;
  for (int i = 0; i < cb->count(); ++i) listed << cb->itemText(i);
  EXPECT_EQ(listed, expected);
  // The code field gets the finest sheet, the last of the codes before the two OSM numbers.
  EXPECT_EQ(edcode->text(), expected[4]);
  // Filling the list looks nothing up: the typed text and the decimals stay.
  EXPECT_EQ(cb->currentText(), "!Nil");
  EXPECT_EQ(fields("dec"), decBefore);
  shot("main-coords-find");

  // Co-ords on the found code: a 2.5' box around the point.
  click("BUTCODE");
  const QStringList dec = fields("dec");
  // West and south may equal the point, but east and north must lie beyond it.
  EXPECT_LE(dec[0].toDouble(), 76.26);
  EXPECT_GT(dec[1].toDouble(), 76.26);
  EXPECT_LE(dec[2].toDouble(), 11.8375);
  EXPECT_GT(dec[3].toDouble(), 11.8375);
  EXPECT_NEAR(dec[1].toDouble() - dec[0].toDouble(), 2.5 / 60, 1e-6);

  // Choosing a level shows its box, as typing its code does; the OSM number of the same sheet
  // shows the same box.
  const QStringList box15 = {" 76.250000", " 76.500000", " 11.750000", " 12.000000"};
  cb->setCurrentIndex(1);
  EXPECT_EQ(cb->currentText(), "58A/5");
  EXPECT_EQ(fields("dec"), box15);
  // Moves to the one-degree box in between, so that the 15' box checked for index 6 cannot be left
  // over from index 1.
  cb->setCurrentIndex(0);
  EXPECT_EQ(fields("dec"), QStringList({" 76.000000", " 77.000000", " 11.000000", " 12.000000"}));
  cb->setCurrentIndex(6);
  EXPECT_EQ(cb->currentText(), "C43E5");
  EXPECT_EQ(fields("dec"), box15);
  EXPECT_TRUE(host.texts("error").empty());

  // A second Find replaces the list rather than adding to it.
  need<QLineEdit>("Sec1")->setText("37");
  click("Butfindsheet");
  // One more second stays in the same sheets; adding to the list would give 14 entries.
  EXPECT_EQ(cb->count(), 7);
}

TEST_F(SheetLookup, FindOutsideTheIndexChangesNothing) {
  auto* cb = need<QComboBox>("CBImg");
  auto* edcode = need<QLineEdit>("EDCODE");
  click("Butfindsheet");  // the design rows: 76 E, 10 N
  ASSERT_TRUE(host.texts("error").empty());
  // The snapshot follows a Find that worked, so there is a filled list and code for the failing
  // one to disturb.
  const QString code = edcode->text();
  ASSERT_EQ(cb->count(), 7);
  const QString first = cb->itemText(0);
  const QStringList dec = fields("dec");

  need<QLineEdit>("deg1")->setText("50");  // far west of the index
  click("Butfindsheet");
  EXPECT_EQ(host.texts("error"), std::vector<std::string>{"Point outside the sheet index"});
  EXPECT_EQ(edcode->text(), code);
  EXPECT_EQ(cb->count(), 7);
  EXPECT_EQ(cb->itemText(0), first);
  EXPECT_EQ(fields("dec"), dec);
}

// A UTM position typed in row 1 is that point; the UTM position of the point is shown under Find.
TEST_F(SheetLookup, FindTakesAndShowsUtm) {
  auto* edcode = need<QLineEdit>("EDCODE");
  auto* utm = need<QLabel>("LblUtm");
  click("Butfindsheet");  // the design rows: 76 E, 10 N
  ASSERT_TRUE(host.texts("error").empty());
  // The test returns instead of skipping, because the empty label without UTM support is itself
  // checked.
  if (!utmBuiltIn()) {
    EXPECT_EQ(utm->text(), "");
    return;
  }
  EXPECT_EQ(utm->text(), "UTM 43N 609600.8 1105578.6");
  // 76.02 E, 11.78 N, all in the degree field or spread over the row's three fields.
  for (const QStringList& row : {QStringList{"43N 611131 1302429", "", ""}, QStringList{"43N", "611131", "1302429"}}) {
    // All three fields are set on each round, so the first form's empty strings also clear what
    // Find would otherwise add.
    need<QLineEdit>("deg1")->setText(row[0]);
    need<QLineEdit>("min1")->setText(row[1]);
    need<QLineEdit>("Sec1")->setText(row[2]);
    click("Butfindsheet");
    EXPECT_TRUE(host.texts("error").empty());
    // 11.78 lies in the lowest 2.5' row of the SW quadrant, 11.75 to 11.79166667, and 76.02 in its
    // first column, which makes part 3.
    EXPECT_EQ(edcode->text(), "58A/1/SW3");
    EXPECT_TRUE(utm->text().startsWith("UTM 43N 611131.0 1302429.0")) << utm->text().toStdString();
  }
  shot("main-coords-find-utm");
  // A band letter the northing contradicts is said, and nothing changes.
  need<QLineEdit>("deg1")->setText("43Q 611131 1302429");
  need<QLineEdit>("min1")->clear();
  need<QLineEdit>("Sec1")->clear();
  const QString before = utm->text();
  // Band Q covers 16 to 24 N, while this northing lies near 11.78 N.
  click("Butfindsheet");
  ASSERT_EQ(host.texts("error").size(), 1u);
  EXPECT_NE(host.texts("error")[0].find("is not a UTM position (band Q"), std::string::npos) << host.texts("error")[0];
  EXPECT_EQ(utm->text(), before);
}

}  // namespace
}  // namespace parvell::testing
