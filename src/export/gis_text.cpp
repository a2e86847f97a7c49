/*
 * Turns text into UTF-8 for the vector layers. Text that isUtf8 accepts keeps its bytes, and other
 * text is read as code page 1252, one character per byte. For XML formats, characters XML cannot
 * hold become spaces on the way.
 */
#include "gis_text.h"

#include "util/text.h"

namespace parvell {

namespace {

// Code page 1252's letters at 0x80..0x9F, where Latin-1 has control characters; 0 where 1252
// has none either.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes at most three bytes, enough up to U+FFFF, which covers Latin-1 and the table above:
// 0x20AC gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string utf8Text(std::string_view text, bool forXml) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  const bool already = isUtf8(text);
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    // Line breaks become spaces too. Testing single bytes cannot split a UTF-8 sequence, whose
    // bytes are all 0x80 or higher.
    if (forXml && (b < 0x20 || b == 0x7F) && b != '\t') {
      out += ' ';
    } else if (already || b < 0x80) {
      out += ch;
    } else if (b < 0xA0) {
      const char16_t c = kCp1252High[b - 0x80];
      appendUtf8(out, c != 0 ? c : (forXml ? u' ' : static_cast<char16_t>(b)));
    } else {
      // From 0xA0 up the byte is the code point itself: 0xE9 gives C3 A9.
      appendUtf8(out, b);
    }
  }
  if (forXml && already) {
    // U+FFFE and U+FFFF are UTF-8 but no XML character either.
    for (std::size_t at = out.find("\xEF\xBF"); at != std::string::npos; at = out.find("\xEF\xBF", at + 1)) {
      if (at + 2 < out.size() && (out[at + 2] == '\xBE' || out[at + 2] == '\xBF')) out.replace(at, 3, " ");
    }
  }
  return out;
}

}  // namespace parvell
