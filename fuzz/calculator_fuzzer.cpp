// The calculator on random key sequences: every keypad button and every key code the entry
// field answers, in any order, with either decimal separator as the locale's. After every key:
// - a key fails only with a run-time error, and then leaves the whole state as it found it;
// - a key that computed (an operator, a function, percent, memory add) and changed the display
//   leaves one that reads back as a number and is written the same way again; any other display
//   is the user's own editing (digits, separators, Back, sign) and may be half a number, which
//   the next key that reads it refuses; but Back on a display that reads as a number leaves one
//   that does too (an exponent goes whole, a lone "-" becomes "0");
// - the registers stay finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "calc/calc_keys.h"
#include "calc/calc_number.h"
#include "calc/calculator.h"
#include "fuzz_support.h"
#include "platform/errors.h"
#include "scripted_host.h"

namespace {

using namespace parvell;
using fuzzing::check;

bool sameState(const CalcState& a, const CalcState& b) {
  // Compared as bit patterns of the values: -0 and 0 differ on the display.
  return std::signbit(a.accumulator) == std::signbit(b.accumulator) && a.accumulator == b.accumulator &&
         std::signbit(a.memory) == std::signbit(b.memory) && a.memory == b.memory && a.pendingOp == b.pendingOp &&
         a.entryState == b.entryState && a.nothingEntered == b.nothingEntered && a.display == b.display;
}

constexpr int kKeyCodes[] = {vk::Return, vk::Multiply,   vk::Add,         vk::Subtract, vk::Decimal, vk::Divide,
                             vk::Digit0, vk::Digit0 + 9, vk::Numpad0 + 5, 65,           190,         189};

bool readsAsNumber(const std::string& display, char separator) {
  try {
    readCalcNumber(display, separator);
    return true;
  } catch (const RunError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ScriptedHost host;
  Calculator calc(host, (data[0] & 1) ? ',' : '.');
  calc.mainWindowCreated();
  for (std::size_t i = 1; i < size; ++i) {
    const std::uint8_t b = data[i];
    const CalcState before = calc.state();
    bool computed = false;
    bool back = false;
    try {
      if (b < 27 * 8) {
        const CalcButton& button = kCalcButtons[b % 27];
        back = button.kind == CalcKeyKind::Back;
        computed = button.kind == CalcKeyKind::Operator || button.kind == CalcKeyKind::Function ||
                   button.kind == CalcKeyKind::Percent || button.kind == CalcKeyKind::MemoryAdd;
        clickCalcButton(calc, button);
      } else {
        const int code = kKeyCodes[b % std::size(kKeyCodes)];
        computed = code == vk::Return || code == vk::Multiply || code == vk::Add || code == vk::Subtract ||
                   code == vk::Divide;
        calcKeyDown(calc, code);
      }
    } catch (const RunError&) {
      check(sameState(before, calc.state()));
      continue;
    }
    const CalcState& s = calc.state();
    check(std::isfinite(s.accumulator) && std::isfinite(s.memory));
    if (back && readsAsNumber(before.display, calc.separator())) check(readsAsNumber(s.display, calc.separator()));
    // A computing key that wrote a result. (One that only beeped, or an operator right after
    // another, leaves the display as the user left it.)
    if (computed && s.display != before.display) {
      long double shown = 0;
      try {
        shown = readCalcNumber(s.display, calc.separator());
      } catch (const RunError&) {
        check(false);
      }
      check(writeCalcNumber(shown, calc.separator()) == s.display);
    }
  }
  return 0;
}
