/*
 * Searches an upper-cased copy of the text and erases each match at the same offset in the
 * original.
 */
#include "calc/strip_name.h"

#include "util/text.h"

namespace parvell {

std::string stripName(std::string_view word, std::string_view text) {
  std::string result(text);
  // An empty word would match at 0 for ever.
  if (word.empty()) return result;
  const std::string upperWord = upperText(word);
  for (;;) {
    const std::size_t at = upperText(result).find(upperWord);
    if (at == std::string::npos || at >= kStr255) return result;
    result.erase(at, word.size());
  }
}

}  // namespace parvell
