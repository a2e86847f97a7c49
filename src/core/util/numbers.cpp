#include "util/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "util/text.h"

namespace parvell {

namespace {

int digitValue(char c, int radix) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  // A letter is a digit only when the radix admits it: "a" gives 10, which radix 10 turns into -1.
  return v < radix ? v : -1;
}

struct IntReading {
  bool valid = false;      // the whole text is a number that fits in 32 bits
  std::int32_t value = 0;  // the value when valid, else the leading digits without sign
};

IntReading readInt(std::string_view s) {
  IntReading r;
  std::size_t i = 0;
  bool negative = false;
  // The sign comes before any radix prefix, so "-$10" reads as -16.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int radix = 10;
  if (i < s.size() && s[i] == '$') {
    radix = 16;
    ++i;
  } else if (i < s.size() && (s[i] == 'x' || s[i] == 'X')) {
    radix = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    radix = 16;
    i += 2;
  }
  const std::size_t firstDigit = i;
  std::uint64_t acc = 0;
  bool overflow = false;
  for (; i < s.size(); ++i) {
    const int d = digitValue(s[i], radix);
    if (d < 0) break;
    acc = acc * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
    if (acc > 0xFFFFFFFFull) {
      overflow = true;
      // Keeping the low 32 bits stops acc from outgrowing 64 bits on long input; the overflow flag
      // remembers that the number did not fit.
      acc &= 0xFFFFFFFFull;
    }
  }
  // The negative side reaches one further: "-2147483648" is valid, "2147483648" is not.
  const std::uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
  // i > firstDigit rejects a bare sign or prefix such as "0x".
  if (i == s.size() && i > firstDigit && !overflow && acc <= limit) {
    r.valid = true;
    const std::int64_t v = negative ? -static_cast<std::int64_t>(acc) : static_cast<std::int64_t>(acc);
    r.value = static_cast<std::int32_t>(v);
    return r;
  }
  r.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(acc));
  return r;
}

// True when s is a decimal real: [+-] digits [. digits] [(E|e) [+-] digits], with at least one
// digit in the mantissa.
bool isDecimalReal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

double readReal(std::string_view s, bool& readable) {
  readable = false;
  // The check comes first because from_chars would also accept words such as "inf" and "nan".
  if (!isDecimalReal(s)) return 0.0;
  // from_chars does not take a leading "+".
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // A well-formed number outside the range of double, such as "1e999", ends here as unreadable.
  if (ec != std::errc() || ptr != s.data() + s.size()) return 0.0;
  readable = true;
  return value;
}

// The trimmed first 32 characters, as every field reader takes them.
std::string fieldText(std::string_view text) { return str32(trimBlanks(str32(text))); }

}  // namespace

std::int32_t textToInt(std::string_view text) {
  std::string s = fieldText(text);
  if (s.empty()) return 0;
  const IntReading r = readInt(s);
  return r.valid ? r.value : 0;
}

double textToReal(std::string_view text) {
  bool readable;
  return textToReal(text, readable);
}

double textToReal(std::string_view text, bool& readable) {
  const std::string s = fieldText(text);
  // An empty field counts as readable; for any other text readReal sets the flag again.
  readable = true;
  if (s.empty()) return 0.0;
  return readReal(s, readable);
}

std::string formatReal(int w, int d, double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  const bool freeMode = w <= 0 && d <= 0;
  const int decimals = freeMode ? 9 : (d < 0 ? 0 : d);
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  const auto length = static_cast<std::size_t>(res.ptr - buf);
  if (freeMode) {
    std::string s(buf, length);
    // Trailing zeros go, then a "." left at the end; leading blanks never arise here.
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return str32(s);
  }
  // The blanks first, then the digits, cut as str32 cuts: a file of a million lines formats two
  // million of these.
  const std::size_t pad = w > 0 && length < static_cast<std::size_t>(w) ? static_cast<std::size_t>(w) - length : 0;
  std::string s;
  s.reserve(std::min(pad + length, kStr32));
  s.append(std::min(pad, kStr32), ' ');
  s.append(buf, std::min(length, kStr32 - s.size()));
  return s;
}

std::string nextField(std::string& line) {
  const std::size_t comma = line.find(',');
  if (comma == std::string::npos) {
    std::string field = std::move(line);
    // A moved-from string has no specified content, so it is cleared; later calls then return
    // empty fields.
    line.clear();
    return str255(field);
  }
  std::string field = line.substr(0, comma);
  line.erase(0, comma + 1);
  return str255(field);
}

std::int32_t nextIntField(std::string& line) {
  std::string s = fieldText(nextField(line));
  if (s.empty()) return 0;
  // The valid flag is ignored on purpose of the leading-digits rule: "12abc" gives 12.
  return readInt(s).value;
}

double nextRealField(std::string& line) {
  bool readable;
  return nextRealField(line, readable);
}

double nextRealField(std::string& line, bool& readable) { return textToReal(nextField(line), readable); }

double degToRad(double degrees) {
  // Traced: 30 becomes 390, 360 stays, and 400 drops to 40 and returns to 400.
  if (degrees > 360) degrees -= 360;
  if (degrees < 360) degrees += 360;
  return degrees * std::numbers::pi / 180.0;
}

}  // namespace parvell
