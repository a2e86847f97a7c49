/*
 * Moves point-set text between Unicode and stored lines. No separate flag records the encoding:
 * isUtf8Set infers it from the first line, so code that reorders or drops that line must carry the
 * mark along.
 */
#include "gps/point_set_text.h"

#include "gps/point_record.h"
#include "util/text.h"
#include "util/unicode_text.h"

namespace parvell {

bool isUtf8Set(const std::vector<std::string>& lines) {
  return !lines.empty() && std::string_view(lines.front()).substr(0, kUtf8Mark.size()) == kUtf8Mark;
}

std::vector<std::string> pointSetOfText(std::u32string_view memoText) {
  const SetText text = setTextOf(memoText);
  std::vector<std::string> lines = memoLines(text.bytes);
  if (text.utf8 && !lines.empty()) lines.front().insert(0, kUtf8Mark);
  return lines;
}

std::u32string textOfPointSet(const std::vector<std::string>& lines) {
  if (!isUtf8Set(lines)) return unicodeOfText(memoText(lines));
  std::vector<std::string> bare = lines;
  bare.front().erase(0, kUtf8Mark.size());
  return unicodeOfUtf8(memoText(bare));
}

std::vector<std::string> asUtf8Set(std::vector<std::string> lines) {
  // Without this return a UTF-8 set would be decoded as single-byte text, encoded a second time
  // and given a second mark.
  if (isUtf8Set(lines)) return lines;
  for (std::string& line : lines) line = utf8OfUnicode(unicodeOfText(line));
  if (!lines.empty()) lines.front().insert(0, kUtf8Mark);
  return lines;
}

std::u32string unicodeOfSetText(std::string_view text, bool utf8) {
  return utf8 ? unicodeOfUtf8(text) : unicodeOfText(text);
}

}  // namespace parvell
