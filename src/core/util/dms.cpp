#include "util/dms.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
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

// What each byte can begin: a mark of several bytes (tried in kMarks' order, UTF-8 forms first),
// or a mark of its own byte (its plain character), or neither (0): so a text of plain digits and
// separators costs one look-up a byte, not a comparison with every mark.
struct MarkTable {
  bool longer[256] = {};
  char single[256] = {};
  constexpr MarkTable() {
    for (const TypedMark& m : kMarks) {
      const auto first = static_cast<unsigned char>(m.bytes[0]);
      if (m.bytes.size() > 1) {
        longer[first] = true;
      } else if (single[first] == 0) {
        single[first] = m.plain;
      }
    }
  }
};
constexpr MarkTable kMarkTable;

// The text with every way of ending a part as "~" and every minus as "-". A "d" or "D" straight
// after a number (blanks between allowed) is the degree mark of a keyboard without one.
std::string withUniformSeparators(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The last byte written that is not a blank, for the "d" rule.
  char before = '\0';
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    char written = 0;
    std::size_t length = 1;
    if (kMarkTable.longer[byte]) {
      for (const TypedMark& m : kMarks) {
        if (m.bytes.size() > 1 && text.substr(i, m.bytes.size()) == m.bytes) {
          written = m.plain;
          length = m.bytes.size();
          break;
        }
      }
    }
    if (written == 0) written = kMarkTable.single[byte];
    if (written == 0) written = (c == 'd' || c == 'D') && (isDigit(before) || before == '.') ? '~' : c;
    out += written;
    if (!isBlank(written)) before = written;
    i += length;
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

// A decimal of at most 15 digits and one point, as survey notes write them (12.345), read as the
// quotient of two doubles that hold the digits and the power of ten exactly: one correctly rounded
// division, so the same double as from_chars gives. False for any other text.
bool exactDecimal(std::string_view digits, double& value) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::uint64_t mantissa = 0;
  int count = 0, decimals = -1;
  for (const char c : digits) {
    if (c == '.') {
      if (decimals >= 0) return false;
      decimals = 0;
      continue;
    }
    if (++count > 15) return false;
    mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    if (decimals >= 0) ++decimals;
  }
  value = static_cast<double>(mantissa) / kPowers[decimals < 0 ? 0 : decimals];
  return true;
}

// The form nearly every line of a survey file has: digits, one "." a part at most, the plain
// separators, perhaps a leading minus, nothing else (no blank, letter, mark or second sign).
// Read in place, part by part, with the same arithmetic as below, so the value is the same to the
// last bit; empty when the text is not of that form (or a part would not read), for the full
// reading to take it.
std::optional<double> plainAngle(std::string_view text) {
  if (text.empty() || text.size() > 64) return std::nullopt;
  bool negative = false;
  std::size_t i = 0;
  if (text[0] == '-') negative = true, i = 1;
  double sum = 0.0;
  double divisor = 1.0;
  for (;;) {
    const std::size_t start = i;
    bool digits = false;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) {
      digits = digits || text[i] != '.';
      ++i;
    }
    const std::size_t end = i;
    if (i < text.size() && text[i] != '~' && text[i] != '/' && text[i] != ':') return std::nullopt;
    if (end - start > kStr32) return std::nullopt;
    double value = 0.0;
    if (end > start) {
      if (!digits) return std::nullopt;
      if (!exactDecimal(text.substr(start, end - start), value)) {
        const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
        if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
      }
    }
    sum += value / divisor;
    divisor *= 60.0;
    if (i == text.size()) break;
    ++i;  // the separator
  }
  // + 0.0: an angle of zero is plain 0, never "-0".
  return (negative ? -sum : sum) + 0.0;
}

}  // namespace

double dmsToDecimal(std::string_view text) {
  bool readable;
  return dmsToDecimal(text, readable);
}

double dmsToDecimal(std::string_view text, bool& readable) {
  readable = true;
  if (const std::optional<double> plain = plainAngle(text)) return *plain;
  const std::string s = withBlanksBetweenNumbersSeparated(withUniformSeparators(cut(trimBlanks(cut(text, 64)), 64)));
  Hemisphere hemisphere;
  // With a leading minus every part counts by its size alone, as the parts of an angle written
  // with one do ("-12~-30" is 12 and 30 minutes, south or west).
  bool negative = false;
  double sum = 0.0;
  // The sum of the parts without a letter: when the letters disagree, the parts that carry them
  // cannot be read and count 0, as a part that is no number does.
  double sumWithoutLetters = 0.0;
  double divisor = 1.0;
  std::string_view rest(s);
  for (bool first = true;; first = false) {
    const std::size_t sep = rest.find('~');
    const char lettersBefore = hemisphere.letter;
    hemisphere.letter = 0;
    std::string part = withoutHemisphere(rest.substr(0, sep).substr(0, kStr32), hemisphere);
    const bool lettered = hemisphere.letter != 0;
    if (!lettered) hemisphere.letter = lettersBefore;
    if (lettered && lettersBefore != 0 && lettersBefore != hemisphere.letter) hemisphere.disagree = true;
    // The minus of the whole angle may follow a hemisphere letter ("S-12~30").
    if (first && !part.empty() && part.front() == '-') {
      negative = true;
      part.erase(0, 1);
    }
    bool read;
    const double value = textToReal(part, read);
    readable = readable && read;
    const double term = (negative ? std::fabs(value) : value) / divisor;
    sum += term;
    if (!lettered) sumWithoutLetters += term;
    divisor *= 60.0;
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
  double value = negative ? -sum : sum;
  if (hemisphere.disagree) {
    readable = false;
    value = negative ? -sumWithoutLetters : sumWithoutLetters;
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
