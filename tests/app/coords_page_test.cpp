/*
 * Fills or keeps the degree and minute fields, clicks convert, then reads the decimal fields and
 * the clipboard. Copying comes after converting because the copy buttons take their text from the
 * decimal fields, without the padding. The second test sets the fields directly and does not open
 * the page first.
 */
#include <QLabel>
#include <QLineEdit>

#include "gui_harness.h"

namespace parvell::testing {
namespace {

using CoordsPage = GuiTest;

// A null widget or one of another kind gives an empty string, the same as an empty field.
QString textOf(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  return {};
}

TEST_F(CoordsPage, DesignTextsConvertAndCopy) {
  trigger("Calculator1");
  click("Button2");
  const std::vector<std::pair<const char*, const char*>> design = {
      {"deg1", "76"}, {"deg2", "77"}, {"deg3", "10"}, {"deg4", "11"}, {"min1", ""}, {"Sec4", ""}, {"Diflbl", "..."}};
  for (const auto& [name, text] : design) EXPECT_EQ(textOf(need(QString::fromLatin1(name))), text) << name;
  EXPECT_EQ(need<QLineEdit>("deg1")->maxLength(), 32);

  click("convert");
  EXPECT_EQ(need<QLineEdit>("dec1")->text(), " 76.00000000");
  EXPECT_EQ(need<QLineEdit>("dec2")->text(), " 77.00000000");
  EXPECT_EQ(need<QLineEdit>("dec3")->text(), " 10.00000000");
  EXPECT_EQ(need<QLineEdit>("dec4")->text(), " 11.00000000");
  EXPECT_EQ(need<QLabel>("Diflbl")->text(), "  60.0  x   60.0");
  EXPECT_EQ(need<QLabel>("Diflbl")->text().size(), 16);
  EXPECT_EQ(need<QLineEdit>("deg1")->text(), "76");  // the input fields stay as typed
  shot("main-coords-converted");

  click("copy1");
  EXPECT_EQ(host.clipboard, "76.00000000");
  click("copy4");
  EXPECT_EQ(host.clipboard, "11.00000000");
}

TEST_F(CoordsPage, NegativeDegreesAndEmptyCopy) {
  need<QLineEdit>("deg1")->setText("-76");
  need<QLineEdit>("min1")->setText("30");
  need<QLineEdit>("deg2")->setText("");
  click("convert");
  // The sign applies to degrees and minutes together: -(76 + 30/60) = -76.5, not -76 + 0.5 =
  // -75.5.
  EXPECT_EQ(need<QLineEdit>("dec1")->text(), "-76.50000000");
  EXPECT_EQ(need<QLineEdit>("dec2")->text(), "  0.00000000");
  need<QLineEdit>("dec3")->clear();
  // Old text proves that copying an empty field overwrites the clipboard.
  host.clipboard = "stale";
  click("copy3");
  EXPECT_EQ(host.clipboard, "");
}

}  // namespace
}  // namespace parvell::testing
