#pragma once
// The keypad's controls and the keyboard's keys, bound to the calculator's operations. The page
// code creates the buttons from kCalcButtons and calls these functions from their handlers, so
// which key does what is decided (and tested) here.

#include <array>
#include <string_view>

#include "calc/calculator.h"

namespace parvell {

enum class CalcKeyKind {
  Digit,  // digit key with the button's caption
  Separator,
  Operator,  // on-screen operator; its CalcOp is named by the control name without "Button"
  Function,  // Root / Adverse, named the same way
  Percent,
  ClearEntry,
  ClearAll,
  Back,
  Sign,
  MemoryStore,
  MemoryClear,
  MemoryAdd,
  None,  // "MS": a button without a handler
};

struct CalcButton {
  std::string_view name;  // the control's name
  std::string_view caption;
  CalcKeyKind kind;
};

// The 27 buttons of the keypad.
inline constexpr std::array<CalcButton, 27> kCalcButtons = {{
    {"ClearAllButton", "C", CalcKeyKind::ClearAll},  {"ClearButton", "CE", CalcKeyKind::ClearEntry},
    {"BackButton", "Back", CalcKeyKind::Back},       {"MemClearBtn", "MC", CalcKeyKind::MemoryClear},
    {"SevenButton", "7", CalcKeyKind::Digit},        {"EightButton", "8", CalcKeyKind::Digit},
    {"NineButton", "9", CalcKeyKind::Digit},         {"DivideButton", "/", CalcKeyKind::Operator},
    {"RootButton", "Sqrt", CalcKeyKind::Function},   {"MemButton", "MR", CalcKeyKind::MemoryStore},
    {"FourButton", "4", CalcKeyKind::Digit},         {"FiveButton", "5", CalcKeyKind::Digit},
    {"SixButton", "6", CalcKeyKind::Digit},          {"MultiplyButton", "*", CalcKeyKind::Operator},
    {"PercentButton", "%", CalcKeyKind::Percent},    {"SpeedButton22", "MS", CalcKeyKind::None},
    {"OneButton", "1", CalcKeyKind::Digit},          {"TwoButton", "2", CalcKeyKind::Digit},
    {"ThreeButton", "3", CalcKeyKind::Digit},        {"MinusButton", "--", CalcKeyKind::Operator},
    {"AdverseButton", "1/x", CalcKeyKind::Function}, {"MemPlusBtn", "M+", CalcKeyKind::MemoryAdd},
    {"ZeroButton", "0", CalcKeyKind::Digit},         {"SignButton", "+/-", CalcKeyKind::Sign},
    {"CommaButton", ",", CalcKeyKind::Separator},    {"PlusButton", "+", CalcKeyKind::Operator},
    {"EqualButton", "=", CalcKeyKind::Operator},
}};

// The button of that control name; throws std::out_of_range for a name that is not a button.
const CalcButton& calcButton(std::string_view name);

// What a click on the button does.
void clickCalcButton(Calculator& calc, const CalcButton& button);

// Windows virtual-key codes of the keys the calculator answers.
namespace vk {
inline constexpr int Back = 8;  // Backspace
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;   // ... Digit0 + 9: the main keyboard's digits
inline constexpr int Numpad0 = 96;  // ... Numpad0 + 9: the numeric keypad's digits
inline constexpr int Multiply = 106;
inline constexpr int Add = 107;
inline constexpr int Subtract = 109;
inline constexpr int Decimal = 110;
inline constexpr int Divide = 111;
}  // namespace vk

// The key-down event of the entry field: digits of both keyboards, Enter as "=", the numeric
// keypad's operators (the keyboard variant, applied on every press) and its decimal key,
// Backspace as Back, Escape as C and Delete as CE. Any other code does nothing. Returns whether
// the code has a calculator function.
bool calcKeyDown(Calculator& calc, int virtualKey);

// A character typed on the main keyboard that has no key code of its own above (its plus is a
// shifted key on many layouts, its asterisk always): "." and "," enter the separator as the
// keypad's decimal key does; "+", "-", "*" and "/" are the keyboard operator keys, as on the
// keypad. Anything else (letters included) does nothing. Returns whether c has a calculator
// function. The page calls it for keys that calcKeyDown has no code for.
bool calcKeyChar(Calculator& calc, char c);

// The key-press filter of the entry field: only backspace, tab, carriage return, ",", "." and
// the digits reach it.
bool calcKeyPressAccepted(char c);

}  // namespace parvell
