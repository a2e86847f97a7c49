#include "util/text.h"

namespace parvell {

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
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string padRight(std::string_view s, std::size_t n) {
  std::string out = str255(s);
  if (n > kStr255) n = kStr255;
  if (out.size() < n) out.append(n - out.size(), ' ');
  return out;
}

bool isUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t more;
    if (c < 0x80) more = 0;
    else if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c >= 0xE0 && c <= 0xEF) more = 2;
    else if (c >= 0xF0 && c <= 0xF4) more = 3;
    else return false;
    for (std::size_t k = 1; k <= more; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += more + 1;
  }
  return true;
}

}  // namespace parvell
