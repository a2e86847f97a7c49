#include "util/dms.h"

#include <cmath>
#include <string>

#include "util/numbers.h"
#include "util/text.h"

namespace parvell {

namespace {

// The marks and signs people type or paste into an angle, as the byte sequences that reach the
// reader: the UTF-8 forms first, so that the single bytes below never split one of them. Every
// mark ends a part, as "~" does; the minus sign is the plain "-".
struct TypedMark {
  std::string_view bytes;
  char plain;
};

constexpr TypedMark kMarks[] = {
    // Degrees: the degree sign and the ordinal sign.
    {"\xC2\xB0", '~'},
    {"\xC2\xBA", '~'},
    // Minutes: prime, right and left single quotes, acute accent, modifier letter prime.
    {"\xE2\x80\xB2", '~'},
    {"\xE2\x80\x99", '~'},
    {"\xE2\x80\x98", '~'},
    {"\xC2\xB4", '~'},
    {"\xCA\xB9", '~'},
    // Seconds: double prime, right and left double quotes, modifier letter double prime, and
    // two apostrophes, typed where the double quote is out of reach.
    {"\xE2\x80\xB3", '~'},
    {"\xE2\x80\x9D", '~'},
    {"\xE2\x80\x9C", '~'},
    {"\xCA\xBA", '~'},
    {"''", '~'},
    // The minus sign of typeset text.
    {"\xE2\x88\x92", '-'},
    // The single bytes of code page 1252: degree and ordinal signs, the curly quotes, the acute
    // accent; then the plain separators and marks.
    {"\xB0", '~'},
    {"\xBA", '~'},
    {"\x91", '~'},
    {"\x92", '~'},
    {"\x93", '~'},
    {"\x94", '~'},
    {"\xB4", '~'},
    {"/", '~'},
    {":", '~'},
    {"'", '~'},
    {"\"", '~'},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The last character of s that is not a blank, or 0.
char lastNonBlank(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && isBlank(s[n - 1])) --n;
  return n == 0 ? '\0' : s[n - 1];
}

// The text with every way of ending a part as "~" and every minus as "-". A "d" or "D" straight
// after a number (blanks between allowed) is the degree mark of a keyboard without one.
std::string withUniformSeparators(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool matched = false;
    for (const TypedMark& m : kMarks) {
      if (text.substr(i, m.bytes.size()) == m.bytes) {
        out += m.plain;
        i += m.bytes.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;
    const char c = text[i++];
    const char before = lastNonBlank(out);
    out += (c == 'd' || c == 'D') && (isDigit(before) || before == '.') ? '~' : c;
  }
  return out;
}

// Blanks between two numbers end a part ("28 36 50"); blanks anywhere else stay, to be trimmed
// off the part or to make it unreadable.
std::string withBlanksBetweenNumbersSeparated(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (!isBlank(text[i])) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && isBlank(text[end])) ++end;
    const char before = i > 0 ? text[i - 1] : '\0';
    const char after = end < text.size() ? text[end] : '\0';
    const bool numberBefore = isDigit(before) || before == '.';
    const bool numberAfter = isDigit(after) || after == '.' || after == '-' || after == '+';
    if (numberBefore && numberAfter) {
      out += '~';
    } else {
      out.append(text.substr(i, end - i));
    }
    i = end;
  }
  return out;
}

bool isHemisphere(char c) {
  switch (c) {
    case 'N':
    case 'n':
    case 'S':
    case 's':
    case 'E':
    case 'e':
    case 'W':
    case 'w': return true;
    default: return false;
  }
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// What the hemisphere letters of a text say: none yet, one letter (upper case), or letters
// that disagree.
struct Hemisphere {
  char letter = 0;
  bool disagree = false;

  void add(char c) {
    c = upper(c);
    if (letter != 0 && letter != c) disagree = true;
    letter = c;
  }
};

// The part trimmed and without a hemisphere letter at either end, which goes to hemisphere.
std::string withoutHemisphere(std::string_view part, Hemisphere& hemisphere) {
  std::string s = trimBlanks(part);
  if (!s.empty() && isHemisphere(s.front())) {
    hemisphere.add(s.front());
    s = trimBlanks(std::string_view(s).substr(1));
  }
  if (!s.empty() && isHemisphere(s.back())) {
    hemisphere.add(s.back());
    s = trimBlanks(std::string_view(s).substr(0, s.size() - 1));
  }
  return s;
}

}  // namespace

double dmsToDecimal(std::string_view text) {
  bool readable;
  return dmsToDecimal(text, readable);
}

double dmsToDecimal(std::string_view text, bool& readable) {
  readable = true;
  const std::string s = withBlanksBetweenNumbersSeparated(withUniformSeparators(cut(trimBlanks(cut(text, 64)), 64)));
  Hemisphere hemisphere;
  // With a leading minus every part counts by its size alone, as the parts of an angle written
  // with one do ("-12~-30" is 12 and 30 minutes, south or west).
  bool negative = false;
  double sum = 0.0;
  double divisor = 1.0;
  std::string_view rest(s);
  for (bool first = true;; first = false) {
    const std::size_t sep = rest.find('~');
    std::string part = withoutHemisphere(rest.substr(0, sep).substr(0, kStr32), hemisphere);
    // The minus of the whole angle may follow a hemisphere letter ("S-12~30").
    if (first && !part.empty() && part.front() == '-') {
      negative = true;
      part.erase(0, 1);
    }
    bool read;
    const double value = textToReal(part, read);
    readable = readable && read;
    sum += (negative ? std::fabs(value) : value) / divisor;
    divisor *= 60.0;
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
  double value = negative ? -sum : sum;
  if (hemisphere.disagree) {
    readable = false;
  } else if (hemisphere.letter == 'S' || hemisphere.letter == 'W') {
    value = -std::fabs(value);
  }
  // + 0.0: an angle of zero is plain 0, never "-0" in a file or a field.
  return value + 0.0;
}

bool holdsTwoAngles(std::string_view typed) {
  const std::string text = cut(typed, 64);
  // A hemisphere letter is one that stands alone, no letter beside it ("28.6139 N", "E76", "50\"N").
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  bool latitude = false, longitude = false;
  int degreeSigns = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    // The degree and ordinal signs, in code page 1252 or after UTF-8's lead byte.
    if (byte == 0xB0 || byte == 0xBA) ++degreeSigns;
    if (!isHemisphere(c)) continue;
    if ((i > 0 && isLetter(text[i - 1])) || (i + 1 < text.size() && isLetter(text[i + 1]))) continue;
    (upper(c) == 'N' || upper(c) == 'S' ? latitude : longitude) = true;
  }
  return (latitude && longitude) || degreeSigns >= 2;
}

std::string angleFieldText(std::string_view field) {
  const std::string typed = trimBlanks(field);
  std::string s = trimBlanks(withUniformSeparators(typed));
  const char last = typed.empty() ? '\0' : typed.back();
  if (!s.empty() && s.back() == '~' && last != '~' && last != '/' && last != ':') s.pop_back();
  return trimBlanks(s);
}

std::string unreadableAngleMessage(std::string_view typed, std::string_view what) {
  return "\"" + withControlsShown(str255(typed)) + "\" is not a " + std::string(what);
}

}  // namespace parvell
