/*
 * Drives the calculator page of the started program by mouse and key, and checks the text it shows
 * and the boxes and beeps it raises. The fixture opens the page and empties the host's event list,
 * so a test that compares that list sees what its own input caused. Input goes in as clicks on
 * buttons found by name or as keys sent to Edit1, and results are read back from the display
 * label. Calculator state carries over from one click sequence to the next within a test, so the
 * order of the steps matters.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <string>
#include <vector>

#include "gui_harness.h"

namespace parvell::testing {
namespace {

// The started program on the calculator page, reached by the menu.
class CalcPageTest : public GuiTest {
 protected:
  // The base SetUp has to come first, since the menu, the page and the host are used right after
  // it. The events are cleared last, so that nothing raised while opening the page counts in a
  // test.
  void SetUp() override {
    GuiTest::SetUp();
    trigger("Calculator1");
    ASSERT_EQ(page("TNBC"), QStringLiteral("____Calculator____"));
    display = need<QLabel>("CalcEdit");
    edit1 = need<QLineEdit>("Edit1");
    ASSERT_TRUE(display && edit1);
    host.clear();
  }

  // An ASSERT here leaves only this helper: with a wrong name the failure is recorded, the
  // remaining buttons are skipped and the calling test goes on.
  void click(const std::vector<const char*>& names) {
    for (const char* name : names) {
      auto* button = need<QPushButton>(QString::fromLatin1(name));
      ASSERT_NE(button, nullptr) << name;
      QTest::mouseClick(button, Qt::LeftButton);
    }
  }

  std::string shown() const { return display->text().toStdString(); }
  // Expected texts are joined with the system locale's separator, so they hold on a machine with a
  // decimal comma as well.
  static std::string sep() { return QLocale::system().decimalPoint().toStdString(); }

  // Looked up again for every test, as gtest makes a new fixture for each; the fixture does not
  // delete them.
  QLabel* display = nullptr;
  QLineEdit* edit1 = nullptr;
};

TEST_F(CalcPageTest, ButtonsDriveTheCalculator) {
  EXPECT_EQ(shown(), "0");
  // Operators apply from left to right without precedence: (2 + 3) * 4 = 20, not 14.
  click({"TwoButton", "PlusButton", "ThreeButton", "MultiplyButton", "FourButton", "EqualButton"});
  EXPECT_EQ(shown(), "20");
  click({"SpeedButton22"});
  EXPECT_EQ(shown(), "20");
  click({"ClearAllButton", "OneButton", "DivideButton", "ThreeButton", "EqualButton"});
  EXPECT_EQ(shown(), "0" + sep() + "333333333333333");
  // A digit typed after the root is appended to the result: 9 gives 3, then 5 makes 35.
  click({"ClearButton", "NineButton", "RootButton", "FiveButton"});
  EXPECT_EQ(shown(), "35");
  // Percent closes the pending sum and divides it by 100: (50 + 10) / 100 = 0.6.
  click({"ClearButton", "FiveButton", "ZeroButton", "PlusButton", "OneButton", "ZeroButton", "PercentButton"});
  EXPECT_EQ(shown(), "0" + sep() + "6");
  // The 8 from 5 + 3 plus the 2 typed after it make 10; the 20 shown earlier plays no part.
  click({"ClearButton", "FiveButton", "PlusButton", "ThreeButton", "EqualButton", "MemButton", "TwoButton",
         "MemPlusBtn"});
  EXPECT_EQ(shown(), "10");
  click({"ClearButton", "FourButton", "AdverseButton"});
  EXPECT_EQ(shown(), "0" + sep() + "25");
  // The second separator is refused, so the entry runs 1.5, then -1.5, and Back takes off the 5
  // but leaves the separator.
  click({"ClearButton", "OneButton", "CommaButton", "CommaButton", "FiveButton", "SignButton", "BackButton"});
  EXPECT_EQ(shown(), "-1" + sep());
  // The repeated minus does not subtract again: 7 - 2 = 5, where applying it twice would first
  // make 7 - 7 = 0.
  click({"MemClearBtn", "ClearButton", "SevenButton", "MinusButton", "MinusButton", "TwoButton", "EqualButton"});
  EXPECT_EQ(shown(), "5");
  EXPECT_EQ(host.events, (std::vector<ScriptedHost::Event>{{"beep", ""}})) << "the second separator beeps";
}

TEST_F(CalcPageTest, FaultsShowTheirBoxesAndThePageGoesOn) {
  click({"SevenButton", "DivideButton", "ZeroButton", "EqualButton"});
  EXPECT_EQ(shown(), "0");
  click({"ZeroButton", "DivideButton", "ZeroButton", "EqualButton"});
  EXPECT_EQ(shown(), "0");
  // After the failed key the next digit starts a new number.
  click({"ClearButton", "FourButton", "SignButton", "RootButton", "FiveButton"});
  EXPECT_EQ(shown(), "5");
  // Back never leaves a lone "-" that the next operator could not read.
  click({"ClearButton", "FiveButton", "SignButton", "BackButton", "PlusButton"});
  EXPECT_EQ(shown(), "0");
  // Compared as one list over the whole test, so an extra, missing or reordered box fails it.
  const std::vector<ScriptedHost::Event> expected = {
      {"information", "Division by Zero"},
      {"beep", ""},
      {"error", "Invalid floating point operation"},
      {"error", "Invalid floating point operation"},
  };
  EXPECT_EQ(host.events, expected);
}

TEST_F(CalcPageTest, KeyboardKeysReachTheCalculatorThroughEdit1) {
  // The keypad's plus applies the pending operation on every press; the on-screen one does not.
  QTest::keyClick(edit1, Qt::Key_5, Qt::KeypadModifier);
  QTest::keyClick(edit1, Qt::Key_Plus, Qt::KeypadModifier);
  QTest::keyClick(edit1, Qt::Key_Plus, Qt::KeypadModifier);
  // The second plus adds the shown 5 to the 5 already held.
  EXPECT_EQ(shown(), "10");
  click({"ClearButton", "FiveButton", "PlusButton", "PlusButton"});
  EXPECT_EQ(shown(), "5");

  // Main-keyboard digits, keypad operators, Enter as "=".
  click({"ClearButton"});
  QTest::keyClicks(edit1, QStringLiteral("12"));
  QTest::keyClick(edit1, Qt::Key_Asterisk, Qt::KeypadModifier);
  QTest::keyClick(edit1, Qt::Key_3, Qt::KeypadModifier);
  QTest::keyClick(edit1, Qt::Key_Return);
  EXPECT_EQ(shown(), "36");
  // No clear in between: the operator carries on from the result, 36 - 6 = 30, and then 30 / 4.8 =
  // 6.25.
  QTest::keyClick(edit1, Qt::Key_Minus, Qt::KeypadModifier);
  QTest::keyClick(edit1, Qt::Key_6);
  QTest::keyClick(edit1, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(shown(), "30");
  QTest::keyClick(edit1, Qt::Key_Slash, Qt::KeypadModifier);
  QTest::keyClick(edit1, Qt::Key_4);
  QTest::keyClick(edit1, Qt::Key_Period, Qt::KeypadModifier);
  QTest::keyClick(edit1, Qt::Key_8);
  QTest::keyClick(edit1, Qt::Key_Return);
  EXPECT_EQ(shown(), "6" + sep() + "25");

  // The main keyboard: point and comma are the separator, its plus, minus, asterisk and slash
  // the keyboard operators (applied on every press, as on the keypad), Backspace is Back, Escape
  // is C and Delete is CE. Letters do nothing and never reach the field. Each row starts from C;
  // a "." in the shown text stands for the locale's separator.
  struct Case {
    const char* typed;
    const char* shown;
  };
  // The literals are split after \x1b and \x7f because a hex escape takes in every hex digit that
  // follows, so "\x1b3" would be one character. In the rows that go on with 3 and Return, 3 rather
  // than 15 shows that Escape and Delete both drop the pending 12 +.
  const std::vector<Case> cases = {
      {"7.5", "7.5"},
      {"7,5", "7.5"},
      {"12+3\r", "15"},
      {"12-3*2\r", "18"},
      {"9/4\r", "2.25"},
      {"12+", "12"},
      {"12++", "24"},
      {"2*.5\r", "1"},
      {"123\b", "12"},
      {"12+5\x1b", "0"},
      {"12+5\x1b"
       "3\r",
       "3"},
      {"12+5\x7f", "0"},
      {"12+5\x7f"
       "3\r",
       "3"},
      {"7abcxE", "7"},
  };
  for (const auto& c : cases) {
    click({"ClearAllButton"});
    // The control characters stand for the editing keys; anything else, letters included, is sent
    // as typed.
    for (const char* k = c.typed; *k != 0; ++k) {
      switch (*k) {
        case '\b': QTest::keyClick(edit1, Qt::Key_Backspace); break;
        case '\x1b': QTest::keyClick(edit1, Qt::Key_Escape); break;
        case '\x7f': QTest::keyClick(edit1, Qt::Key_Delete); break;
        case '\r': QTest::keyClick(edit1, Qt::Key_Return); break;
        default: QTest::keyClick(edit1, *k);
      }
    }
    std::string expected = c.shown;
    if (const auto at = expected.find('.'); at != std::string::npos) expected.replace(at, 1, sep());
    EXPECT_EQ(shown(), expected) << c.typed;
  }
  click({"ClearAllButton"});
  QTest::keyClicks(edit1, QStringLiteral("abcxE"));
  // Checked apart from the display, as a letter could land in the field and leave the shown number
  // unchanged.
  EXPECT_EQ(edit1->text().indexOf(QRegularExpression(QStringLiteral("[a-zA-Z]"))), -1) << edit1->text().toStdString();
  EXPECT_EQ(shown(), "0");
  EXPECT_TRUE(host.events.empty());
}

TEST_F(CalcPageTest, MainWindowHooksResetTheCalculator) {
  gui::AppContext& ctx = program->context();
  ASSERT_TRUE(ctx.mainCreate);
  ASSERT_TRUE(ctx.mainClose);
  // Leaves 5 in memory and 5 + pending with 3 on the display, so each hook has something to reset.
  click({"FiveButton", "MemPlusBtn", "PlusButton", "ThreeButton"});
  ctx.mainClose();  // accumulator 0, pending "Num"
  click({"EqualButton"});
  // With the sum still pending this would be 8.
  EXPECT_EQ(shown(), "3");
  ctx.mainCreate();  // memory 0, nothing entered
  click({"PlusButton"});
  EXPECT_EQ(host.events, (std::vector<ScriptedHost::Event>{{"beep", ""}}));
  click({"MemPlusBtn"});
  // A memory still holding 5 would give 8.
  EXPECT_EQ(shown(), "3") << "memory was cleared, so M+ shows the display plus 0";
}

TEST_F(CalcPageTest, KeypadLayout) {
  const auto buttons = need("Panel2")->findChildren<QPushButton*>();
  EXPECT_EQ(buttons.size(), 27);
  struct Expect {
    const char* name;
    const char* caption;
    QRect geometry;
  };
  for (const auto& e :
       {Expect{"ClearAllButton", "C", {22, 8, 71, 25}}, Expect{"MemClearBtn", "MC", {23, 48, 33, 25}},
        Expect{"MinusButton", "--", {180, 112, 33, 25}}, Expect{"CommaButton", ",", {140, 144, 33, 25}},
        Expect{"EqualButton", "=", {220, 144, 33, 25}}, Expect{"SpeedButton22", "MS", {23, 112, 33, 25}}}) {
    auto* b = need<QPushButton>(QString::fromLatin1(e.name));
    ASSERT_NE(b, nullptr) << e.name;
    EXPECT_EQ(b->text(), QString::fromLatin1(e.caption)) << e.name;
    EXPECT_EQ(b->geometry(), e.geometry) << e.name;
    // A button that took the focus on a click would draw later key presses away from Edit1.
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << e.name;
  }
  EXPECT_EQ(display->geometry(), QRect(16, 4, 241, 24));
  EXPECT_EQ(edit1->text(), QStringLiteral("0"));
  EXPECT_EQ(scr()->focusWidget(), edit1) << "the keyboard goes to Edit1";
  shot("main-calculator");
}

}  // namespace
}  // namespace parvell::testing
