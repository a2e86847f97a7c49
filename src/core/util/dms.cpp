#include "util/dms.h"

#include <cmath>
#include <string>

#include "util/numbers.h"
#include "util/text.h"

namespace parvell {

namespace {

// The sum of the fields, each divided by 60 once more than the one before it. With
// absoluteParts every field counts by its size alone, as the parts of an angle written with a
// leading minus do ("-12~-30" is 12 and 30 minutes, south or west).
double sumOfFields(std::string_view text, bool absoluteParts, bool& readable) {
  double sum = 0.0;
  double divisor = 1.0;
  for (;;) {
    const std::size_t sep = text.find('~');
    const std::string_view field = text.substr(0, sep);
    bool read;
    const double value = textToReal(field.substr(0, kStr32), read);
    readable = readable && read;
    sum += (absoluteParts ? std::fabs(value) : value) / divisor;
    divisor *= 60.0;
    if (sep == std::string_view::npos) return sum;
    text.remove_prefix(sep + 1);
  }
}

bool isHemisphere(char c) {
  switch (c) {
    case 'N': case 'n': case 'S': case 's': case 'E': case 'e': case 'W': case 'w': return true;
    default: return false;
  }
}

// Every way of ending a part becomes "~": the degree sign (Latin-1, or its two UTF-8 bytes as
// a file saved by a modern editor holds it), the minute and second marks, "/" and ":".
std::string withUniformSeparators(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xB0) {
      out += '~';
      ++i;
    } else if (c == 0xB0 || c == '\'' || c == '"' || c == '/' || c == ':') {
      out += '~';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

double dmsToDecimal(std::string_view text) {
  bool readable;
  return dmsToDecimal(text, readable);
}

double dmsToDecimal(std::string_view text, bool& readable) {
  readable = true;
  std::string s = cut(trimBlanks(cut(text, 64)), 64);
  // A hemisphere letter at either end names the sign of the whole angle and is no part of a
  // number: "12/30/15N", "S12~30". A letter anywhere else is read as before (as part of a field).
  char hemisphere = 0;
  if (!s.empty() && isHemisphere(s.front())) {
    hemisphere = s.front();
    s = trimBlanks(std::string_view(s).substr(1));
  } else if (!s.empty() && isHemisphere(s.back())) {
    hemisphere = s.back();
    s = trimBlanks(std::string_view(s).substr(0, s.size() - 1));
  }
  s = withUniformSeparators(s);
  double value;
  // A leading minus belongs to the whole angle, as every DMS convention reads it ("-0~30" is
  // -0.5), whether or not the later parts repeat it ("-76/-15/-36" is -76.26).
  if (!s.empty() && s.front() == '-') {
    value = -sumOfFields(std::string_view(s).substr(1), true, readable);
  } else {
    value = sumOfFields(s, false, readable);
  }
  if (hemisphere == 'S' || hemisphere == 's' || hemisphere == 'W' || hemisphere == 'w') value = -std::fabs(value);
  // + 0.0: an angle of zero is plain 0, never "-0" in a file or a field.
  return value + 0.0;
}

}  // namespace parvell
