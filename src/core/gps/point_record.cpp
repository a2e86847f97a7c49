#include "gps/point_record.h"

#include <cstdint>

#include "util/numbers.h"
#include "util/text.h"
#include "util/unicode_text.h"

namespace parvell {

std::string withoutCommas(std::string text) {
  for (char& c : text) {
    if (c == ',') c = ' ';
  }
  return text;
}

AddedPoint addPointRecord(const PointEntry& entry) {
  // A comma typed into any field would split it, and every reader would then take the later
  // fields one place along (a name's second half read as the angle, the angle as the distance):
  // it is written as a blank, which the record shows as it stands.
  PointEntry e = entry;
  for (std::string* text : {&e.set, &e.serial, &e.northDeg, &e.northMin, &e.northSec, &e.eastDeg, &e.eastMin,
                            &e.eastSec, &e.detail, &e.angle, &e.distance}) {
    *text = withoutCommas(std::move(*text));
  }
  const std::string ser = e.set + trimBlanks(str255(e.serial));
  std::string record = ser;
  record += ", " + e.northDeg + "~" + e.northMin + "~" + e.northSec;
  record += ", " + e.eastDeg + "~" + e.eastMin + "~" + e.eastSec;
  record += ", " + e.detail;
  record += "," + e.angle;
  record += "," + e.distance;

  // The next serial is read from the serial as typed, a comma and all; 64 bits: a serial of
  // 2147483647 goes on to 2147483648 rather than wrapping round.
  const std::int64_t next = std::int64_t{textToInt(str32(entry.serial))} + 1;
  std::string serial = std::to_string(next);
  if (serial.size() < 4) serial.insert(0, 4 - serial.size(), ' ');
  return {e.utf8 ? cutUtf8(record, kStr255) : str255(record), serial};
}

std::vector<std::string> memoLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    lines.emplace_back(text.substr(start, end - start));
    if (end == text.size()) break;
    // CR LF is skipped as one line end: in "a\r\nb" end is 1 and the next start 3, so no empty
    // line appears between.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::string memoText(const std::vector<std::string>& lines) {
  std::string text;
  // Line ends go between lines only, so {"a", ""} gives "a\n" here and needs the extra one below.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  // An empty last line needs a line end of its own, or it would not count as a line.
  if (!lines.empty() && lines.back().empty()) text += '\n';
  return text;
}

std::string memoAppendText(std::string_view text, std::string_view line) {
  const bool closed = text.empty() || text.back() == '\n' || text.back() == '\r';
  return (closed ? std::string() : std::string("\n")) + std::string(line);
}

}  // namespace parvell
