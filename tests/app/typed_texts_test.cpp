// Texts as users type and paste them into the windows: angles in every form the readers take,
// through the coordinate page's CONVERT and Find, and letters of code page 1252 through the GPS
// memo and its file.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "angle_texts.h"
#include "gui_harness.h"
#include "util/dms.h"
#include "util/numbers.h"
#include "util/text.h"

namespace parvell::testing {
namespace {

using Lines = std::vector<std::string>;

QString utf8(const char* text) { return QString::fromUtf8(text); }

// Types text key by key, as a keyboard with these letters would (QTest's own typing knows only
// the ASCII keys).
void typeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A row's text as it is pasted into a field: UTF-8 as such, any other text as the single-byte
// text it is.
QString pasted(const std::string& text) { return isUtf8(text) ? QString::fromStdString(text) : gui::textToQt(text); }

class TypedAngles : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    trigger("Calculator1");
    click("Button2");
  }
  void setRow(int r, const QString& deg, const QString& min = {}, const QString& sec = {}) const {
    need<QLineEdit>(QStringLiteral("deg%1").arg(r))->setText(deg);
    need<QLineEdit>(QStringLiteral("min%1").arg(r))->setText(min);
    need<QLineEdit>(QStringLiteral("Sec%1").arg(r))->setText(sec);
  }
  QString dec(int r) const { return need<QLineEdit>(QStringLiteral("dec%1").arg(r))->text(); }
};

// Every row of the one table, pasted into the degree field: CONVERT shows its value (what the
// file tools write for it, too), and Find refuses exactly the unreadable ones, naming the text.
TEST_F(TypedAngles, TheTableThroughConvertAndFind) {
  auto* edcode = need<QLineEdit>("EDCODE");
  for (const AngleText& row : angleTexts()) {
    const QString text = pasted(row.text);
    if (text.size() > 32) continue;  // the fields take 32 characters
    SCOPED_TRACE("'" + row.text + "'");
    host.clear();
    setRow(1, text);
    setRow(3, QString());
    click("convert");
    // An unreadable row is named and left without a value.
    if (row.readable) {
      EXPECT_EQ(dec(1).toStdString(), formatReal(12, 8, row.value));
      EXPECT_TRUE(host.texts("error").empty());
    } else {
      EXPECT_EQ(dec(1), QString());
      EXPECT_EQ(host.texts("error").size(), 1u);
    }

    // The row as the latitude of Find, at 77 E.
    host.clear();
    setRow(1, QStringLiteral("77"));
    setRow(3, text);
    edcode->setText(QStringLiteral("KEPT"));
    click("Butfindsheet");
    const Lines errors = host.texts("error");
    if (row.readable) {
      for (const std::string& e : errors) EXPECT_EQ(e.find("is not a"), std::string::npos) << e;
    } else {
      const std::string typed = trimBlanks(gui::textFromQt(text));
      // Letters of a latitude and a longitude in one text: named as a pair.
      EXPECT_EQ(errors, Lines{holdsTwoAngles(typed)
                                  ? "\"" + withControlsShown(typed) + "\" holds two angles: put each in its own row"
                                  : unreadableAngleMessage(typed, "latitude")});
      EXPECT_EQ(edcode->text(), "KEPT");  // nothing looked up
    }
  }
}

// CONVERT names what it cannot read, in one box, and leaves that row's decimal field empty: a
// decimal comma, and a latitude and longitude pasted into one field. A readable row converts as
// before, in the same press.
TEST_F(TypedAngles, ConvertNamesTheRowsItCannotRead) {
  struct Case {
    int row;
    QString deg;
    std::string box;
  };
  const std::vector<Case> cases = {
      {3, QStringLiteral("28,6139"), "Row 3: \"28,6139\" is not an angle"},
      {1,
       utf8("28\xC2\xB0"
            "36'50\"N 77\xC2\xB0"
            "12'32\"E"),
       "Row 1: \"28\xB0"
       "36'50\"N 77\xB0"
       "12'32\"E\" holds two angles: put each in its own row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    for (int r = 1; r <= 4; ++r) setRow(r, QStringLiteral("%1").arg(75 + r));
    setRow(c.row, c.deg);
    host.clear();
    click("convert");
    EXPECT_EQ(host.texts("error"), Lines{c.box});
    EXPECT_EQ(dec(c.row), QString());
    for (int r = 1; r <= 4; ++r) {
      if (r != c.row) {
        EXPECT_EQ(dec(r), QStringLiteral(" %1.00000000").arg(75 + r));
      }
    }
  }
  shot("main-coords-convert-unreadable");
  // The row mended: it converts, and nothing is said.
  setRow(1, utf8("28\xC2\xB0"
                 "36'50\"N"));
  host.clear();
  click("convert");
  EXPECT_TRUE(host.texts("error").empty());
  EXPECT_EQ(dec(1), QStringLiteral(" 28.61388889"));
  EXPECT_EQ(need<QLabel>("Diflbl")->text(), QStringLiteral("2903.2  x   60.0"));
}

// The forms of the examples field by field: a letter in any field signs the whole row,
// marks typed or pasted, and Find on a point given with primes.
TEST_F(TypedAngles, LettersAndMarksInTheFields) {
  struct Case {
    QString deg, min, sec;
    const char* dec;
  };
  const std::vector<Case> cases = {
      {"28.6139S", "", "", "-28.61390000"},
      {"12", "30S", "", "-12.50000000"},
      {"12S", "30", "", "-12.50000000"},
      {"12", "30", "S", "-12.50000000"},
      {utf8("28\xC2\xB0"
            "36'50\"S"),
       "", "", "-28.61388889"},
      {utf8("28\xC2\xBA"
            "36'50\"N"),
       "", "", " 28.61388889"},
      {utf8("28\xC2\xB0"), utf8("36\xE2\x80\xB2"), utf8("50\xE2\x80\xB3"), " 28.61388889"},
      {utf8("28\xC2\xB0"), utf8("36\xE2\x80\x99"), utf8("50\xE2\x80\x9DN"), " 28.61388889"},
      {"28 36 50 N", "", "", " 28.61388889"},
      {utf8("\xE2\x88\x92"
            "12"),
       "30", "", "-12.50000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.deg + '|' + c.min + '|' + c.sec).toStdString());
    setRow(1, QString());
    typeText(need<QLineEdit>("deg1"), c.deg);  // typed, key by key
    need<QLineEdit>("min1")->setText(c.min);
    need<QLineEdit>("Sec1")->setText(c.sec);
    click("convert");
    EXPECT_EQ(dec(1), QString::fromLatin1(c.dec));
  }
  shot("main-coords-typed-marks");

  // Pasted from a web page with primes: 28 36 50 N, 77 12 32 E lies in 53H/2 and H43X2.
  host.clear();
  setRow(1, utf8("77\xC2\xB0"
                 "12\xE2\x80\xB2"
                 "32\xE2\x80\xB3"
                 "E"));
  setRow(3, utf8("28\xC2\xB0"
                 "36\xE2\x80\xB2"
                 "50\xE2\x80\xB3N"));
  click("Butfindsheet");
  EXPECT_TRUE(host.texts("error").empty());
  auto* cb = need<QComboBox>("CBImg");
  ASSERT_EQ(cb->count(), 7);
  EXPECT_EQ(cb->itemText(0), "53H");
  EXPECT_EQ(cb->itemText(1), "53H/2");
  EXPECT_EQ(cb->itemText(6), "H43X2");

  // A decimal comma is no number: said, and nothing looked up.
  host.clear();
  setRow(3, QStringLiteral("28,6139"));
  need<QLineEdit>("EDCODE")->setText(QStringLiteral("KEPT"));
  click("Butfindsheet");
  EXPECT_EQ(host.texts("error"), Lines{"\"28,6139\" is not a latitude"});
  EXPECT_EQ(need<QLineEdit>("EDCODE")->text(), "KEPT");
  setRow(3, QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("50"));
  setRow(1, QStringLiteral("77"), QStringLiteral("l2"));
  host.clear();
  click("Butfindsheet");
  EXPECT_EQ(host.texts("error"), Lines{"\"77 l2\" is not a longitude"});
}

class TypedMemo : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    trigger("Gpstocsv1");
  }
  QPlainTextEdit* memo() const { return need<QPlainTextEdit>("Memgps"); }
};

// The memo's letters reach gps1.csv in code page 1252, as the files hold them, and come back.
TEST_F(TypedMemo, CodePage1252LettersSurviveTheFile) {
  memo()->clear();
  typeText(memo(), utf8("Caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x99"));
  ASSERT_EQ(memo()->toPlainText(), utf8("Caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x99"));
  click("butsavecsv");
  EXPECT_TRUE(host.texts("error").empty());
  EXPECT_EQ(drives.get("c/temp/gps1.csv"), "Caf\xE9 \x80\x92\r\n");

  memo()->setPlainText(QStringLiteral("other"));
  click("Butloadcsv");
  EXPECT_TRUE(host.texts("error").empty());
  EXPECT_EQ(memo()->toPlainText(), utf8("Caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x99"));
  shot("tools-gps-cp1252", scr2());
}

// A GPS record pasted with primes reads as the same place as one typed with plain marks.
TEST_F(TypedMemo, PrimesInARecordReadAsMarks) {
  memo()->setPlainText(
      utf8("SET-1, 28\xC2\xB0"
           "36\xE2\x80\xB2"
           "50\xE2\x80\xB3N, "
           "77\xC2\xB0"
           "12\xE2\x80\xB2"
           "32\xE2\x80\xB3"
           "E, Well,45,100\n"
           "SET-1, 28 36 50 N, 77 12 32 E, Pump,,"));
  click("butsavecsv");
  EXPECT_EQ(drives.get("c/temp/gps1.csv"),
            "SET-1, 28\xB0"
            "36'50\"N, 77\xB0"
            "12'32\"E, Well,45,100\r\n"
            "SET-1, 28 36 50 N, 77 12 32 E, Pump,,\r\n");
  click("Butsavexy");
  EXPECT_EQ(drives.get("c/temp/gpsdxy.txt"),
            "SET-1, 28.61388889, 77.20888889,  Well,45,100\r\n"
            "SET-1, 28.61388889, 77.20888889,  Pump,,\r\n");
}

}  // namespace
}  // namespace parvell::testing
