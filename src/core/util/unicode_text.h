#pragma once
// Texts beyond the code page: UTF-8 read and written, names composed as NFC, and the test of
// whether a text fits code page 1252 (the tools' own single-byte texts).

#include <cstddef>
#include <string>
#include <string_view>

namespace parvell {

// The byte-order mark that starts a point set written as UTF-8. Every reader of point sets (the
// file layer, the CSV reader, editors, ogr) knows it and skips it.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The characters of a text of well-formed UTF-8 (isUtf8); a byte that starts no character is read
// as the code page 1252 character of that byte.
std::u32string unicodeOfUtf8(std::string_view text);
// Characters as UTF-8 (a code beyond U+10FFFF, or a surrogate, as U+FFFD).
std::string utf8OfUnicode(std::u32string_view text);

// A text in Unicode's canonical composition, NFC (platform::normalFormC): "u" and U+0308 become
// the one letter "\u00FC", marks are put in their canonical order before they are composed,
// Hangul jamo become syllables, and what NFC keeps decomposed (the nukta forms of Devanagari, the
// composition exclusions) stays so. A build without a normaliser composes a letter followed by a
// combining mark only, for the Latin letters (U+00C0..U+024F, U+1E00..U+1EFF) and the two-part
// letters and vowel signs of the Indian scripts (U+0900..U+0DFF), in the order given.
std::u32string composedText(std::u32string_view text);

// True when every character has its byte in code page 1252, or the plain form textOfUnicode
// writes for it (the primes and the minus sign of typeset text): no character becomes "?".
bool fitsCodePage(std::u32string_view text);

// The first bytes of a UTF-8 text, at most n, never half a character (nor a character cut short
// at the end of the text).
std::string cutUtf8(std::string_view text, std::size_t n);

// The first n characters of a UTF-8 text (all of it when it has fewer), and how many it has: the
// texts whose capacity counts characters (the labels of a station) count them so in a UTF-8 set.
std::string firstCharacters(std::string_view text, std::size_t n);
std::size_t characterCount(std::string_view text);

// A text as the point sets hold it: code page 1252 when every character fits it (byte for byte
// as a single-byte text), else UTF-8. Composed (composedText) first.
struct SetText {
  std::string bytes;
  bool utf8 = false;
};
SetText setTextOf(std::u32string_view text);

}  // namespace parvell
