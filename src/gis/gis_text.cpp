#include "gis_text.h"

#include "util/text.h"

namespace parvell {

namespace {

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
    if (forXml && (b < 0x20 || b == 0x7F) && b != '\t') {
      out += ' ';
    } else if (already || b < 0x80) {
      out += ch;
    } else {
      // The tools' texts are code page 1252; the bytes it leaves empty stand for C1 control
      // characters, which XML cannot hold.
      const char32_t c = unicodeOfText(std::string_view(&ch, 1))[0];
      appendUtf8(out, forXml && c >= 0x80 && c < 0xA0 ? U' ' : c);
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
