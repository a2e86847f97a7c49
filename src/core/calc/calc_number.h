#pragma once
// The calculator's display holds its operand as text in the user's locale: the locale's decimal
// separator, an optional sign and an optional exponent. Every key that needs the number reads
// the display anew, and every result is written back as text, so these two functions are the
// only bridge between the display and the 80-bit registers.

#include <string>
#include <string_view>

namespace parvell {

// The display text read as a number, with separator as the decimal separator: optional blanks,
// an optional sign, digits with at most one separator (at least one digit), an optional exponent
// ("E" or "e", an optional sign, digits), optional blanks. The result is the nearest extended
// real. Throws RunError (Fault::Convert) "'text' is not a valid floating point value" for any
// other text, and for a value beyond the extended range.
long double readCalcNumber(std::string_view text, char separator);

// x in the general format with 15 significant digits: fixed notation when the magnitude, after
// rounding to 15 digits, lies in [0.0001, 1E15), without trailing zeros ("0.333333333333333",
// "12", "-0.5"); otherwise the significant digits with the separator after the first one, then
// "E", "-" for a negative exponent and the exponent without leading zeros ("1E15", "1.5E-6").
// Zero (of either sign) is "0". x must be finite.
std::string writeCalcNumber(long double x, char separator);

}  // namespace parvell
