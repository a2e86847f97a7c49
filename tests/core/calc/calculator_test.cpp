#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/calc_keys.h"
#include "calc/calculator.h"
#include "calc/strip_name.h"
#include "platform/errors.h"
#include "scripted_host.h"

namespace parvell {
namespace {

// Presses keys given as words: on-screen buttons by caption ("7", "+", "*", "/", "-", "=",
// "sqrt", "1/x", "%", "sep", "C", "CE", "Back", "+/-", "MR", "MC", "M+", "MS") and keyboard keys
// by "k" + key ("k5" keypad digit, "m5" main-keyboard digit, "k+", "k-", "k*", "k/", "k.",
// "kEnter", "kBack", "kEsc", "kDel") and main-keyboard characters by "m" + character ("m+",
// "m-", "m*", "m/", "m.", "m,"). "locale," and "locale." change the locale's separator
// between keys. A key that fails is recorded as "error: message" among the host's events, as the
// window shows it, and the next key goes on.
class KeyPresser {
 public:
  explicit KeyPresser(char separator = '.') : calc(host, separator) {}

  void press(const std::string& keys) {
    static const std::map<std::string, std::string> buttons = {
        {"0", "ZeroButton"},      {"1", "OneButton"},     {"2", "TwoButton"},      {"3", "ThreeButton"},
        {"4", "FourButton"},      {"5", "FiveButton"},    {"6", "SixButton"},      {"7", "SevenButton"},
        {"8", "EightButton"},     {"9", "NineButton"},    {"+", "PlusButton"},     {"-", "MinusButton"},
        {"*", "MultiplyButton"},  {"/", "DivideButton"},  {"=", "EqualButton"},    {"sqrt", "RootButton"},
        {"1/x", "AdverseButton"}, {"%", "PercentButton"}, {"sep", "CommaButton"},  {"C", "ClearAllButton"},
        {"CE", "ClearButton"},    {"Back", "BackButton"}, {"+/-", "SignButton"},   {"MR", "MemButton"},
        {"MC", "MemClearBtn"},    {"M+", "MemPlusBtn"},   {"MS", "SpeedButton22"},
    };
    static const std::map<std::string, int> codes = {
        {"k+", vk::Add},        {"k-", vk::Subtract}, {"k*", vk::Multiply}, {"k/", vk::Divide},   {"k.", vk::Decimal},
        {"kEnter", vk::Return}, {"kBack", vk::Back},  {"kEsc", vk::Escape}, {"kDel", vk::Delete},
    };
    static const std::map<std::string, char> mainChars = {
        {"m+", '+'}, {"m-", '-'}, {"m*", '*'}, {"m/", '/'}, {"m.", '.'}, {"m,", ','},
    };
    std::istringstream words(keys);
    std::string key;
    while (words >> key) {
      try {
        if (auto b = buttons.find(key); b != buttons.end()) {
          clickCalcButton(calc, calcButton(b->second));
        } else if (auto c = codes.find(key); c != codes.end()) {
          EXPECT_TRUE(calcKeyDown(calc, c->second));
        } else if (auto m = mainChars.find(key); m != mainChars.end()) {
          EXPECT_TRUE(calcKeyChar(calc, m->second));
        } else if (key.size() == 7 && key.compare(0, 6, "locale") == 0) {
          calc.setSeparator(key[6]);
        } else if (key.size() == 2 && key[0] == 'k') {
          EXPECT_TRUE(calcKeyDown(calc, vk::Numpad0 + (key[1] - '0')));
        } else if (key.size() == 2 && key[0] == 'm') {
          EXPECT_TRUE(calcKeyDown(calc, vk::Digit0 + (key[1] - '0')));
        } else {
          ADD_FAILURE() << "unknown key " << key;
        }
      } catch (const RunError& e) {
        host.events.push_back({"error", e.what()});
      }
    }
  }

  // The host's events in short form: "beep", "information: text", "error: text".
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const auto& e : host.events) out.push_back(e.text.empty() ? e.kind : e.kind + ": " + e.text);
    return out;
  }

  ScriptedHost host;
  Calculator calc;
};

struct SequenceCase {
  std::string keys;
  std::string display;
  std::string pendingOp;            // empty: not checked
  std::vector<std::string> events;  // what the host was asked to show, in order
  char separator = '.';
};

const char* const kBeep = "beep";
const char* const kDivZero = "information: Division by Zero";
const char* const kInvalidOp = "error: Invalid floating point operation";

TEST(Calculator, KeySequences) {
  const std::vector<SequenceCase> cases = {
      // Strictly left to right, one pending operation.
      {"2", "2", "Num", {}},
      {"2 +", "2", "Plus", {}},
      {"2 + 3", "3", "Plus", {}},
      {"2 + 3 =", "5", "Equal", {}},
      {"2 + 3 = 4 *", "4", "Multiply", {}},
      {"2 + 3 = 4 * 2 =", "8", "Equal", {}},
      {"2 + 3 * 4 =", "20", "Equal", {}},
      {"1 0 - 4 =", "6", "Equal", {}},
      {"1 2 3 4 5 6 7 8 9 0", "1234567890", "Num", {}},
      {"0 0 7", "7", "Num", {}},
      // Division: by zero is caught, 0 / 0 is not.
      {"7 / 0 =", "0", "Equal", {kDivZero, kBeep}},
      {"7 / 0 = + 2 =", "2", "Equal", {kDivZero, kBeep}},
      {"0 / 0 =", "0", "Divide", {kInvalidOp}},
      {"1 / 3 =", "0.333333333333333", "Equal", {}},
      {"1 / 3 = * 3 =", "1", "Equal", {}},
      // Where fixed notation ends.
      {"1 0 0 0 0 0 * 1 0 0 0 0 0 * 1 0 0 0 0 0 =", "1E15", "Equal", {}},
      {"1 0 0 0 0 0 * 1 0 0 0 0 0 * 1 0 0 0 0 =", "100000000000000", "Equal", {}},
      {"1 / 1 0 0 0 0 0 =", "1E-5", "Equal", {}},
      {"1 / 1 0 0 0 0 =", "0.0001", "Equal", {}},
      // Function keys drop the pending operation and go on as after "=".
      {"9 sqrt", "3", "Equal", {}},
      {"9 sqrt 5", "35", "Equal", {}},
      {"5 + 9 sqrt", "3", "Equal", {}},
      {"5 + 9 sqrt + 1 =", "4", "Equal", {}},
      {"2 sqrt", "1.4142135623731", "Equal", {}},
      {"4 1/x", "0.25", "Equal", {}},
      {"0 1/x", "0", "Equal", {kDivZero, kBeep}},
      {"4 +/- sqrt", "-4", "Num", {kInvalidOp}},
      // Nothing entered since clearing: operators and percent only beep, functions compute
      // nothing.
      {"+", "0", "Num", {kBeep}},
      {"%", "0", "Num", {kBeep}},
      {"sqrt", "0", "Equal", {}},
      {"sqrt +", "0", "Equal", {kBeep}},
      {"5 + CE +", "0", "Num", {kBeep}},
      // Percent applies the pending operation, then divides by 100; the next operator shows the
      // accumulator again and ignores what was typed after "%".
      {"5 0 + 1 0 %", "0.6", "Percent", {}},
      {"5 0 + 1 0 % 7 +", "0.6", "Plus", {}},
      {"5 0 + 1 0 % 7 + 1 =", "1.6", "Equal", {}},
      // Two on-screen operators in a row only change the pending operation; the keyboard's keys
      // apply it on every press.
      {"5 + +", "5", "Plus", {}},
      {"5 + * 3 =", "15", "Equal", {}},
      {"k5 k+ k+", "10", "Plus", {}},
      {"k5 k+ k+ k+", "20", "Plus", {}},
      {"2 + 3 kEnter", "5", "Equal", {}},
      {"m2 k* m3 kEnter", "6", "Equal", {}},
      {"k8 k/ k2 kEnter", "4", "Equal", {}},
      {"k8 k- k2 kEnter", "6", "Equal", {}},
      {"k+", "0", "Num", {kBeep}},
      // Back and sign work on the display text.
      {"5 Back", "0", "Num", {kBeep}},
      {"Back", "0", "Num", {kBeep}},
      {"1 2 Back", "1", "Num", {}},
      // Back never leaves a lone "-", which no later key could read.
      {"5 +/- Back", "0", "Num", {}},
      {"5 +/- Back +", "0", "Plus", {}},
      {"5 +/- Back k+", "0", "Plus", {}},
      {"5 +/- Back 7", "7", "Num", {}},
      {"+/- Back", "0", "Num", {kBeep}},
      {"1 2 +/- Back", "-1", "Num", {}},
      // Back takes an exponent off whole, so the display is always a number the next key reads.
      {"1 sep 5 / 1 0 0 0 0 0 = +/- Back Back Back Back Back Back", "0", "Equal", {kBeep, kBeep}},
      {"1 / 1 0 0 0 0 0 = Back", "1", "Equal", {}},
      {"1 / 1 0 0 0 0 0 = Back sqrt", "1", "Equal", {}},
      {"1 / 1 0 0 0 0 0 = Back M+", "1", "Equal", {}},
      {"1 0 0 0 0 0 0 0 0 0 0 * 1 0 0 0 0 0 0 0 0 0 0 = Back", "1", "Equal", {}},
      {"1 sep 5 * 1 0 0 0 0 0 0 0 0 0 0 * 1 0 0 0 0 0 0 0 0 0 0 = Back", "1.5", "Equal", {}},
      {"1 sep 5 * 1 0 0 0 0 0 0 0 0 0 0 * 1 0 0 0 0 0 0 0 0 0 0 = kBack", "1.5", "Equal", {}},
      {"1 sep 5 / 1 0 0 0 0 0 = +/- Back", "-1.5", "Equal", {}},
      {"locale, 1 sep 5 / 1 0 0 0 0 0 = Back", "1,5", "Equal", {}},
      {"+/-", "-0", "Num", {kBeep}},
      {"5 +/-", "-5", "Num", {}},
      {"5 +/- +/-", "5", "Num", {}},
      {"5 +/- + 2 =", "-3", "Equal", {}},
      {"1 sep 5 / 1 0 0 0 0 0 =", "1.5E-5", "Equal", {}},
      // Sign negates the number shown whatever its form, an exponent's minus is not its sign.
      {"1 sep 5 / 1 0 0 0 0 0 = +/-", "-1.5E-5", "Equal", {}},
      {"1 sep 5 / 1 0 0 0 0 0 = +/- +/-", "1.5E-5", "Equal", {}},
      {"1 sep 5 / 1 0 0 0 0 0 = +/- k* k2 kEnter", "-3E-5", "Equal", {}},
      {"1 sep 5 +/- / 1 0 0 0 0 0 = +/-", "1.5E-5", "Equal", {}},
      // Separator: once per number, and after an operator it continues the result shown.
      {"1 sep 5", "1.5", "Num", {}},
      {"1 sep sep", "1.", "Num", {kBeep}},
      {"sep 5", "0.5", "Num", {}},
      // Right after an operator the separator starts a new number "0.".
      {"1 2 + sep", "0.", "Plus", {}},
      {"1 2 + sep 5", "0.5", "Plus", {}},
      {"1 2 + sep 5 =", "12.5", "Equal", {}},
      {"2 * sep 5 =", "1", "Equal", {}},
      {"1 2 k+ k. k5 kEnter", "12.5", "Equal", {}},
      {"1 / 3 = sep", "0.", "Equal", {}},
      {"1 / 3 = sep 5 +", "0.5", "Plus", {}},
      {"5 0 + 1 0 % sep 5", "0.5", "Percent", {}},
      {"2 M+ sep 5", "0.5", "Num", {}},
      {"1 2 + sep sep", "0.", "Plus", {kBeep}},
      {"9 sqrt sep 5", "3.5", "Equal", {}},  // after a function key digits extend the result too
      // After a key that failed with a message the next digit or separator starts a new number;
      // the operation pending before the failure still applies to it.
      {"4 +/- sqrt 5", "5", "Num", {kInvalidOp}},
      {"4 +/- sqrt 5 sqrt", "2.23606797749979", "Equal", {kInvalidOp}},
      {"4 +/- sqrt sep 5", "0.5", "Num", {kInvalidOp}},
      {"2 + 4 +/- sqrt 5 =", "7", "Equal", {kInvalidOp}},
      {"0 / 0 = 7 =", "0", "Equal", {kInvalidOp}},
      {"4 4 +/- sqrt Back 5", "-45", "Num", {kInvalidOp}},  // a corrected display is extended
      {"4 +/- sqrt +/- 5", "45", "Num", {kInvalidOp}},
      {"4 +/- sqrt 5 6", "56", "Num", {kInvalidOp}},
      // Memory: "MR" stores the accumulator without touching the display.
      {"5 + 3 = MR", "8", "Equal", {}},
      {"5 + 3 = MR 2 M+", "10", "Equal", {}},
      {"5 + 3 = MR 2 M+ 1 M+", "11", "Equal", {}},
      {"5 + 3 = MR CE M+", "8", "Num", {}},
      {"5 + 3 = MR C M+", "0", "Num", {}},
      {"4 M+ MC 1 M+", "1", "Num", {}},
      {"MC +", "0", "Plus", {}},
      {"MR +", "0", "Plus", {}},
      {"M+ +", "0", "Plus", {}},
      {"7 MS", "7", "Num", {}},
      // The decimal separator of the locale, from both separator keys.
      {"1 sep 5 + 1 =", "2,5", "Equal", {}, ','},
      {"k1 k. k5 k+ k1 kEnter", "2,5", "Equal", {}, ','},
      {"1 k. k.", "1,", "Num", {kBeep}, ','},
      {"1 k. sep", "1,", "Num", {kBeep}, ','},
      {"1 sep k.", "1.", "Num", {kBeep}, '.'},
      {"1 / 3 =", "0,333333333333333", "Equal", {}, ','},
      {"1 sep 5 / 1 0 0 0 0 0 0 =", "1,5E-6", "Equal", {}, ','},
      {"1 2 + sep 5 =", "12,5", "Equal", {}, ','},
      // The main keyboard: point and comma are the separator, its operator characters the
      // keyboard operator keys, Backspace Back, Escape C and Delete CE.
      {"m7 m. m5", "7.5", "Num", {}},
      {"m7 m, m5", "7.5", "Num", {}},
      {"m7 m, m5", "7,5", "Num", {}, ','},
      {"m7 m. m.", "7.", "Num", {kBeep}},
      {"m2 m+ m3 kEnter", "5", "Equal", {}},
      {"m2 m+ m+", "4", "Plus", {}},
      {"m9 m- m4 kEnter", "5", "Equal", {}},
      {"m6 m* m7 kEnter", "42", "Equal", {}},
      {"m8 m/ m2 kEnter", "4", "Equal", {}},
      {"m8 m/ m0 kEnter", "0", "Equal", {kDivZero, kBeep}},
      {"m+", "0", "Num", {kBeep}},
      {"m1 m2 kBack", "1", "Num", {}},
      {"m1 kBack", "0", "Num", {kBeep}},
      {"m1 m2 m+ m3 kEsc", "0", "Num", {}},
      {"m1 m2 m+ m3 kDel", "0", "Num", {}},
      {"m2 M+ m3 kDel m1 M+", "3", "Num", {}},  // CE keeps the memory
      {"m2 M+ m3 kEsc m1 M+", "1", "Num", {}},  // C clears it
  };
  for (const auto& c : cases) {
    KeyPresser p(c.separator);
    p.press(c.keys);
    EXPECT_EQ(p.calc.display(), c.display) << c.keys;
    if (!c.pendingOp.empty()) {
      EXPECT_EQ(calcOpName(p.calc.state().pendingOp), c.pendingOp) << c.keys;
    }
    EXPECT_EQ(p.events(), c.events) << c.keys;
  }
}

TEST(Calculator, MemoryAndAccumulatorValues) {
  KeyPresser p;
  p.press("5 + 3 = MR 2 M+");
  EXPECT_EQ(p.calc.state().memory, 10.0L);
  EXPECT_EQ(p.calc.state().accumulator, 8.0L);
  EXPECT_EQ(p.calc.state().entryState, EntryState::Replace);
  p.press("CE");
  EXPECT_EQ(p.calc.state().memory, 10.0L) << "clear entry keeps the memory";
  p.press("C");
  EXPECT_EQ(p.calc.state().memory, 0.0L);
  EXPECT_TRUE(p.calc.state().nothingEntered);
}

TEST(Calculator, TheAccumulatorKeepsMoreThanTheDisplayShows) {
  // The display shows 15 digits but the accumulator keeps the full extended value, so a result
  // carried on by an operator is exact where the same digits typed in again are not.
  KeyPresser carried;
  carried.press("1 / 3 * 3 =");
  EXPECT_EQ(carried.calc.display(), "1");
  KeyPresser retyped;
  retyped.press("0 sep 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 * 3 =");
  EXPECT_EQ(retyped.calc.display(), "0.999999999999999");
  KeyPresser stored;
  stored.press("1 / 3 = MR");
  EXPECT_EQ(stored.calc.state().memory, 1.0L / 3.0L);
}

// The keys that type a number of that many nines.
std::string nines(std::size_t count) {
  std::string keys;
  for (std::size_t i = 0; i < count; ++i) keys += "9 ";
  return keys;
}

TEST(Calculator, AFailedKeyLeavesTheStateAsBefore) {
  struct FailCase {
    std::string setup;
    std::string key;
    std::string message;
  };
  // 4932 nines are just below the largest extended value; twice that overflows.
  const std::string big = nines(4932);
  const std::string half = nines(2500);
  const std::vector<FailCase> cases = {
      {"0 / 0", "=", "Invalid floating point operation"},
      {"0 / 0", "k+", "Invalid floating point operation"},
      {"0 / 0", "%", "Invalid floating point operation"},
      {"4 +/-", "sqrt", "Invalid floating point operation"},
      // A display written with another separator than the locale's.
      {"1 sep 5 locale,", "+", "'1.5' is not a valid floating point value"},
      {"1 sep 5 locale,", "kEnter", "'1.5' is not a valid floating point value"},
      {"1 sep 5 locale,", "1/x", "'1.5' is not a valid floating point value"},
      {"1 sep 5 locale,", "M+", "'1.5' is not a valid floating point value"},
      {half + "* " + half, "=", "Floating point overflow"},
      {big + "+ " + big, "k+", "Floating point overflow"},
      {big + "+/- - " + big, "=", "Floating point overflow"},
      {big + "M+ " + big, "M+", "Floating point overflow"},
  };
  for (const auto& c : cases) {
    KeyPresser p;
    p.press(c.setup);
    ASSERT_TRUE(p.host.events.empty()) << c.setup.substr(0, 40);
    const CalcState before = p.calc.state();
    p.press(c.key);
    const std::string where = c.setup.substr(0, 20) + " | " + c.key;
    EXPECT_EQ(p.host.texts("error"), std::vector<std::string>{c.message}) << where;
    const CalcState& after = p.calc.state();
    EXPECT_EQ(after.display, before.display) << where;
    EXPECT_EQ(after.accumulator, before.accumulator) << where;
    EXPECT_EQ(after.memory, before.memory) << where;
    EXPECT_EQ(after.pendingOp, before.pendingOp) << where;
    EXPECT_EQ(after.entryState, before.entryState) << where;
    EXPECT_EQ(after.nothingEntered, before.nothingEntered) << where;
  }
}

TEST(Calculator, MainWindowLifecycle) {
  KeyPresser p;
  p.press("5 + 3 = MR 7 *");
  p.calc.mainWindowClosed();
  EXPECT_EQ(p.calc.state().accumulator, 0.0L);
  EXPECT_EQ(calcOpName(p.calc.state().pendingOp), "Num");
  EXPECT_EQ(p.calc.state().entryState, EntryState::Append);
  EXPECT_EQ(p.calc.state().memory, 8.0L) << "closing keeps the memory";
  EXPECT_EQ(p.calc.display(), "7");

  p.calc.mainWindowCreated();
  EXPECT_EQ(p.calc.state().memory, 0.0L);
  EXPECT_TRUE(p.calc.state().nothingEntered);
  p.press("+");
  EXPECT_EQ(p.events(), std::vector<std::string>{kBeep});
}

TEST(CalcKeys, KeyboardCodesWithoutAFunctionDoNothing) {
  KeyPresser p;
  p.press("1 2");
  // The main keyboard's punctuation arrives as characters (calcKeyChar), not by these codes.
  for (int code : {9, 65, 90, 187, 189, 190, 191, 188, 108, 112, 0, -1, 1000}) {
    EXPECT_FALSE(calcKeyDown(p.calc, code)) << code;
  }
  for (char c : {'a', 'Z', 'e', 'E', ' ', '=', '%', '\t', '\r', '\0'}) EXPECT_FALSE(calcKeyChar(p.calc, c)) << int(c);
  EXPECT_EQ(p.calc.display(), "12");
  EXPECT_TRUE(p.host.events.empty());
}

TEST(CalcKeys, KeyPressFilterLetsOnlyDigitsSeparatorsAndEditingKeysThrough) {
  std::string accepted;
  for (int c = 0; c < 256; ++c) {
    if (calcKeyPressAccepted(static_cast<char>(c))) accepted += static_cast<char>(c);
  }
  EXPECT_EQ(accepted, std::string("\b\t\r,.0123456789"));
}

TEST(CalcKeys, ButtonNamesGiveTheOperationNames) {
  std::vector<std::string> names;
  for (const auto& b : kCalcButtons) {
    if (b.kind == CalcKeyKind::Operator || b.kind == CalcKeyKind::Function) {
      names.push_back(stripName("Button", b.name));
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Divide", "Root", "Multiply", "Minus", "Adverse", "Plus", "Equal"}));
  EXPECT_THROW(calcButton("NoSuchButton"), std::out_of_range);
}

TEST(Calculator, OperationNamesReadBackAndNothingElseIsAnOperation) {
  for (const char* name : {"Num", "Plus", "Minus", "Multiply", "Divide", "Equal", "Root", "Adverse", "Percent"}) {
    EXPECT_EQ(calcOpName(calcOpNamed(name)), name);
  }
  // The names are the controls' spelling: a different case or an unknown name is no operation,
  // rather than an operator key that silently does nothing.
  for (const char* name : {"plus", "PLUS", "", "Num ", "Sqrt", "Comma", "Percentage"}) {
    EXPECT_THROW(calcOpNamed(name), std::invalid_argument) << name;
  }
}

}  // namespace
}  // namespace parvell
