/*
 * Splits a command's words into options and plain words, and reads whole numbers within limits.
 * Repeated options are all kept in order, so a command can either take the last through lastValue
 * or compare them.
 */
#include "options.h"

#include <algorithm>
#include <limits>

#include "commands.h"

namespace parvell::cli {

Options parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& known) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Two dashes are required, so a negative number such as -5 stays a plain word.
    if (a.size() > 2 && a.rfind("--", 0) == 0) {
      const std::size_t eq = a.find('=');
      const std::string name = a.substr(0, eq);
      if (std::find(known.begin(), known.end(), name) == known.end()) throw UsageError("unknown option " + name);
      if (eq != std::string::npos) {
        o.named.emplace_back(name, a.substr(eq + 1));
      } else {
        if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
        // The next word is taken as the value whatever it looks like, even if it starts with two
        // dashes, and the index moves past it.
        o.named.emplace_back(name, args[++i]);
      }
    } else {
      o.words.push_back(a);
    }
  }
  return o;
}

std::int64_t parseWhole(const std::string& option, const std::string& text, std::int64_t lo, std::int64_t hi) {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    i = 1;
  }
  if (i >= text.size()) throw UsageError(option + " needs a whole number, not '" + text + "'");
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') throw UsageError(option + " needs a whole number, not '" + text + "'");
    const int digit = text[i] - '0';
    // Tested before multiplying, since signed overflow is undefined. After 922337203685477580 a
    // digit 7 still fits, giving 2^63 - 1, while an 8 is refused.
    if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) {
      throw UsageError(option + " is out of range: " + text);
    }
    value = value * 10 + digit;
  }
  if (negative) value = -value;
  if (value < lo || value > hi) throw UsageError(option + " is out of range: " + text);
  return value;
}

std::optional<std::string> lastValue(const Options& options, const std::string& name) {
  std::optional<std::string> value;
  for (const auto& [option, text] : options.named) {
    if (option == name) value = text;
  }
  return value;
}

}  // namespace parvell::cli
