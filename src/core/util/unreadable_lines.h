#pragma once
// The lines of an input whose number fields did not read as numbers. Such a field counts 0, as
// every number field does, and the tool goes on; the command line lists these lines afterwards so
// that a mistyped coordinate ("1O/30" with a letter O) does not pass unseen.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parvell {

struct UnreadableLine {
  std::int64_t number = 0;  // 1 for the first line of the input
  std::string fields;       // the fields that did not read, by name: "Y", "Y, X"
  std::string text;         // the line as it was read
};

class UnreadableLines {
 public:
  // Keeps the first `keep` lines and counts all of them, however long the input.
  explicit UnreadableLines(std::size_t keep = 20) : keep_(keep) {}

  // Adds line number when mask has a bit set; bit i stands for names[i].
  void add(std::int64_t number, unsigned mask, std::initializer_list<const char*> names, std::string_view text) {
    if (mask == 0) return;
    ++count_;
    if (kept_.size() >= keep_) return;
    UnreadableLine line{number, {}, std::string(text)};
    unsigned bit = 1;
    for (const char* name : names) {
      if (mask & bit) line.fields += (line.fields.empty() ? "" : ", ") + std::string(name);
      bit <<= 1;
    }
    kept_.push_back(std::move(line));
  }
  const std::vector<UnreadableLine>& kept() const { return kept_; }
  std::int64_t count() const { return count_; }  // kept or not

 private:
  std::size_t keep_;
  std::vector<UnreadableLine> kept_;
  std::int64_t count_ = 0;
};

}  // namespace parvell
