#include "sheets/sheet_code.h"

#include <string>

#include "util/numbers.h"
#include "util/text.h"

namespace parvell {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The code being read; every step takes characters off its front.
class CodeText {
 public:
  // Letters upper-cased, one leading "0" or blank dropped, "-", ":" and "\\" read as "/".
  explicit CodeText(std::string_view code) : text_(upperText(code)) {
    if (!text_.empty() && (text_.front() == '0' || isBlank(text_.front()))) text_.erase(0, 1);
    for (char& c : text_) {
      if (c == '-' || c == ':' || c == '\\') c = '/';
    }
  }

  bool empty() const { return text_.empty(); }
  std::size_t size() const { return text_.size(); }
  char first() const { return text_.empty() ? '\0' : text_.front(); }
  // Tests on the second character are false when there is none.
  bool secondIs(char c) const { return text_.size() >= 2 && text_[1] == c; }
  bool secondIsOneOf(char a, char b) const { return secondIs(a) || secondIs(b); }
  void drop(std::size_t n) { text_.erase(0, n); }
  void dropSlash() {
    if (first() == '/') drop(1);
  }
  void insertZero() { text_.insert(text_.begin(), '0'); }
  void insertZeroBeforeSlash() {
    if (secondIs('/')) insertZero();
  }
  const std::string& rest() const { return text_; }

  // The first two characters read as a number: blanks and one "+" skipped, then the digits up
  // to the first other character. "1/" reads 1, "NW" reads 0.
  // `written` is set when the piece holds digits and reads 0.
  std::int32_t piece(bool* writtenZero = nullptr) const {
    const std::size_t n = text_.size() < 2 ? text_.size() : 2;
    std::size_t i = 0;
    while (i < n && isBlank(text_[i])) ++i;
    if (i < n && text_[i] == '+') ++i;
    const std::size_t digits = i;
    std::int32_t value = 0;
    for (; i < n && text_[i] >= '0' && text_[i] <= '9'; ++i) value = value * 10 + (text_[i] - '0');
    if (writtenZero && i > digits && value == 0) *writtenZero = true;
    return value;
  }

 private:
  std::string text_;
};

std::int32_t quadrantOf(std::string_view pair) {
  if (pair == "NW") return 1;
  if (pair == "SW") return 2;
  if (pair == "NE") return 3;
  if (pair == "SE") return 4;
  return -1;
}

}  // namespace

SheetCodeParts parseSheetCode(std::string_view code) {
  SheetCodeParts parts;
  CodeText t(code);

  parts.series = t.piece();
  t.drop(2);
  t.dropSlash();
  if (t.empty()) return parts;

  parts.letter = static_cast<unsigned char>(t.first()) - 64;
  t.drop(1);
  // A quadrant straight after the letter (58A/NW) stands where the number would: make that
  // number an explicit 0 so that the quadrant is read in its own place below.
  const bool quadrantAfterLetter = t.size() > 2 && t.secondIsOneOf('N', 'S');
  if (quadrantAfterLetter) t.insertZero();
  t.dropSlash();
  // A zero put in stands for a number that is not there; a 0 the user wrote is one (58A/0).
  const bool ownDigits = !quadrantAfterLetter && (!t.secondIs('/') || isDigit(t.first()));
  t.insertZeroBeforeSlash();  // a one-digit number: 1/1 reads as 01/1
  parts.number = t.piece(ownDigits ? &parts.zeroCell : nullptr);
  t.drop(2);
  t.dropSlash();
  if (t.empty()) return parts;

  const bool ownSubDigits = !t.secondIs('/') || isDigit(t.first());
  t.insertZeroBeforeSlash();
  if (isDigit(t.first())) {
    parts.subNumber = t.piece(ownSubDigits ? &parts.zeroCell : nullptr);
    t.drop(3);  // the piece and the separator behind it
  }
  if (t.empty()) return parts;

  if (t.first() == 'N' || t.first() == 'S') parts.quadrant = quadrantOf(std::string_view(t.rest()).substr(0, 2));
  t.drop(2);
  // The 2.5 minute cell follows the quadrant letters directly: NE2 is cell 2, while in NE/2
  // the rest is not a number and the level is left out.
  if (!t.empty()) {
    parts.quadNumber = textToInt(t.rest());
    if (parts.quadNumber == 0 && isDigit(trimBlanks(t.rest()).c_str()[0])) parts.zeroCell = true;
  }
  return parts;
}

}  // namespace parvell
