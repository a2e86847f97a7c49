#include "util/dms.h"

#include <string>

#include "util/numbers.h"
#include "util/text.h"

namespace parvell {

namespace {

double sumOfFields(std::string_view text) {
  double sum = 0.0;
  double divisor = 1.0;
  for (;;) {
    const std::size_t sep = text.find_first_of("~/:");
    const std::string_view field = text.substr(0, sep);
    sum += textToReal(field.substr(0, kStr32)) / divisor;
    divisor *= 60.0;
    if (sep == std::string_view::npos) return sum;
    text.remove_prefix(sep + 1);
  }
}

}  // namespace

double dmsToDecimal(std::string_view text) {
  const std::string s = cut(trimBlanks(cut(text, 64)), 64);
  // The sign belongs to the whole angle, as every DMS convention reads it: "-0~30" is -0.5.
  if (!s.empty() && s.front() == '-') return -sumOfFields(std::string_view(s).substr(1));
  return sumOfFields(s);
}

}  // namespace parvell
