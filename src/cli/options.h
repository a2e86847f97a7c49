#pragma once
// A command's own options, for every command: "--name VALUE" and "--name=VALUE" among plain
// words, and whole numbers within a range. Every fault is a UsageError naming the option, so the
// command ends with status 2 and its usage line.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace parvell::cli {

struct Options {
  std::vector<std::string> words;                          // the plain words, in order
  std::vector<std::pair<std::string, std::string>> named;  // (option, value), in order
};

// Splits args into plain words and the options named in known. A word of "--" and at least one
// more character is an option: one not in known, or one without a value, is a usage error. A
// lone "--" is a plain word.
Options parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& known);

// The value of the option's last occurrence, if it was given.
std::optional<std::string> lastValue(const Options& options, const std::string& name);

// text as a whole decimal number (an optional sign, then digits only, at most 2^63 - 1 in
// magnitude) within [lo, hi]; otherwise a usage error naming option.
std::int64_t parseWhole(const std::string& option, const std::string& text, std::int64_t lo, std::int64_t hi);

}  // namespace parvell::cli
