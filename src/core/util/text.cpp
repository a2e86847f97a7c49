/*
 * Trims, pads, cleans and converts single-byte texts. The functions share no changing state and
 * return new values, leaving their input alone. unicodeOfText and textOfUnicode are a pair built
 * on the same table, kCp1252High, so an edit to it changes both directions together.
 */
#include "util/text.h"

namespace parvell {

namespace {

// Code page 1252's characters at 0x80..0x9F; 0 where it has none.
constexpr char32_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The plain forms of the marks that code page 1252 lacks.
char plainFormOf(char32_t c) {
  switch (c) {
    case 0x2032:
    case 0x2035:
    case 0x02B9: return '\'';  // primes
    case 0x2033:
    case 0x2036:
    case 0x02BA: return '"';  // double primes
    case 0x2212: return '-';  // minus sign
    default: return '?';
  }
}

}  // namespace

std::string trimLeading(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string trimTrailing(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && isBlank(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

std::string trimBlanks(std::string_view s) {
  std::size_t i = 0;
  std::size_t n = s.size();
  while (i < n && isBlank(s[i])) ++i;
  while (n > i && isBlank(s[n - 1])) --n;
  return std::string(s.substr(i, n - i));
}

std::string upperText(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Plain range tests keep the result independent of the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string padRight(std::string_view s, std::size_t n) {
  std::string out = str255(s);
  // With n = 300 the padding stops at 255; a text already longer than n is returned without
  // padding.
  if (n > kStr255) n = kStr255;
  if (out.size() < n) out.append(n - out.size(), ' ');
  return out;
}

std::string withControlsShown(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would turn
    // into "?".
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return out;
}

bool isUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t more;
    // The lead byte fixes how many continuation bytes follow; 0x80 to 0xC1 and 0xF5 upward cannot
    // start a character.
    if (c < 0x80) more = 0;
    else if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c >= 0xE0 && c <= 0xEF) more = 2;
    else if (c >= 0xF0 && c <= 0xF4) more = 3;
    else return false;
    for (std::size_t k = 1; k <= more; ++k) {
      // A sequence cut off by the end of the text fails here, before the missing byte is read.
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += more + 1;
  }
  return true;
}

std::u32string unicodeOfText(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    const char32_t high = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : 0;
    // Byte 0x80 becomes 0x20AC, while 0x81 has a 0 in the table and keeps its own code.
    out += high != 0 ? high : static_cast<char32_t>(b);
  }
  return out;
}

std::string textOfUnicode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) {
    // These codes equal their bytes, so they skip the table search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    char byte = 0;
    // Zero can mean "not found" because every byte this search yields is 0x80 or above.
    for (std::size_t k = 0; k < 32 && byte == 0; ++k) {
      // A byte 1252 leaves empty stands for the control character of its own code.
      const char32_t mapped = kCp1252High[k] != 0 ? kCp1252High[k] : static_cast<char32_t>(0x80 + k);
      if (mapped == c) byte = static_cast<char>(0x80 + k);
    }
    out += byte != 0 ? byte : plainFormOf(c);
  }
  return out;
}

}  // namespace parvell
