#pragma once
// The desk calculator: one display text, an 80-bit accumulator, a memory register and one
// pending operation, evaluated strictly from left to right (2 + 3 * 4 = gives 20). The display
// is the only operand register: a key that needs the entered number reads the display anew,
// and every result is written back into it. Buttons and keyboard keys are bound to these
// operations by the page code.
//
// Failures: a division by zero is caught (a "Division by Zero" box, a beep, accumulator 0).
// Every other fault (0 / 0, the root of a negative number, an overflow, a display that is not a
// number) ends the key with a RunError, and the key leaves the calculator as it found it, so the
// user can correct the display and go on; only the next digit or separator then starts a new
// number rather than extending the one that failed.

#include <string>
#include <string_view>

#include "platform/host.h"

namespace parvell {

// How the next digit treats the display.
enum class EntryState {
  Append = 0,      // appended, except that it replaces a lone "0"
  Replace = 1,     // replaces the display (a result is shown)
  AfterPoint = 2,  // appended after an accepted separator
};

// The operations a key can leave pending. The keypad names them after its controls
// ("PlusButton" -> "Plus", see calc_keys.h); the names are the enumerators' own.
enum class CalcOp {
  Num,  // after clearing: adds the entered number to the accumulator
  Plus,
  Minus,
  Multiply,
  Divide,
  Equal,    // takes the entered number
  Root,     // square root of the entered number
  Adverse,  // 1 / the entered number
  Percent,  // leaves the accumulator as it is
};

// The operation's name: "Num", "Plus", ... "Percent".
std::string_view calcOpName(CalcOp op);
// The operation of that name, letter case as in calcOpName; throws std::invalid_argument for any
// other text, so a control whose name gives no operation is found at once rather than doing
// nothing.
CalcOp calcOpNamed(std::string_view name);

struct CalcState {
  long double accumulator = 0;
  long double memory = 0;
  // The operation the next operator key applies.
  CalcOp pendingOp = CalcOp::Num;
  EntryState entryState = EntryState::Append;
  // Set by clearing; while set, operator and percent keys only beep and function keys compute
  // nothing.
  bool nothingEntered = true;
  std::string display = "0";
  // Set when a key failed with a message: the display still shows what it could not use, and
  // the next digit or separator starts a new number instead of extending it.
  bool failedKey = false;
};

class Calculator {
 public:
  // separator: the locale's decimal separator, used to read and write the display and entered
  // by the separator key.
  explicit Calculator(Host& host, char separator = '.') : host_(host), separator_(separator) {}

  const CalcState& state() const { return s_; }
  const std::string& display() const { return s_.display; }
  char separator() const { return separator_; }
  void setSeparator(char separator) { separator_ = separator; }

  // Puts t (a digit or a separator) into the display as EntryState says; clears NothingEntered.
  void enterDigit(std::string_view t);
  // Applies PendingOp to the accumulator and the displayed number, then shows the accumulator.
  void applyPendingOp();

  // The keys. A key that throws leaves the state as it was before the key.
  void digitKey(std::string_view digit);
  // Enters the locale's separator; beeps if the display already holds one. Right after an
  // operator (a result shown) or a failed key it starts a new number "0.".
  void separatorKey();
  // The on-screen operator buttons: apply the pending operation only when a number has been
  // entered since the last operator, so pressing two operators in a row just changes PendingOp.
  void operatorKey(CalcOp op);
  // The keyboard's operator keys: apply the pending operation on every press (2 + + shows 4).
  void keyboardOperatorKey(CalcOp op);
  // Root or Adverse: computes on the displayed number, drops any pending two-operand operation
  // and continues as after "=".
  void functionKey(CalcOp op);
  void percentKey();
  void clearEntry();
  void clearAll();
  void back();
  void sign();
  void memoryStore();  // the key captioned "MR": Memory := Accumulator, display unchanged
  void memoryClear();
  void memoryAdd();

  // The main window's creation: start values of everything but the accumulator.
  void mainWindowCreated();
  // The main window's closing.
  void mainWindowClosed();

 private:
  long double x() const;  // the display read as a number
  void show(long double value);
  template <typename Steps>
  void asKey(Steps&& steps);

  Host& host_;
  char separator_;
  CalcState s_;
};

}  // namespace parvell
