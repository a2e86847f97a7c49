#pragma once
// Bounded single-byte texts. Fields and file lines pass through texts of at most 255 or 32
// characters; assigning a longer text keeps its first characters, and several file formats rely
// on exactly that cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace parvell {

inline constexpr std::size_t kStr255 = 255;
inline constexpr std::size_t kStr32 = 32;

// The first n characters of s (all of s when it is shorter).
inline std::string cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }
inline std::string str255(std::string_view s) { return cut(s, kStr255); }
inline std::string str32(std::string_view s) { return cut(s, kStr32); }

// A blank is code 32 or any code below 30 (so tabs and line ends are blanks, 30 and 31 are not).
inline bool isBlank(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code == 32 || code < 30;
}

std::string trimLeading(std::string_view s);
std::string trimTrailing(std::string_view s);
std::string trimBlanks(std::string_view s);
// "a".."z" to "A".."Z"; every other byte unchanged.
std::string upperText(std::string_view s);
// s followed by blanks up to n characters; never longer than 255, never shorter than s.
std::string padRight(std::string_view s, std::size_t n);

// s with every control character (codes below 32, and 127) as "?": a text from a file or the
// command line shown in a message, which must not steer a terminal or break a box's lines.
std::string withControlsShown(std::string_view s);

// True when s is well-formed UTF-8 (plain ASCII is). The tools' texts are single-byte, but a
// name typed into a field or a file saved by a modern editor may be UTF-8 already; whoever must
// hand on UTF-8 keeps such a text and reads any other as the single-byte text it is.
bool isUtf8(std::string_view s);

// The tools' single-byte texts are code page 1252, as their files are (Latin-1 with letters such
// as the euro sign and the curly quotes at 0x80..0x9F). Every byte has its character and reads
// back as itself: the five bytes 1252 leaves empty stand for the control characters of the same
// code, as Windows maps them.
std::u32string unicodeOfText(std::string_view text);
// Characters to code page 1252. The primes and the minus sign of typeset text, which 1252 lacks,
// become the apostrophe, the double quote and "-", so that an angle pasted from a web page
// keeps its marks; any other character 1252 lacks becomes "?".
std::string textOfUnicode(std::u32string_view text);

}  // namespace parvell
