// The sheet index layer as a GeoPackage through SQLite. See gpkg_writer.h for why it does not go
// through GDAL. The tables are those of the GeoPackage standard (1.2) as GDAL itself writes them
// for a layer of polygons, so a file from here and one from GDAL read the same everywhere.

#include "gpkg_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

namespace parvell::gpkg {

namespace {

// "GPKG", as the standard's application id, and version 1.2.0.
constexpr int kApplicationId = 0x47504B47;
constexpr int kUserVersion = 10200;

constexpr const char* kWgs84Wkt =
    "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563,AUTHORITY[\"EPSG\",\"7030\"]],"
    "AUTHORITY[\"EPSG\",\"6326\"]],PRIMEM[\"Greenwich\",0,AUTHORITY[\"EPSG\",\"8901\"]],UNIT[\"degree\","
    "0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]],AXIS[\"Latitude\",NORTH],AXIS[\"Longitude\",EAST],"
    "AUTHORITY[\"EPSG\",\"4326\"]]";

// The tables every GeoPackage holds, and the layer's own, before its rows.
constexpr const char* kTables = R"sql(
CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL,srs_id INTEGER NOT NULL PRIMARY KEY,organization TEXT NOT NULL,organization_coordsys_id INTEGER NOT NULL,definition TEXT NOT NULL,description TEXT);
INSERT INTO gpkg_spatial_ref_sys VALUES ('Undefined Cartesian SRS',-1,'NONE',-1,'undefined','undefined Cartesian coordinate reference system');
INSERT INTO gpkg_spatial_ref_sys VALUES ('Undefined geographic SRS',0,'NONE',0,'undefined','undefined geographic coordinate reference system');
CREATE TABLE gpkg_contents (table_name TEXT NOT NULL PRIMARY KEY,data_type TEXT NOT NULL,identifier TEXT UNIQUE,description TEXT DEFAULT '',last_change DATETIME NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),min_x DOUBLE, min_y DOUBLE,max_x DOUBLE, max_y DOUBLE,srs_id INTEGER,CONSTRAINT fk_gc_r_srs_id FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys(srs_id));
CREATE TABLE gpkg_ogr_contents(table_name TEXT NOT NULL PRIMARY KEY,feature_count INTEGER DEFAULT NULL);
CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL,column_name TEXT NOT NULL,geometry_type_name TEXT NOT NULL,srs_id INTEGER NOT NULL,z TINYINT NOT NULL,m TINYINT NOT NULL,CONSTRAINT pk_geom_cols PRIMARY KEY (table_name, column_name),CONSTRAINT uk_gc_table_name UNIQUE (table_name),CONSTRAINT fk_gc_tn FOREIGN KEY (table_name) REFERENCES gpkg_contents(table_name),CONSTRAINT fk_gc_srs FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys (srs_id));
CREATE TABLE gpkg_extensions (table_name TEXT,column_name TEXT,extension_name TEXT NOT NULL,definition TEXT NOT NULL,scope TEXT NOT NULL,CONSTRAINT ge_tce UNIQUE (table_name, column_name, extension_name));
CREATE TABLE "sheets" ( "fid" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "geom" POLYGON, "code" TEXT, "osm" TEXT, "level" TEXT);
CREATE VIRTUAL TABLE "rtree_sheets_geom" USING rtree(id, minx, maxx, miny, maxy);
INSERT INTO gpkg_geometry_columns VALUES ('sheets','geom','POLYGON',4326,0,0);
INSERT INTO gpkg_extensions VALUES ('sheets','geom','gpkg_rtree_index','http://www.geopackage.org/spec120/#extension_rtree','write-only');
)sql";

// What keeps the spatial index and the feature count right when another program edits the layer
// later. They are in the file from the start, but off while the writer fills both itself: the
// ST_ functions are those GeoPackage readers provide, which SQLite alone does not have.
constexpr const char* kTriggers = R"sql(
CREATE TRIGGER "rtree_sheets_geom_insert" AFTER INSERT ON "sheets" WHEN (new."geom" NOT NULL AND NOT ST_IsEmpty(NEW."geom")) BEGIN INSERT OR REPLACE INTO "rtree_sheets_geom" VALUES (NEW."fid",ST_MinX(NEW."geom"), ST_MaxX(NEW."geom"),ST_MinY(NEW."geom"), ST_MaxY(NEW."geom")); END;
CREATE TRIGGER "rtree_sheets_geom_update1" AFTER UPDATE OF "geom" ON "sheets" WHEN OLD."fid" = NEW."fid" AND (NEW."geom" NOTNULL AND NOT ST_IsEmpty(NEW."geom")) BEGIN INSERT OR REPLACE INTO "rtree_sheets_geom" VALUES (NEW."fid",ST_MinX(NEW."geom"), ST_MaxX(NEW."geom"),ST_MinY(NEW."geom"), ST_MaxY(NEW."geom")); END;
CREATE TRIGGER "rtree_sheets_geom_update2" AFTER UPDATE OF "geom" ON "sheets" WHEN OLD."fid" = NEW."fid" AND (NEW."geom" ISNULL OR ST_IsEmpty(NEW."geom")) BEGIN DELETE FROM "rtree_sheets_geom" WHERE id = OLD."fid"; END;
CREATE TRIGGER "rtree_sheets_geom_update3" AFTER UPDATE ON "sheets" WHEN OLD."fid" != NEW."fid" AND (NEW."geom" NOTNULL AND NOT ST_IsEmpty(NEW."geom")) BEGIN DELETE FROM "rtree_sheets_geom" WHERE id = OLD."fid"; INSERT OR REPLACE INTO "rtree_sheets_geom" VALUES (NEW."fid",ST_MinX(NEW."geom"), ST_MaxX(NEW."geom"),ST_MinY(NEW."geom"), ST_MaxY(NEW."geom")); END;
CREATE TRIGGER "rtree_sheets_geom_update4" AFTER UPDATE ON "sheets" WHEN OLD."fid" != NEW."fid" AND (NEW."geom" ISNULL OR ST_IsEmpty(NEW."geom")) BEGIN DELETE FROM "rtree_sheets_geom" WHERE id IN (OLD."fid", NEW."fid"); END;
CREATE TRIGGER "rtree_sheets_geom_delete" AFTER DELETE ON "sheets" WHEN old."geom" NOT NULL BEGIN DELETE FROM "rtree_sheets_geom" WHERE id = OLD."fid"; END;
CREATE TRIGGER "trigger_insert_feature_count_sheets" AFTER INSERT ON "sheets" BEGIN UPDATE gpkg_ogr_contents SET feature_count = feature_count + 1 WHERE lower(table_name) = lower('sheets'); END;
CREATE TRIGGER "trigger_delete_feature_count_sheets" AFTER DELETE ON "sheets" BEGIN UPDATE gpkg_ogr_contents SET feature_count = feature_count - 1 WHERE lower(table_name) = lower('sheets'); END;
)sql";

// An open database, closed with the object; SQLite's failures raised with its message.
class Database {
 public:
  Database() {
    // The memdb file system keeps the whole file in one block of memory, which is then handed
    // over as it stands; a name without a leading slash is this connection's alone.
    const int rc = sqlite3_open_v2("file:parvell-gpkg?vfs=memdb", &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) fail("cannot make the file");
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* handle() const { return db_; }

  void exec(const char* sql, const char* what) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(what);
  }

  [[noreturn]] void fail(const std::string& what) const {
    const char* message = db_ ? sqlite3_errmsg(db_) : nullptr;
    throw std::runtime_error(message && *message ? what + " (" + message + ")" : what);
  }

 private:
  sqlite3* db_ = nullptr;
};

// A prepared statement, finalized with the object.
class Statement {
 public:
  Statement(Database& db, const char* sql, const char* what) : db_(db), what_(what) {
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) db.fail(what);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void text(int at, std::string_view value) {
    check(sqlite3_bind_text(stmt_, at, value.data(), static_cast<int>(value.size()), SQLITE_STATIC));
  }
  void copiedText(int at, std::string_view value) {
    check(sqlite3_bind_text(stmt_, at, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
  }
  void blob(int at, const void* data, std::size_t size) {
    check(sqlite3_bind_blob(stmt_, at, data, static_cast<int>(size), SQLITE_STATIC));
  }
  void real(int at, double value) { check(sqlite3_bind_double(stmt_, at, value)); }
  void integer(int at, std::int64_t value) { check(sqlite3_bind_int64(stmt_, at, value)); }
  void null(int at) { check(sqlite3_bind_null(stmt_, at)); }

  // Runs the statement once, then makes it ready for the next values.
  void run() {
    if (sqlite3_step(stmt_) != SQLITE_DONE) db_.fail(what_);
    sqlite3_reset(stmt_);
  }
  // The first column of the statement's one row, 0 when it has none.
  std::int64_t integerResult() {
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) db_.fail(what_);
    const std::int64_t value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt_, 0) : 0;
    sqlite3_reset(stmt_);
    return value;
  }

 private:
  void check(int rc) const {
    if (rc != SQLITE_OK) db_.fail(what_);
  }

  Database& db_;
  const char* what_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Rows put into one table many at a time: a statement of up to kRows rows. Each statement costs
// SQLite its start and end (for an AUTOINCREMENT table, a read and a write of its sequence as
// well), most of the price of a row this small. The rows still go in one after another, in the
// order given, so the file is the same as with a statement a row.
class ManyRows {
 public:
  static constexpr std::size_t kRows = 64;

  // head: "INSERT INTO t (...) VALUES ", row: "(?,?)".
  ManyRows(Database& db, std::string head, std::string row, const char* what)
      : db_(db), head_(std::move(head)), row_(std::move(row)), what_(what) {}

  // The statement for rows rows (1 to kRows), made the first time it is asked for; its
  // parameters are the rows' values one row after another.
  Statement& of(std::size_t rows) {
    std::unique_ptr<Statement>& made = made_[rows];
    if (!made) {
      std::string sql = head_ + row_;
      for (std::size_t r = 1; r < rows; ++r) sql += "," + row_;
      made = std::make_unique<Statement>(db_, sql.c_str(), what_);
    }
    return *made;
  }

 private:
  Database& db_;
  std::string head_, row_;
  const char* what_;
  std::map<std::size_t, std::unique_ptr<Statement>> made_;
};

// A GeoPackage geometry: its header ("GP", version 0, flags: little-endian with an envelope of
// minx, maxx, miny, maxy; then the srs_id), the envelope, and the polygon as little-endian WKB.
class BoxGeometry {
 public:
  static constexpr std::size_t kSize = 8 + 4 * 8 + 1 + 4 + 4 + 4 + 5 * 2 * 8;

  BoxGeometry() {
    std::size_t at = 0;
    put8(at, 'G');
    put8(at, 'P');
    put8(at, 0);     // version
    put8(at, 0x03);  // envelope [minx, maxx, miny, maxy], little-endian
    put32(at, 4326);
    at = 40;
    put8(at, 1);   // little-endian WKB
    put32(at, 3);  // polygon
    put32(at, 1);  // one ring
    put32(at, 5);  // of five points, the last the first again
  }

  void set(double minX, double maxX, double minY, double maxY, const SheetFeature& s) {
    std::size_t at = 8;
    for (double v : {minX, maxX, minY, maxY}) putDouble(at, v);
    at = 53;
    for (double v : {s.west, s.north, s.east, s.north, s.east, s.south, s.west, s.south, s.west, s.north}) {
      putDouble(at, v);
    }
  }

  const unsigned char* data() const { return bytes_.data(); }

 private:
  void put8(std::size_t& at, unsigned v) { bytes_[at++] = static_cast<unsigned char>(v); }
  void put32(std::size_t& at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) put8(at, (v >> (8 * i)) & 0xFF);
  }
  // Fourteen doubles a sheet: on a little-endian machine their bytes are copied as they stand.
  void putDouble(std::size_t& at, double v) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&bytes_[at], &v, sizeof v);
      at += sizeof v;
    } else {
      std::uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      for (int i = 0; i < 8; ++i) put8(at, static_cast<unsigned>((bits >> (8 * i)) & 0xFF));
    }
  }

  std::array<unsigned char, kSize> bytes_{};
};

// ---- The spatial index, packed in one pass ----
//
// Inserted a row at a time through SQLite's R-tree module, the index of a whole level took five
// times as long as the rest of the file. It is built here instead, as the R-tree module itself
// would read it: the tables behind the virtual table rtree_sheets_geom hold its nodes (_node: the
// node's number and its bytes; node 1 the root), where each leaf node holds a row (_rowid) and
// each node but the root has its parent (_parent). A node's bytes: the tree's depth (root only)
// and the number of cells, as big-endian 16-bit numbers, then a cell after another, each the row
// id (leaf) or child node number as a big-endian 64-bit number, then minx, maxx, miny, maxy as
// big-endian 32-bit floats; the rest of the node is zeros. The nodes are filled whole, the
// entries grouped by Sort-Tile-Recursive packing: in vertical slices by their centres' x, then in
// each slice by y, so that every node covers a compact patch of the map.

using Box = std::array<float, 4>;  // minx, maxx, miny, maxy

struct IndexEntry {
  std::int64_t id;  // row id (leaf) or node number
  Box box;
};

// A box's sides as the floats the index keeps, rounded outward so that the entry always holds
// the geometry; a side beyond a float's range is the widest float or an infinity.
constexpr double kFloatMax = std::numeric_limits<float>::max();
constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();

float down(double d) {
  if (d > kFloatMax) return std::numeric_limits<float>::max();
  if (d < -kFloatMax) return -kFloatInfinity;
  const auto f = static_cast<float>(d);
  return f > d ? std::nextafter(f, -kFloatInfinity) : f;
}
float up(double d) {
  if (d < -kFloatMax) return -std::numeric_limits<float>::max();
  if (d > kFloatMax) return kFloatInfinity;
  const auto f = static_cast<float>(d);
  return f < d ? std::nextafter(f, kFloatInfinity) : f;
}

Box unionOf(const IndexEntry* first, std::size_t n) {
  Box b = first->box;
  for (std::size_t i = 1; i < n; ++i) {
    const Box& c = first[i].box;
    b[0] = std::min(b[0], c[0]);
    b[1] = std::max(b[1], c[1]);
    b[2] = std::min(b[2], c[2]);
    b[3] = std::max(b[3], c[3]);
  }
  return b;
}

// Orders entries so that each run of perNode makes a node (Sort-Tile-Recursive).
void packOrder(std::vector<IndexEntry>& entries, std::size_t perNode) {
  const std::size_t nodes = (entries.size() + perNode - 1) / perNode;
  const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(nodes))));
  const std::size_t perSlice = slices * perNode;
  // Twice the centre, which orders the same without a division. A box from one infinity to the
  // other has none; it sorts as if at 0, for an order a sort can rely on.
  auto centre = [](const IndexEntry& e, int axis) {
    const double twice = double(e.box[axis * 2]) + double(e.box[axis * 2 + 1]);
    return std::isnan(twice) ? 0.0 : twice;
  };
  // Each entry beside its key, worked out once rather than at every comparison.
  std::vector<std::pair<double, IndexEntry>> keyed;
  keyed.reserve(entries.size());
  for (const IndexEntry& e : entries) keyed.emplace_back(centre(e, 0), e);
  auto byKey = [](const std::pair<double, IndexEntry>& a, const std::pair<double, IndexEntry>& b) {
    return a.first < b.first;
  };
  std::sort(keyed.begin(), keyed.end(), byKey);
  for (auto& [key, e] : keyed) key = centre(e, 1);
  for (std::size_t at = 0; at < keyed.size(); at += perSlice) {
    const auto end = keyed.begin() + static_cast<std::ptrdiff_t>(std::min(keyed.size(), at + perSlice));
    std::sort(keyed.begin() + static_cast<std::ptrdiff_t>(at), end, byKey);
  }
  for (std::size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].second;
}

void putBigEndian(unsigned char* at, std::uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    at[i] = static_cast<unsigned char>(v & 0xFF);
    v >>= 8;
  }
}

// The bytes of a node of nodeSize holding cells.
void encodeNode(std::vector<unsigned char>& node, std::size_t nodeSize, int depth, const IndexEntry* cells,
                std::size_t n) {
  node.assign(nodeSize, 0);
  putBigEndian(node.data(), static_cast<std::uint64_t>(depth), 2);
  putBigEndian(node.data() + 2, n, 2);
  unsigned char* at = node.data() + 4;
  for (std::size_t i = 0; i < n; ++i) {
    putBigEndian(at, static_cast<std::uint64_t>(cells[i].id), 8);
    at += 8;
    for (float f : cells[i].box) {
      std::uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      putBigEndian(at, bits, 4);
      at += 4;
    }
  }
}

void writeIndex(Database& db, std::vector<IndexEntry> entries) {
  if (entries.empty()) return;  // the module made the root, an empty leaf
  // The module chose the node size from the page size when it made the table; the root it made
  // has that size.
  Statement rootSize(db, "SELECT length(data) FROM \"rtree_sheets_geom_node\" WHERE nodeno = 1",
                     "cannot write the spatial index");
  const auto nodeSize = static_cast<std::size_t>(rootSize.integerResult());
  constexpr std::size_t kCellBytes = 8 + 4 * 4;
  if (nodeSize < 4 + 2 * kCellBytes) throw std::runtime_error("cannot write the spatial index (no root node)");
  const std::size_t perNode = (nodeSize - 4) / kCellBytes;

  // The levels from the leaves up: each a list of nodes, each node a run of the level below.
  struct Level {
    std::vector<IndexEntry> cells;     // the level's cells in node order
    std::vector<std::size_t> offsets;  // where each node's cells start, then the end
  };
  std::vector<Level> levels;
  std::vector<IndexEntry> current = std::move(entries);
  for (;;) {
    packOrder(current, perNode);
    Level level;
    level.cells = std::move(current);
    for (std::size_t at = 0; at < level.cells.size(); at += perNode) level.offsets.push_back(at);
    level.offsets.push_back(level.cells.size());
    const std::size_t nodes = level.offsets.size() - 1;
    levels.push_back(std::move(level));
    if (nodes == 1) break;
    // Numbered later; the index in its level for now.
    current.clear();
    const Level& below = levels.back();
    for (std::size_t n = 0; n < nodes; ++n) {
      current.push_back({static_cast<std::int64_t>(n),
                         unionOf(&below.cells[below.offsets[n]], below.offsets[n + 1] - below.offsets[n])});
    }
  }

  // Node numbers from the root down: the root is 1, each level's nodes follow in order.
  const int depth = static_cast<int>(levels.size()) - 1;
  std::vector<std::int64_t> firstNumber(levels.size());
  std::int64_t next = 1;
  for (std::size_t l = levels.size(); l-- > 0;) {
    firstNumber[l] = next;
    next += static_cast<std::int64_t>(levels[l].offsets.size() - 1);
  }

  Statement root(db, "UPDATE \"rtree_sheets_geom_node\" SET data = ? WHERE nodeno = 1",
                 "cannot write the spatial index");
  Statement node(db, "INSERT INTO \"rtree_sheets_geom_node\" VALUES (?,?)", "cannot write the spatial index");
  ManyRows parent(db, "INSERT INTO \"rtree_sheets_geom_parent\" VALUES ", "(?,?)", "cannot write the spatial index");
  ManyRows rowid(db, "INSERT INTO \"rtree_sheets_geom_rowid\" VALUES ", "(?,?)", "cannot write the spatial index");
  std::vector<unsigned char> bytes;
  for (std::size_t l = levels.size(); l-- > 0;) {
    Level& level = levels[l];
    const std::size_t nodes = level.offsets.size() - 1;
    for (std::size_t n = 0; n < nodes; ++n) {
      const std::int64_t number = firstNumber[l] + static_cast<std::int64_t>(n);
      IndexEntry* cells = &level.cells[level.offsets[n]];
      const std::size_t cellCount = level.offsets[n + 1] - level.offsets[n];
      // A cell of an inner node names its child by number.
      if (l > 0) {
        for (std::size_t c = 0; c < cellCount; ++c) cells[c].id += firstNumber[l - 1];
      }
      encodeNode(bytes, nodeSize, number == 1 ? depth : 0, cells, cellCount);
      if (number == 1) {
        root.blob(1, bytes.data(), bytes.size());
        root.run();
      } else {
        node.integer(1, number);
        node.blob(2, bytes.data(), bytes.size());
        node.run();
      }
      // Each cell's row (leaf) or child (inner node) to this node, right after the node itself.
      ManyRows& links = l > 0 ? parent : rowid;
      for (std::size_t first = 0; first < cellCount; first += ManyRows::kRows) {
        const std::size_t rows = std::min(ManyRows::kRows, cellCount - first);
        Statement& link = links.of(rows);
        for (std::size_t r = 0; r < rows; ++r) {
          link.integer(static_cast<int>(2 * r + 1), cells[first + r].id);
          link.integer(static_cast<int>(2 * r + 2), number);
        }
        link.run();
      }
    }
  }
}

// The bytes of a GeoPackage holding the standard's tables, the empty layer and its triggers, made
// once per process: running their twenty statements is most of the cost of a file of a few
// sheets, and the window saves one such file after another. Every file starts from a copy.
const std::vector<unsigned char>& emptyLayerFile() {
  static const std::vector<unsigned char> bytes = [] {
    Database db;
    db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA page_size=4096;", "cannot make the file");
    db.exec(("PRAGMA application_id=" + std::to_string(kApplicationId) +
             "; PRAGMA user_version=" + std::to_string(kUserVersion) + ";")
                .c_str(),
            "cannot make the file");
    db.exec("BEGIN", "cannot make the file");
    db.exec(kTables, "cannot make the tables");
    db.exec(kTriggers, "cannot make the tables");
    {
      Statement srs(db, "INSERT INTO gpkg_spatial_ref_sys VALUES ('WGS 84 geodetic',4326,'EPSG',4326,?,NULL)",
                    "cannot make the tables");
      srs.text(1, kWgs84Wkt);
      srs.run();
    }
    db.exec("COMMIT", "cannot make the tables");
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(db.handle(), "main", &size, SQLITE_SERIALIZE_NOCOPY);
    if (!data) db.fail("cannot make the file");
    return std::vector<unsigned char>(data, data + size);
  }();
  return bytes;
}

}  // namespace

void writeSheetIndex(std::size_t count, const std::function<SheetFeature(std::size_t)>& sheet,
                     const std::function<void(const unsigned char* data, std::size_t size)>& put) {
  const std::vector<unsigned char>& empty = emptyLayerFile();
  Database db;
  {
    // SQLite owns the copy from here (freed with the connection, grown as rows go in).
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(empty.size()));
    if (!copy) throw std::runtime_error("cannot make the file (out of memory)");
    std::memcpy(copy, empty.data(), empty.size());
    const auto size = static_cast<sqlite3_int64>(empty.size());
    if (sqlite3_deserialize(db.handle(), "main", copy, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK) {
      db.fail("cannot make the file");
    }
  }
  // The rows, the feature count and the index go in directly (see kTriggers).
  if (sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) != SQLITE_OK) {
    db.fail("cannot make the file");
  }
  // The file is built once in memory and discarded whole on any failure: no journal to roll back.
  db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", "cannot make the file");
  db.exec("BEGIN", "cannot make the file");

  double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
  std::vector<IndexEntry> entries;
  entries.reserve(count);
  {
    ManyRows features(db, "INSERT INTO \"sheets\" (\"fid\", \"geom\", \"code\", \"osm\", \"level\") VALUES ",
                      "(?,?,?,?,?)", "cannot write a sheet");
    constexpr std::size_t kRows = ManyRows::kRows;
    constexpr int kColumns = 5;
    std::vector<BoxGeometry> geometries(std::min(count, kRows));
    for (std::size_t first = 0; first < count; first += kRows) {
      const std::size_t rows = std::min(kRows, count - first);
      Statement& feature = features.of(rows);
      for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t i = first + r;
        const SheetFeature s = sheet(i);
        for (double v : {s.west, s.north, s.east, s.south}) {
          if (std::isnan(v)) throw std::runtime_error("a sheet's corner is not a number");
        }
        const double x0 = std::min(s.west, s.east), x1 = std::max(s.west, s.east);
        const double y0 = std::min(s.south, s.north), y1 = std::max(s.south, s.north);
        const auto fid = static_cast<std::int64_t>(i) + 1;
        geometries[r].set(x0, x1, y0, y1, s);
        const int at = static_cast<int>(r) * kColumns;
        feature.integer(at + 1, fid);
        feature.blob(at + 2, geometries[r].data(), BoxGeometry::kSize);
        // Copied: a sheet's texts need last only until the next sheet is asked for.
        feature.copiedText(at + 3, s.code);
        feature.copiedText(at + 4, s.osm);
        feature.copiedText(at + 5, s.level);
        entries.push_back({fid, {down(x0), up(x1), down(y0), up(y1)}});
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
      }
      feature.run();
    }
  }
  {
    Statement contents(db,
                       "INSERT INTO gpkg_contents (table_name, data_type, identifier, description, min_x, min_y, "
                       "max_x, max_y, srs_id) VALUES ('sheets','features','sheets','',?,?,?,?,4326)",
                       "cannot make the tables");
    int at = 1;
    for (double v : {minX, minY, maxX, maxY}) {
      if (count > 0 && std::isfinite(v)) contents.real(at, v);
      else contents.null(at);
      ++at;
    }
    contents.run();
    Statement features(db, "INSERT INTO gpkg_ogr_contents VALUES ('sheets',?)", "cannot make the tables");
    features.integer(1, static_cast<std::int64_t>(count));
    features.run();
  }
  writeIndex(db, std::move(entries));
  db.exec("COMMIT", "cannot write the file");

  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(db.handle(), "main", &size, SQLITE_SERIALIZE_NOCOPY);
  if (bytes) {
    put(bytes, static_cast<std::size_t>(size));
    return;
  }
  // Not one block after all: a copy, which SQLite allocates.
  bytes = sqlite3_serialize(db.handle(), "main", &size, 0);
  if (!bytes) db.fail("cannot write the file");
  struct Freed {
    unsigned char* p;
    ~Freed() { sqlite3_free(p); }
  } freed{bytes};
  put(bytes, static_cast<std::size_t>(size));
}

}  // namespace parvell::gpkg
