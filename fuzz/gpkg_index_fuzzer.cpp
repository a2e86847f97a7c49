// The index layer's own GeoPackage writer on any sheets: texts of any bytes (quotes, NULs, broken
// UTF-8) and boxes of any doubles (negative, huge, infinite, NaN, denormal, corners in either
// order), repeated with shifts into a few hundred sheets so that the spatial index has two levels.
//
// A sheet with a corner that is not a number fails the write (std::runtime_error) and nothing is
// handed over; otherwise the file is handed over once and, read back through SQLite, is whole
// (integrity_check, and rtreecheck on the index the writer packs itself), holds every sheet under
// its fid with its texts and its geometry bytes as GeoPackage's header, envelope and WKB ring,
// and each index entry holds its sheet's box.
//
// Input: byte 0 picks how corners are read (bit 0: raw doubles, else small steps from 76 E 12 N)
// and byte 1 how many shifted copies of the sheets follow (0-31). Then sheets, each three texts
// (a length byte, 0-15, then the bytes) and four corners W N E S.

#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gpkg_writer.h"

namespace {

using parvell::gpkg::SheetFeature;

using parvell::fuzzing::check;

struct Sheet {
  std::string code, osm, level;
  double west, north, east, south;
};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string text() {
    const std::size_t n = byte() % 16;
    std::string t;
    for (std::size_t i = 0; i < n && at_ < size_; ++i) t.push_back(static_cast<char>(data_[at_++]));
    return t;
  }
  double raw() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  // A small step from a base: twelfths of a degree, none of which a float holds exactly.
  double step(double base) { return base + static_cast<std::int8_t>(byte()) / 12.0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

PARVELL_FUZZ_CHECKER double doubleAt(const unsigned char* b, std::size_t at) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[at + static_cast<std::size_t>(i)];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

PARVELL_FUZZ_CHECKER std::uint32_t uint32At(const unsigned char* b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

// Equal as stored: NaN never reaches a file, and -0.0 is written as it is.
PARVELL_FUZZ_CHECKER bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

PARVELL_FUZZ_CHECKER std::string oneText(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK);
  std::string out;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* t = sqlite3_column_text(stmt, 0);
    out = t ? reinterpret_cast<const char*>(t) : "NULL";
  }
  sqlite3_finalize(stmt);
  return out;
}

PARVELL_FUZZ_CHECKER std::string_view columnBytes(sqlite3_stmt* stmt, int c) {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, c));
  return {p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))};
}

PARVELL_FUZZ_CHECKER void checkFile(const std::vector<unsigned char>& bytes, const std::vector<Sheet>& sheets) {
  sqlite3* db = nullptr;
  check(sqlite3_open(":memory:", &db) == SQLITE_OK);
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  check(copy != nullptr);
  std::memcpy(copy, bytes.data(), bytes.size());
  check(sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                            static_cast<sqlite3_int64>(bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK);
  check(oneText(db, "PRAGMA application_id") == "1196444487");
  check(oneText(db, "PRAGMA integrity_check") == "ok");
  check(oneText(db, "SELECT rtreecheck('rtree_sheets_geom')") == "ok");
  check(oneText(db, "SELECT count(*) FROM rtree_sheets_geom") == std::to_string(sheets.size()));
  check(oneText(db, "SELECT feature_count FROM gpkg_ogr_contents") == std::to_string(sheets.size()));

  sqlite3_stmt* stmt = nullptr;
  check(sqlite3_prepare_v2(db,
                           "SELECT s.fid, s.code, s.osm, s.level, s.geom, r.minx, r.maxx, r.miny, r.maxy FROM sheets s "
                           "JOIN rtree_sheets_geom r ON r.id = s.fid ORDER BY s.fid",
                           -1, &stmt, nullptr) == SQLITE_OK);
  std::size_t i = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    check(i < sheets.size());
    const Sheet& s = sheets[i];
    check(sqlite3_column_int64(stmt, 0) == static_cast<std::int64_t>(i) + 1);
    check(columnBytes(stmt, 1) == s.code && columnBytes(stmt, 2) == s.osm && columnBytes(stmt, 3) == s.level);
    const std::string_view g = columnBytes(stmt, 4);
    check(g.size() == 133);
    const auto* b = reinterpret_cast<const unsigned char*>(g.data());
    check(b[0] == 'G' && b[1] == 'P' && b[2] == 0 && b[3] == 3 && uint32At(b, 4) == 4326);
    const double x0 = std::fmin(s.west, s.east), x1 = std::fmax(s.west, s.east);
    const double y0 = std::fmin(s.south, s.north), y1 = std::fmax(s.south, s.north);
    check(same(doubleAt(b, 8), x0) && same(doubleAt(b, 16), x1) && same(doubleAt(b, 24), y0) &&
          same(doubleAt(b, 32), y1));
    check(b[40] == 1 && uint32At(b, 41) == 3 && uint32At(b, 45) == 1 && uint32At(b, 49) == 5);
    const double ring[] = {s.west, s.north, s.east, s.north, s.east, s.south, s.west, s.south, s.west, s.north};
    for (std::size_t k = 0; k < 10; ++k) check(same(doubleAt(b, 53 + 8 * k), ring[k]));
    // The entry holds the box (SQLite reads the stored floats back as doubles, exactly).
    check(sqlite3_column_double(stmt, 5) <= x0 && sqlite3_column_double(stmt, 6) >= x1);
    check(sqlite3_column_double(stmt, 7) <= y0 && sqlite3_column_double(stmt, 8) >= y1);
    ++i;
  }
  check(i == sheets.size());
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  const bool raw = in.byte() & 1;
  const int copies = in.byte() % 32;
  std::vector<Sheet> given;
  while (in.more() && given.size() < 64) {
    Sheet s;
    s.code = in.text();
    s.osm = in.text();
    s.level = in.text();
    if (raw) {
      s.west = in.raw();
      s.north = in.raw();
      s.east = in.raw();
      s.south = in.raw();
    } else {
      s.west = in.step(76);
      s.north = in.step(12);
      s.east = in.step(76);
      s.south = in.step(12);
    }
    given.push_back(std::move(s));
  }
  // Shifted copies, a degree apart, so that the index has more than one node.
  std::vector<Sheet> sheets = given;
  for (int c = 1; c <= copies; ++c) {
    for (Sheet s : given) {
      s.west += c;
      s.east += c;
      sheets.push_back(std::move(s));
    }
  }
  bool notANumber = false;
  for (const Sheet& s : sheets) {
    for (double v : {s.west, s.north, s.east, s.south}) notANumber = notANumber || std::isnan(v);
  }

  std::vector<unsigned char> file;
  int handed = 0;
  try {
    parvell::gpkg::writeSheetIndex(
        sheets.size(),
        [&](std::size_t i) {
          const Sheet& s = sheets[i];
          return SheetFeature{s.code, s.osm, s.level, s.west, s.north, s.east, s.south};
        },
        [&](const unsigned char* bytes, std::size_t n) {
          ++handed;
          file.assign(bytes, bytes + n);
        });
  } catch (const std::runtime_error&) {
    check(notANumber && handed == 0);
    return 0;
  }
  check(!notANumber && handed == 1);
  checkFile(file, sheets);
  return 0;
}
