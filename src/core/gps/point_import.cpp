#include "gps/point_import.h"

#include <cmath>
#include <cstdint>

#include "gps/mapinfo_export.h"
#include "gps/point_record.h"
#include "platform/errors.h"
#include "util/numbers.h"
#include "util/text.h"
#include "util/unicode_text.h"

namespace parvell {

namespace {

constexpr std::int64_t kMillisecondsPerDegree = 3600000;

// The angle in whole milliseconds of arc, the unit the records are written in.
std::int64_t milliseconds(double degrees) { return std::llround(degrees * kMillisecondsPerDegree); }

std::string shownName(const std::string& detail) { return detail.empty() ? "" : " (" + detail + ")"; }

}  // namespace

DmsTexts dmsTexts(double degrees) {
  const std::int64_t total = milliseconds(degrees);
  const std::int64_t ms = total < 0 ? -total : total;
  const std::int64_t secondsMs = ms % 60000;
  std::string thousandths = std::to_string(secondsMs % 1000);
  thousandths.insert(0, 3 - thousandths.size(), '0');
  return {(total < 0 ? "-" : "") + std::to_string(ms / kMillisecondsPerDegree),
          std::to_string(ms % kMillisecondsPerDegree / 60000), std::to_string(secondsMs / 1000) + "." + thousandths};
}

namespace {

// A name's characters, composed, with the commas and control characters as blanks.
std::u32string lettersOfName(std::string_view name) {
  std::u32string letters = composedText(isUtf8(name) ? unicodeOfUtf8(name) : unicodeOfText(name));
  // A comma would split the field, a line end the record; no control character belongs in a
  // line of text.
  for (char32_t& c : letters) {
    if (c == U',' || c < 0x20 || c == 0x7F) c = U' ';
  }
  return letters;
}

}  // namespace

bool nameFitsCodePage(std::string_view name) { return fitsCodePage(lettersOfName(name)); }

std::string detailOfName(std::string_view name, std::size_t room, bool utf8) {
  const std::u32string letters = lettersOfName(name);
  if (utf8) return cutUtf8(trimBlanks(utf8OfUnicode(letters)), room);
  return cut(trimBlanks(textOfUnicode(letters)), room);
}

std::string whyPointHasNoPlace(const ImportedPoint& p) {
  // The export stops on a position off the globe: such a point has no place in the set.
  if (!std::isfinite(p.lon) || !std::isfinite(p.lat) || std::fabs(p.lat) > 90 || std::fabs(p.lon) > 180) {
    return "its position is not on the globe";
  }
  // A record whose X reads 0 or less carries no fix: the traverse would place it by the
  // station before it, somewhere the point never was.
  if (milliseconds(p.lon) <= 0) {
    return "its longitude " + formatReal(0, 6, p.lon) + " is 0 or less, which a record cannot hold as a fix";
  }
  return {};
}

std::string unnamedLeftOut(std::size_t count) {
  return "Left out " + std::to_string(count) + (count == 1 ? " more point" : " more points") +
         " without a fix (off the globe, or a longitude of 0 or less), not named one by one";
}

void refuseTooManyPoints(std::size_t count, std::size_t linesHeld, std::string_view fileName) {
  throw RunError(Fault::Export, 0,
                 std::string(fileName) + " holds " + std::to_string(count) + " points; with the " +
                     std::to_string(linesHeld) + " lines of the set that is more than the " +
                     std::to_string(kMaxPointSetLines) +
                     " lines a set can hold, so none was added (take fewer with --thin METRES, --every N or "
                     "--first N)");
}

PointImport importPoints(const std::vector<ImportedPoint>& points, std::string_view fileName, std::string_view set,
                         std::string_view serial, std::size_t linesHeld, bool utf8Set) {
  struct Kept {
    DmsTexts y, x;
    std::string name;
  };
  std::vector<Kept> kept;
  PointImport result;
  std::size_t number = 0;
  for (const ImportedPoint& p : points) {
    ++number;
    const std::string label = "Left out point " + std::to_string(number) +
                              shownName(detailOfName(p.name, kStr32, utf8Set));
    if (const std::string why = whyPointHasNoPlace(p); !why.empty()) {
      result.leftOut.push_back(label + ": " + why);
      continue;
    }
    kept.push_back({dmsTexts(p.lat), dmsTexts(p.lon), p.name});
  }
  if (linesHeld + kept.size() > static_cast<std::size_t>(kMaxPointSetLines)) {
    refuseTooManyPoints(kept.size(), linesHeld, fileName);
  }

  // One name beyond code page 1252 makes the whole set UTF-8; otherwise its bytes stay as ever.
  result.utf8 = utf8Set;
  for (const Kept& k : kept) result.utf8 = result.utf8 || !nameFitsCodePage(k.name);
  PointEntry entry;
  entry.utf8 = result.utf8;
  entry.set = result.utf8 && !isUtf8(set) ? utf8OfUnicode(unicodeOfText(set)) : std::string(set);
  entry.serial = std::string(serial);
  for (const Kept& k : kept) {
    entry.northDeg = k.y.degrees;
    entry.northMin = k.y.minutes;
    entry.northSec = k.y.seconds;
    entry.eastDeg = k.x.degrees;
    entry.eastMin = k.x.minutes;
    entry.eastSec = k.x.seconds;
    // What the record holds besides its Detail: Ser, the ", " before Y, X and Detail, the
    // angles with their two "~", and the "," before the empty Ang and Dist.
    const std::size_t fixed = entry.set.size() + trimBlanks(str255(entry.serial)).size() + 3 * 2 + k.y.degrees.size() +
                              k.y.minutes.size() + k.y.seconds.size() + k.x.degrees.size() + k.x.minutes.size() +
                              k.x.seconds.size() + 2 * 2 + 2;
    if (fixed > kStr255) {
      throw RunError(Fault::Export, 0,
                     "The set name " + entry.set + " leaves no room for a record of " + std::string(fileName));
    }
    entry.detail = detailOfName(k.name, kStr255 - fixed, result.utf8);
    AddedPoint added = addPointRecord(entry);
    result.records.push_back(std::move(added.record));
    entry.serial = std::move(added.nextSerial);
  }
  result.nextSerial = entry.serial;
  return result;
}

std::string serialAfter(const std::vector<std::string>& lines) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    std::string rest = str255(*line);
    const std::string ser = trimBlanks(nextField(rest));
    std::size_t digits = ser.size();
    while (digits > 0 && ser[digits - 1] >= '0' && ser[digits - 1] <= '9') --digits;
    const std::string number = ser.substr(digits);
    if (number.empty()) continue;
    // Past 18 digits the count no longer fits: start again rather than wrap round.
    if (number.size() > 18) return "1";
    return std::to_string(std::stoll(number) + 1);
  }
  return "1";
}

std::string importedMessage(std::size_t count, std::string_view fileName) {
  return "Imported " + std::to_string(count) + (count == 1 ? " point from " : " points from ") + std::string(fileName);
}

}  // namespace parvell
