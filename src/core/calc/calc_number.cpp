#include "calc/calc_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/errors.h"

namespace parvell {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void notANumber(std::string_view text) {
  throw RunError(Fault::Convert, 0, "'" + std::string(text) + "' is not a valid floating point value");
}

}  // namespace

long double readCalcNumber(std::string_view text, char separator) {
  // The syntax is checked here and the digits are handed to strtold as "<digits>e<exponent>"
  // without any decimal point, so neither the C library's idea of the locale (the GUI sets it
  // from the environment) nor its extras (hexadecimal, "inf", "nan") can change what is read.
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  std::string digits;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') digits += '-';
    ++i;
  }
  bool anyDigit = false;
  long long fractionDigits = 0;
  while (i < n && isDigit(text[i])) {
    digits += text[i++];
    anyDigit = true;
  }
  if (i < n && text[i] == separator) {
    ++i;
    while (i < n && isDigit(text[i])) {
      digits += text[i++];
      ++fractionDigits;
      anyDigit = true;
    }
  }
  if (!anyDigit) notANumber(text);
  long long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == n || !isDigit(text[i])) notANumber(text);
    while (i < n && isDigit(text[i])) {
      // Far beyond the extended range either way; saturating keeps the sum below from wrapping.
      if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (negative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) notANumber(text);

  const std::string canonical = digits + "e" + std::to_string(exponent - fractionDigits);
  const long double value = std::strtold(canonical.c_str(), nullptr);
  if (std::isinf(value)) notANumber(text);
  return value;
}

std::string writeCalcNumber(long double x, char separator) {
  if (x == 0) return "0";
  // "%.14Le" rounds correctly to 15 significant digits; only its digits and its exponent are
  // used, so whatever decimal point the C library's locale prints does not matter.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14Le", x);
  std::string out;
  std::string mantissa;
  const char* p = buffer;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  for (; *p != 'e' && *p != 'E' && *p != '\0'; ++p) {
    if (isDigit(*p)) mantissa += *p;
  }
  const int exponent = (*p == '\0') ? 0 : std::atoi(p + 1);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      out += '0';
      out += separator;
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += mantissa;
    } else {
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      if (mantissa.size() <= whole) {
        out += mantissa;
        out.append(whole - mantissa.size(), '0');
      } else {
        out += mantissa.substr(0, whole);
        out += separator;
        out += mantissa.substr(whole);
      }
    }
    return out;
  }
  out += mantissa[0];
  if (mantissa.size() > 1) {
    out += separator;
    out += mantissa.substr(1);
  }
  out += 'E';
  if (exponent < 0) out += '-';
  out += std::to_string(exponent < 0 ? -exponent : exponent);
  return out;
}

}  // namespace parvell
