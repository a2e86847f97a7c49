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
#include <sys/mman.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gpkg_writer.h"

namespace {

using parvell::gpkg::SheetFeature;

using parvell::fuzzing::check;

struct Texts {
  std::string code, osm, level;
};

// A sheet: its texts (shared by its shifted copies) and its corners.
struct Sheet {
  const Texts* texts;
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
  check(oneText(db, "SELECT feature_count FROM gpkg_ogr_contents") == std::to_string(sheets.size()));

  // Every entry of the index, in one pass over it: an entry a sheet, each under its sheet's fid
  // (which with as many entries as sheets is an entry for every sheet), and its box.
  static std::vector<std::array<double, 4>> boxes;
  static std::vector<bool> seen;
  boxes.assign(sheets.size(), {});
  seen.assign(sheets.size(), false);
  sqlite3_stmt* stmt = nullptr;
  check(sqlite3_prepare_v2(db, "SELECT id, minx, maxx, miny, maxy FROM rtree_sheets_geom", -1, &stmt, nullptr) ==
        SQLITE_OK);
  std::size_t entries = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const std::int64_t id = sqlite3_column_int64(stmt, 0);
    check(id >= 1 && id <= static_cast<std::int64_t>(sheets.size()));
    const auto at = static_cast<std::size_t>(id - 1);
    check(!seen[at]);
    seen[at] = true;
    for (int k = 0; k < 4; ++k) boxes[at][static_cast<std::size_t>(k)] = sqlite3_column_double(stmt, k + 1);
    ++entries;
  }
  check(entries == sheets.size());
  sqlite3_finalize(stmt);

  check(sqlite3_prepare_v2(db, "SELECT fid, code, osm, level, geom FROM sheets ORDER BY fid", -1, &stmt, nullptr) ==
        SQLITE_OK);
  std::size_t i = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    check(i < sheets.size());
    const Sheet& s = sheets[i];
    check(sqlite3_column_int64(stmt, 0) == static_cast<std::int64_t>(i) + 1);
    check(columnBytes(stmt, 1) == s.texts->code && columnBytes(stmt, 2) == s.texts->osm &&
          columnBytes(stmt, 3) == s.texts->level);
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
    const std::array<double, 4>& box = boxes[i];
    check(box[0] <= x0 && box[1] >= x1 && box[2] <= y0 && box[3] >= y1);
    ++i;
  }
  check(i == sheets.size());
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// SQLite's own memory, from free lists kept for the whole run. SQLite is not built with the
// sanitizer, so the sanitizer's allocator behind its mallocs checks nothing of the writer's, yet
// it was most of an input's time (its quarantine, fill and fresh pages for each of the thousands
// of small blocks that parsing a schema takes). The writer's and this file's own memory stays
// under the sanitizer as before, and SQLite's reads of it still go through its interceptors.
// Like the checkers, the pool is not instrumented for coverage: it guides nothing.
class SqlitePool {
 public:
  static void install() {
    static const sqlite3_mem_methods methods{
        &SqlitePool::malloc,  &SqlitePool::free, &SqlitePool::realloc,  &SqlitePool::size,
        &SqlitePool::roundup, &SqlitePool::init, &SqlitePool::shutdown, nullptr};
    // One thread runs the inputs, so SQLite's mutexes and its memory statistics only cost time.
    check(sqlite3_config(SQLITE_CONFIG_SINGLETHREAD) == SQLITE_OK);
    check(sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK);
    check(sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK);
  }

 private:
  // A block is a power of two of 32 bytes or more, after a 16-byte header that holds its class
  // and the size asked for (SQLite wants 8-byte alignment); a free block holds the next free one
  // of its class. Blocks over 64 MB are mapped and unmapped each on its own.
  static constexpr int kHeader = 16, kSmallest = 5, kLargest = 26, kDirect = 255;
  struct Header {
    int sizeClass;
    int asked;
    Header* next;
  };
  static_assert(sizeof(Header) <= kHeader);
  static inline Header* freeBlocks[kLargest + 1] = {};

  PARVELL_FUZZ_CHECKER static int classOf(int n) {
    int k = kSmallest;
    while (k <= kLargest && (std::size_t{1} << k) < static_cast<std::size_t>(n) + kHeader) ++k;
    return k <= kLargest ? k : kDirect;
  }
  PARVELL_FUZZ_CHECKER static Header* headerOf(void* p) {
    return reinterpret_cast<Header*>(static_cast<unsigned char*>(p) - kHeader);
  }
  // Fresh memory, from the system rather than malloc: libFuzzer counts mallocs against frees in
  // each input and scans the whole heap for a leak whenever they differ, as they do for the
  // blocks a free list keeps.
  PARVELL_FUZZ_CHECKER static void* fromSystem(std::size_t n) {
    void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
  }
  // A small block is cut from a chunk of 64 MB; a chunk is never given back.
  PARVELL_FUZZ_CHECKER static Header* cut(std::size_t n) {
    static unsigned char* at = nullptr;
    static std::size_t left = 0;
    constexpr std::size_t kChunk = std::size_t{64} << 20;
    if (left < n) {
      at = static_cast<unsigned char*>(fromSystem(kChunk));
      if (!at) return nullptr;
      left = kChunk;
    }
    auto* block = reinterpret_cast<Header*>(at);
    at += n;
    left -= n;
    return block;
  }
  PARVELL_FUZZ_CHECKER static void* malloc(int n) {
    if (n <= 0) return nullptr;
    const int k = classOf(n);
    Header* block = k == kDirect ? nullptr : freeBlocks[k];
    if (block) {
      freeBlocks[k] = block->next;
    } else {
      block = static_cast<Header*>(k == kDirect ? fromSystem(static_cast<std::size_t>(n) + kHeader)
                                                : cut(std::size_t{1} << k));
      if (!block) return nullptr;
    }
    block->sizeClass = k;
    block->asked = n;
    return reinterpret_cast<unsigned char*>(block) + kHeader;
  }
  PARVELL_FUZZ_CHECKER static void free(void* p) {
    if (!p) return;
    Header* block = headerOf(p);
    if (block->sizeClass == kDirect) {
      munmap(block, static_cast<std::size_t>(block->asked) + kHeader);
      return;
    }
    block->next = freeBlocks[block->sizeClass];
    freeBlocks[block->sizeClass] = block;
  }
  PARVELL_FUZZ_CHECKER static int size(void* p) {
    if (!p) return 0;
    const Header* block = headerOf(p);
    return block->sizeClass == kDirect ? block->asked : (1 << block->sizeClass) - kHeader;
  }
  PARVELL_FUZZ_CHECKER static void* realloc(void* p, int n) {
    if (!p) return malloc(n);
    if (n <= size(p)) return p;
    void* bigger = malloc(n);
    if (!bigger) return nullptr;
    std::memcpy(bigger, p, static_cast<std::size_t>(size(p)));
    free(p);
    return bigger;
  }
  PARVELL_FUZZ_CHECKER static int roundup(int n) {
    const int k = classOf(n);
    return k == kDirect ? n : (1 << k) - kHeader;
  }
  static int init(void*) { return SQLITE_OK; }
  static void shutdown(void*) {}
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SqlitePool::install();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  const bool raw = in.byte() & 1;
  const int copies = in.byte() % 32;
  static std::vector<Texts> texts;
  static std::vector<Sheet> sheets;
  texts.clear();
  texts.reserve(64);  // the sheets point at their texts
  sheets.clear();
  while (in.more() && texts.size() < 64) {
    Texts& t = texts.emplace_back();
    t.code = in.text();
    t.osm = in.text();
    t.level = in.text();
    Sheet s{&t, 0, 0, 0, 0};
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
    sheets.push_back(s);
  }
  // Shifted copies, a degree apart, so that the index has more than one node.
  const std::size_t given = sheets.size();
  for (int c = 1; c <= copies; ++c) {
    for (std::size_t g = 0; g < given; ++g) {
      Sheet s = sheets[g];
      s.west += c;
      s.east += c;
      sheets.push_back(s);
    }
  }
  bool notANumber = false;
  for (const Sheet& s : sheets) {
    for (double v : {s.west, s.north, s.east, s.south}) notANumber = notANumber || std::isnan(v);
  }

  static std::vector<unsigned char> file;  // kept from input to input, with its memory
  file.clear();
  int handed = 0;
  try {
    parvell::gpkg::writeSheetIndex(
        sheets.size(),
        [&](std::size_t i) {
          const Sheet& s = sheets[i];
          return SheetFeature{s.texts->code, s.texts->osm, s.texts->level, s.west, s.north, s.east, s.south};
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
