// Points of GIS files become records of the point set through code of our own: the CSV reader
// (any bytes a spreadsheet or a receiver's tool may have written) and the conversion of points
// into records (any position a reader may hand on, NaN and infinities included, any name).
// The GIS formats GDAL reads are not fuzzed here: only the program's own code is.
// - readCsvPoints either refuses the text (no latitude and longitude columns) or gives points;
// - every record is one line of at most 255 characters with its six fields, Ang and Dist
//   empty, its serial continuing from the one before, and reads back (through the record
//   readers' dmsToDecimal) within half a thousandth of a second of its point;
// - each point is a record or left out, never both; a longitude that would read 0 or less is
//   always left out; more records than the set takes raise the error and make nothing.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gps/csv_points.h"
#include "gps/mapinfo_export.h"
#include "gps/point_import.h"
#include "gps/point_record.h"
#include "platform/errors.h"
#include "util/dms.h"
#include "util/numbers.h"
#include "util/text.h"
#include "util/unicode_text.h"

namespace {

using namespace parvell;
using fuzzing::check;

// A coordinate: often an ordinary one, sometimes any 64-bit pattern (NaN, infinities, huge).
double coordinate(fuzzing::InputReader& in, double range) {
  const std::uint8_t how = in.byte();
  const std::uint64_t bits = in.u64();
  if (how % 4 == 0) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  return (static_cast<double>(bits % 2000000001) / 1000000000.0 - 1.0) * range;
}

bool becomesRecord(const ImportedPoint& p) {
  return std::isfinite(p.lon) && std::isfinite(p.lat) && std::fabs(p.lat) <= 90 && std::fabs(p.lon) <= 180 &&
         std::llround(p.lon * 3600000) > 0;
}

void checkImport(const std::vector<ImportedPoint>& points, const std::string& set, const std::string& serial,
                 std::size_t held) {
  const auto kept = static_cast<std::size_t>(std::count_if(points.begin(), points.end(), becomesRecord));
  PointImport import;
  try {
    import = importPoints(points, "f.csv", set, serial, held);
  } catch (const RunError& e) {
    // Too many records is the one failure: the set names here always leave room for a record.
    check(e.fault() == Fault::Export);
    check(held + kept > static_cast<std::size_t>(kMaxPointSetLines));
    return;
  }
  check(held + kept <= static_cast<std::size_t>(kMaxPointSetLines));
  check(import.records.size() == kept);
  check(import.records.size() + import.leftOut.size() == points.size());

  // A name beyond code page 1252 makes the records UTF-8, the set name with them.
  for (const ImportedPoint& p : points) {
    if (becomesRecord(p) && !nameFitsCodePage(p.name)) check(import.utf8);
  }
  PointEntry entry;
  entry.set = import.utf8 && !isUtf8(set) ? utf8OfUnicode(unicodeOfText(set)) : set;
  entry.serial = serial;
  std::size_t r = 0;
  for (const ImportedPoint& p : points) {
    if (!becomesRecord(p)) continue;
    const std::string& record = import.records[r++];
    check(record.size() <= kStr255);
    check(record.find_first_of("\r\n") == std::string::npos);
    std::string rest = record;
    const std::string ser = nextField(rest);
    const double y = dmsToDecimal(str32(nextField(rest)));
    const double x = dmsToDecimal(str32(nextField(rest)));
    nextField(rest);
    check(rest == ",");  // the Detail kept its field: Ang and Dist follow, empty
    check(x > 0);
    check(std::fabs(x - p.lon) <= 0.0005 / 3600 + 1e-9);
    check(std::fabs(y - p.lat) <= 0.0005 / 3600 + 1e-9);
    // The serial as ADD advances it.
    check(ser == entry.set + trimBlanks(str255(entry.serial)));
    // A UTF-8 record never holds half a letter of a name.
    if (import.utf8 && isUtf8(entry.set + serial)) check(isUtf8(record));
    entry.serial = addPointRecord(entry).nextSerial;
  }
  check(import.nextSerial == entry.serial);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::InputReader in(data, size);
  // The set name and serial are typed: a comma or a line end in them breaks a record as it
  // breaks one ADD makes, which is the user's to see; the names of points are what is fuzzed.
  std::string set = in.shortText(40);
  std::string serial = in.shortText(12);
  for (std::string* typed : {&set, &serial}) {
    for (char& c : *typed) {
      if (c == ',' || c == '\r' || c == '\n') c = '_';
    }
  }
  // Mostly small sets; now and then one near the 999 lines a set holds.
  const std::uint8_t heldByte = in.byte();
  const std::size_t held = heldByte < 200 ? heldByte % 8 : 990 + heldByte % 12;

  if (in.byte() % 2 == 0) {
    // Points as a reader hands them on.
    std::vector<ImportedPoint> points(in.byte() % 24);
    for (ImportedPoint& p : points) {
      p.lon = coordinate(in, 200);
      p.lat = coordinate(in, 100);
      p.name = in.shortText(300);
    }
    checkImport(points, set, serial, held);
    return 0;
  }
  // A CSV file.
  const std::string text = in.rest();
  CsvPoints csv;
  try {
    csv = readCsvPoints(text, "f.csv");
  } catch (const RunError& e) {
    check(e.fault() == Fault::Export);
    return 0;
  }
  // Read a few bytes at a time, as a file is, the same points and the same rows left out.
  CsvPoints pieces;
  std::size_t at = 0;
  readCsvPieces(
      [&](char* buffer, std::size_t size) {
        const std::size_t got = std::min({size, std::size_t{3}, text.size() - at});
        std::copy_n(text.data() + at, got, buffer);
        at += got;
        return got;
      },
      "f.csv",
      [&](ImportedPoint&& p) {
        pieces.points.push_back(std::move(p));
        return true;
      },
      pieces.leftOut);
  check(pieces.leftOut == csv.leftOut && pieces.points.size() == csv.points.size());
  for (std::size_t i = 0; i < csv.points.size(); ++i) {
    const ImportedPoint &a = pieces.points[i], &b = csv.points[i];
    check(a.name == b.name && (a.lon == b.lon || (a.lon != a.lon && b.lon != b.lon)) &&
          (a.lat == b.lat || (a.lat != a.lat && b.lat != b.lat)));
  }
  checkImport(csv.points, set, serial, held);
  return 0;
}
