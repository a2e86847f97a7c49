/*
 * Translates button clicks, virtual keys and typed characters into calls on a Calculator. Keys are
 * mapped to button names, so captions and operations come from the one button table. The key
 * functions return whether they used the key, leaving the rest to the caller.
 */
#include "calc/calc_keys.h"

#include <stdexcept>
#include <string>

#include "calc/strip_name.h"

namespace parvell {
namespace {

// The operation of an operator or function button is named by its control name without "Button".
CalcOp opOf(const CalcButton& button) { return calcOpNamed(stripName("Button", button.name)); }

}  // namespace

// Searches the table by exact name and returns a reference to the entry itself. An unknown name
// throws, so a misspelt name in the key maps below shows up only when that key is pressed.
const CalcButton& calcButton(std::string_view name) {
  for (const auto& b : kCalcButtons) {
    if (b.name == name) return b;
  }
  throw std::out_of_range("no calculator button " + std::string(name));
}

void clickCalcButton(Calculator& calc, const CalcButton& button) {
  switch (button.kind) {
    case CalcKeyKind::Digit: calc.digitKey(button.caption); break;
    case CalcKeyKind::Separator: calc.separatorKey(); break;
    case CalcKeyKind::Operator: calc.operatorKey(opOf(button)); break;
    case CalcKeyKind::Function: calc.functionKey(opOf(button)); break;
    case CalcKeyKind::Percent: calc.percentKey(); break;
    case CalcKeyKind::ClearEntry: calc.clearEntry(); break;
    case CalcKeyKind::ClearAll: calc.clearAll(); break;
    case CalcKeyKind::Back: calc.back(); break;
    case CalcKeyKind::Sign: calc.sign(); break;
    case CalcKeyKind::MemoryStore: calc.memoryStore(); break;
    case CalcKeyKind::MemoryClear: calc.memoryClear(); break;
    case CalcKeyKind::MemoryAdd: calc.memoryAdd(); break;
    case CalcKeyKind::None: break;
  }
}

bool calcKeyDown(Calculator& calc, int virtualKey) {
  static constexpr std::string_view kDigitButtons[10] = {"ZeroButton",  "OneButton",  "TwoButton", "ThreeButton",
                                                         "FourButton",  "FiveButton", "SixButton", "SevenButton",
                                                         "EightButton", "NineButton"};
  // -1 means no digit key. Both digit rows map to 0 to 9, so Numpad0 + 7 gives 7 and picks
  // SevenButton; the array order must therefore follow the digits.
  int digit = -1;
  if (virtualKey >= vk::Digit0 && virtualKey <= vk::Digit0 + 9) digit = virtualKey - vk::Digit0;
  if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad0 + 9) digit = virtualKey - vk::Numpad0;
  if (digit >= 0) {
    // The digit buttons' captions are entered, not the typed characters.
    calc.digitKey(calcButton(kDigitButtons[digit]).caption);
    return true;
  }
  std::string_view op;
  switch (virtualKey) {
    case vk::Return: op = "EqualButton"; break;
    case vk::Multiply: op = "MultiplyButton"; break;
    case vk::Add: op = "PlusButton"; break;
    case vk::Subtract: op = "MinusButton"; break;
    case vk::Divide: op = "DivideButton"; break;
    case vk::Decimal: calc.separatorKey(); return true;
    case vk::Back: clickCalcButton(calc, calcButton("BackButton")); return true;
    case vk::Escape: clickCalcButton(calc, calcButton("ClearAllButton")); return true;
    case vk::Delete: clickCalcButton(calc, calcButton("ClearButton")); return true;
    default: return false;
  }
  // Operators from the keyboard go through keyboardOperatorKey, whereas a clicked operator button
  // calls operatorKey; keys that break out of the switch arrive here with op set.
  calc.keyboardOperatorKey(opOf(calcButton(op)));
  return true;
}

bool calcKeyChar(Calculator& calc, char c) {
  std::string_view op;
  switch (c) {
    case '.':
    // The point and the comma both enter the calculator's own separator, whichever was typed.
    case ',': calc.separatorKey(); return true;
    case '+': op = "PlusButton"; break;
    case '-': op = "MinusButton"; break;
    case '*': op = "MultiplyButton"; break;
    case '/': op = "DivideButton"; break;
    default: return false;
  }
  calc.keyboardOperatorKey(opOf(calcButton(op)));
  return true;
}

bool calcKeyPressAccepted(char c) {
  // 8, 9 and 13 are backspace, tab and carriage return. The operator characters that calcKeyChar
  // handles are not accepted here.
  return c == 8 || c == 9 || c == 13 || c == ',' || c == '.' || (c >= '0' && c <= '9');
}

}  // namespace parvell
