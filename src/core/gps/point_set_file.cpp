/*
 * Decides whether a point set has anything worth writing, moves it between memory and its file,
 * and derives a decimal-degree copy. The checks before an export and before a save share one blank
 * test but differ in reach: an export looks only at the part of a line that record readers see, a
 * save at the whole line. Loading keeps lines at full length and the UTF-8 mark at the front of
 * the first, so writing the same lines back preserves both.
 */
#include "gps/point_set_file.h"

#include <algorithm>
#include <limits>

#include "platform/files.h"
#include "util/dms.h"
#include "util/numbers.h"
#include "util/status.h"
#include "util/text.h"
#include "util/unicode_text.h"

namespace parvell {

namespace {

bool holdsNonBlank(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return !isBlank(c); });
}

// Every reader of records reads a line up to its 255th character: what lies beyond it is never
// part of a station.
bool holdsStation(std::string_view line) { return holdsNonBlank(line.substr(0, kStr255)); }

// Hands its flag back unchanged, so both checks below report and return in one step.
bool reportedNoPoints(Host& host, bool points) {
  if (!points) showStatus(host, kNoPointsToExport, 0);
  return points;
}

}  // namespace

bool holdsPoints(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return holdsStation(line); });
}

bool holdsText(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return holdsNonBlank(line); });
}

bool checkPointsToExport(Host& host, const std::vector<std::string>& lines) {
  return reportedNoPoints(host, holdsPoints(lines));
}

bool checkPointsToExport(Host& host) {
  bool points = false;
  {
    // The inner block ends the reader's life before any status is shown.
    files::TextReader in(kPointSetName);
    std::string line;
    while (!points && in.readLine(line)) points = holdsStation(line);
  }
  return reportedNoPoints(host, points);
}

bool pointSetFileIsUtf8(std::string_view name) {
  const files::ByteReader in(name);
  char head[3] = {};
  // A file shorter than three bytes fails the count and is taken as having no mark.
  return in.readAt(0, head, 3) == 3 && std::string_view(head, 3) == kUtf8Mark;
}

void writePointSetFile(const std::vector<std::string>& lines) {
  files::FileWriter out(kPointSetName);
  for (const std::string& line : lines) out.writeLine(line);
  out.commit();
}

bool savePointSet(Host& host, const std::vector<std::string>& lines) {
  // Text lying only beyond the 255th character is still saved here, although the export check
  // would find no station in that set.
  if (!holdsText(lines)) {
    showStatus(host, kNoPointsToSave, 0);
    return false;
  }
  writePointSetFile(lines);
  showStatus(host, std::string("Contents saved to file ") + kPointSetName, 0);
  return true;
}

namespace {

std::vector<std::string> readWholeLines(std::string_view name) {
  files::TextReader in(name);
  std::vector<std::string> lines;
  std::string line;
  // The memo holds lines of any length; only the readers of records cut them.
  while (in.readLine(line, std::numeric_limits<std::size_t>::max())) lines.push_back(line);
  // The file layer skips a byte-order mark; a set keeps it as the sign that it is UTF-8.
  if (!lines.empty() && pointSetFileIsUtf8(name)) lines.front().insert(0, kUtf8Mark);
  return lines;
}

}  // namespace

std::vector<std::string> loadPointSet(Host& host) {
  showStatus(host, std::string("Load file ") + kPointSetName + " now", 0);
  return readWholeLines(kPointSetLoadName);
}

std::vector<std::string> readPointSetFile() { return readWholeLines(kPointSetName); }

// Each nextField call takes one field off the front of rest, so the order Ser, Y, X must stay.
// "SET-1, 12~30~15, 76~45~10, Well,45,100" gives Y 12.50416667 and X 76.75277778, and leaves "
// Well,45,100" to be appended.
std::string decimalXYLine(std::string_view memoLine, unsigned* unreadable) {
  std::string rest = str255(memoLine);
  const std::string ser = nextField(rest);
  bool yRead, xRead;
  const double y = dmsToDecimal(str32(nextField(rest)), yRead);
  const double x = dmsToDecimal(str32(nextField(rest)), xRead);
  if (unreadable) *unreadable = (yRead ? 0u : 1u) | (xRead ? 0u : 2u);
  return str255(ser + "," + formatReal(12, 8, y) + "," + formatReal(12, 8, x) + ", " + rest);
}

void writeDecimalXY(Host& host, const std::vector<std::string>& lines, UnreadableLines* unreadable) {
  files::FileWriter out(kDecimalXYName);
  std::int64_t number = 0;
  for (const std::string& line : lines) {
    unsigned unread = 0;
    out.writeLine(decimalXYLine(line, &unread));
    // Counted for every line, blank ones too, so a reported number is the line's place in the
    // memo, starting at 1.
    ++number;
    // The names follow the bit order of decimalXYLine: bit 0 is Y, bit 1 is X.
    if (unreadable) unreadable->add(number, unread, {"Y", "X"}, cut(line, kStr255));
  }
  out.commit();
  showStatus(host, std::string("Contents saved as Dec xy ") + kDecimalXYName, 0);
}

}  // namespace parvell
