#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "gui_harness.h"

namespace parvell::testing {
namespace {

class SheetLookup : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    trigger("Calculator1");
    click("Button2");
  }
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
  EXPECT_EQ(need<QComboBox>("CBImg")->count(), 0);
  EXPECT_EQ(need("EDCODE")->parentWidget()->objectName(), "GroupBox1");
  need<QLineEdit>("Sec2")->setText("7");

  click("BUTCODE");
  // Rows: west, east, south, north.
  EXPECT_EQ(fields("dec"), QStringList({" 76.00000000", " 76.08333333", " 11.91666667", " 12.00000000"}));
  EXPECT_EQ(fields("deg"), QStringList({" 76", " 76", " 11", " 12"}));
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
  EXPECT_EQ(fields("dec"), QStringList({" 76.12500000", " 76.16666667", " 11.91666667", " 11.95833333"}));
  EXPECT_EQ(fields("min"), QStringList({"  7.5000", " 10.0000", " 55.0000", " 57.5000"}));
}

TEST_F(SheetLookup, RangeErrorKeepsTheFields) {
  click("BUTCODE");
  const QStringList before = fields("dec") + fields("deg") + fields("min");
  need<QLineEdit>("EDCODE")->setText("39A/1");
  click("BUTCODE");
  EXPECT_EQ(host.texts("error"), std::vector<std::string>{"Range check error"});
  EXPECT_EQ(fields("dec") + fields("deg") + fields("min"), before);
}

TEST_F(SheetLookup, ComboLooksUpKeyByKey) {
  auto* cb = need<QComboBox>("CBImg");
  const QStringList degBefore = fields("deg"), minBefore = fields("min");
  cb->clearEditText();
  host.clear();
  const QString zeros = "  0.000000";
  struct Step {
    const char* key;
    QStringList dec;
  };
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
  QTest::keyClicks(cb->lineEdit(), "39");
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
}

}  // namespace
}  // namespace parvell::testing
