#pragma once
// Numbers read from and written to fields and file lines. "." is the decimal point in every
// locale. Reading never fails: a text that is not a number reads as 0, so an empty or mistyped
// field gives a plausible value rather than an error.

#include <cstdint>
#include <string>
#include <string_view>

namespace parvell {

// The first 32 characters, trimmed, read as a whole 32-bit integer: optional sign, then decimal
// digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X". 0 for anything else, and for
// values outside the 32-bit range. An empty text reads as 0.
std::int32_t textToInt(std::string_view text);

// The first 32 characters, trimmed, read as a decimal real: optional sign, digits, optional "."
// and fraction, optional exponent. 0.0 for anything else.
double textToReal(std::string_view text);
// The same, telling in readable whether the text was empty or a number (false: it read as 0).
double textToReal(std::string_view text, bool& readable);

// x as text, cut to 32 characters.
// w > 0 or d > 0: fixed notation with d decimals (round half to even on the exact binary value),
// right-aligned with leading blanks in at least w characters: (10, 6, pi) is "  3.141593".
// w = d = 0 ("free"): 9 decimals, then trailing zeros and a trailing "." removed: 2.5 is "2.5",
// 100 is "100", 1e-10 is "0".
std::string formatReal(int w, int d, double x);

// The text before the first "," of line (or all of it); the line loses the field and its comma.
std::string nextField(std::string& line);
// The next field as an integer. A field that is not a whole integer gives the value of its
// leading digits without the sign: "255.000" is 255, "-3.5" is 3, "abc" is 0.
std::int32_t nextIntField(std::string& line);
// The next field as a real; 0.0 when it is not a number.
double nextRealField(std::string& line);
double nextRealField(std::string& line, bool& readable);

// Degrees to radians, one full turn above the usual value for angles in [0, 360); callers use it
// only through sine and cosine.
double degToRad(double degrees);

}  // namespace parvell
