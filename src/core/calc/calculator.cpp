#include "calc/calculator.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "calc/calc_number.h"
#include "platform/errors.h"

namespace parvell {
namespace {

// The arithmetic is checked by hand rather than by trapping the floating-point unit, so the
// same faults are raised on every platform and compiler. Underflow and lost precision are not
// faults: they give the nearest representable value.
long double checked(long double result) {
  if (std::isnan(result)) throwFault(Fault::InvalidFloat);
  if (std::isinf(result)) throwFault(Fault::FloatOverflow);
  return result;
}

constexpr std::array<std::string_view, 9> kCalcOpNames = {"Num",   "Plus", "Minus",   "Multiply", "Divide",
                                                          "Equal", "Root", "Adverse", "Percent"};

}  // namespace

std::string_view calcOpName(CalcOp op) { return kCalcOpNames.at(static_cast<std::size_t>(op)); }

CalcOp calcOpNamed(std::string_view name) {
  for (std::size_t i = 0; i < kCalcOpNames.size(); ++i) {
    if (kCalcOpNames[i] == name) return static_cast<CalcOp>(i);
  }
  throw std::invalid_argument("no calculator operation " + std::string(name));
}

template <typename Steps>
void Calculator::asKey(Steps&& steps) {
  const CalcState before = s_;
  try {
    steps();
    s_.failedKey = false;
  } catch (...) {
    s_ = before;
    s_.failedKey = true;
    throw;
  }
}

long double Calculator::x() const { return readCalcNumber(s_.display, separator_); }

void Calculator::show(long double value) { s_.display = writeCalcNumber(value, separator_); }

void Calculator::enterDigit(std::string_view t) {
  switch (s_.entryState) {
    case EntryState::Append:
      if (s_.display == "0") {
        s_.display = t;
      } else {
        s_.display += t;
      }
      break;
    case EntryState::AfterPoint: s_.display += t; break;
    case EntryState::Replace: s_.display = t; break;
  }
  s_.nothingEntered = false;
}

void Calculator::applyPendingOp() {
  long double& acc = s_.accumulator;
  switch (s_.pendingOp) {
    case CalcOp::Num:
    case CalcOp::Plus: acc = checked(acc + x()); break;
    case CalcOp::Minus: acc = checked(acc - x()); break;
    case CalcOp::Multiply: acc = checked(acc * x()); break;
    case CalcOp::Divide:
    case CalcOp::Adverse: {
      const long double dividend = s_.pendingOp == CalcOp::Divide ? acc : 1.0L;
      const long double divisor = x();
      if (divisor == 0 && dividend != 0) {
        acc = 0;
        host_.information("Division by Zero");
        host_.beep();
      } else if (divisor == 0) {
        throwFault(Fault::InvalidFloat);  // 0 / 0
      } else {
        acc = checked(dividend / divisor);
      }
      break;
    }
    case CalcOp::Root: {
      const long double value = x();
      if (value < 0) throwFault(Fault::InvalidFloat);
      acc = std::sqrt(value);
      break;
    }
    case CalcOp::Equal: acc = x(); break;
    case CalcOp::Percent: break;  // the accumulator stays; it is shown all the same
  }
  show(acc);
}

void Calculator::digitKey(std::string_view digit) {
  // After a failed key the display still shows the number it could not use (-4 for Sqrt);
  // the user types a new one.
  if (std::exchange(s_.failedKey, false)) s_.entryState = EntryState::Replace;
  enterDigit(digit);
  s_.entryState = EntryState::Append;
}

void Calculator::separatorKey() {
  // Right after an operator (or a failed key) the separator begins the next number, as a digit
  // would: "12 + . 5" is 12 + 0.5, not 12.5 + ...
  const bool afterFailure = std::exchange(s_.failedKey, false);
  if (s_.entryState == EntryState::Replace || afterFailure) s_.display = "0";
  if (s_.display.find(separator_) != std::string::npos) {
    host_.beep();
    return;
  }
  s_.entryState = EntryState::AfterPoint;
  enterDigit(std::string(1, separator_));
}

void Calculator::operatorKey(CalcOp op) {
  if (s_.nothingEntered) {
    host_.beep();
    return;
  }
  asKey([&] {
    if (s_.entryState != EntryState::Replace) applyPendingOp();
    s_.entryState = EntryState::Replace;
    s_.pendingOp = op;
  });
}

void Calculator::keyboardOperatorKey(CalcOp op) {
  if (s_.nothingEntered) {
    host_.beep();
    return;
  }
  asKey([&] {
    s_.entryState = EntryState::Replace;
    applyPendingOp();
    s_.pendingOp = op;
  });
}

void Calculator::functionKey(CalcOp op) {
  asKey([&] {
    if (!s_.nothingEntered) {
      s_.entryState = EntryState::Replace;
      s_.pendingOp = op;
      applyPendingOp();
    }
    s_.entryState = EntryState::Append;
    s_.pendingOp = CalcOp::Equal;
  });
}

void Calculator::percentKey() {
  if (s_.nothingEntered) {
    host_.beep();
    return;
  }
  asKey([&] {
    applyPendingOp();
    s_.entryState = EntryState::Replace;
    s_.pendingOp = CalcOp::Percent;
    s_.accumulator /= 100;
    show(s_.accumulator);
  });
}

void Calculator::clearEntry() {
  s_.failedKey = false;
  s_.entryState = EntryState::Append;
  s_.accumulator = 0;
  s_.pendingOp = CalcOp::Num;
  s_.nothingEntered = true;
  s_.display = "0";
}

void Calculator::clearAll() {
  clearEntry();
  s_.memory = 0;
}

void Calculator::back() {
  s_.failedKey = false;  // the user corrects the display: later digits extend it
  if (s_.display.size() < 2) {
    s_.display = "0";
    host_.beep();
  } else if (const std::size_t e = s_.display.find_first_of("Ee"); e != std::string::npos) {
    // A result in exponent form loses its exponent whole: "1E-" could not be read by the next
    // key, and "1E2" from "1E20" would be another number that looks like an edit.
    s_.display.erase(e);
  } else {
    s_.display.pop_back();
  }
  // A lone "-" is no number: the next operator could not read it.
  if (s_.display.empty() || s_.display == "-") s_.display = "0";
}

void Calculator::sign() {
  s_.failedKey = false;
  if (s_.display == "0") host_.beep();
  // Only a leading minus is the number's sign; the one of an exponent (1.5E-5) is not.
  if (!s_.display.empty() && s_.display.front() == '-') {
    s_.display.erase(0, 1);
  } else {
    s_.display.insert(0, 1, '-');
  }
}

void Calculator::memoryStore() {
  s_.memory = s_.accumulator;
  s_.nothingEntered = false;
}

void Calculator::memoryClear() {
  s_.memory = 0;
  s_.nothingEntered = false;
}

void Calculator::memoryAdd() {
  asKey([&] {
    s_.memory = checked(x() + s_.memory);
    show(s_.memory);
    s_.nothingEntered = false;
    s_.entryState = EntryState::Replace;
  });
}

void Calculator::mainWindowCreated() {
  s_.entryState = EntryState::Append;
  s_.pendingOp = CalcOp::Num;
  s_.nothingEntered = true;
  s_.memory = 0;
}

void Calculator::mainWindowClosed() {
  s_.accumulator = 0;
  s_.entryState = EntryState::Append;
  s_.pendingOp = CalcOp::Num;
}

}  // namespace parvell
