// The sheet index layer's own GeoPackage writer, read back through SQLite: the tables a
// GeoPackage reader looks for, every sheet's geometry and texts, and the spatial index it builds
// in one pass, checked as SQLite's R-tree module checks its own and queried against a scan of
// every box. How GDAL reads the file is in the interop tests; what a failed write leaves is here
// and in the write-failure table.

#include "gpkg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "gis_export.h"
#include "platform/errors.h"
#include "sheets/sheets_in_area.h"
#include "temp_drives.h"

namespace parvell::gpkg {
namespace {

struct Sheet {
  std::string code, osm, level;
  double west, north, east, south;
};

// count boxes of 5', column by column from 68 E 4 N, 60 to a column, with codes and numbers of
// their own. A twelfth of a degree is no float: the index must round each box outward.
constexpr double kStep = 1.0 / 12;

std::vector<Sheet> gridOf(std::size_t count) {
  std::vector<Sheet> sheets;
  for (std::size_t i = 0; i < count; ++i) {
    const double west = 68 + static_cast<double>(i / 60) * kStep, south = 4 + static_cast<double>(i % 60) * kStep;
    sheets.push_back({"S" + std::to_string(i), i % 3 ? "N" + std::to_string(i) : "", "5min", west, south + kStep,
                      west + kStep, south});
  }
  return sheets;
}

// How far outward the index may round a box's side at these longitudes: a float's step below
// 128 is 2^-17 degree, and the rounding goes at most about one more.
constexpr double kFloatSlack = 3e-5;

// A double as SQL reads it back to the same number.
std::string exact(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

std::vector<unsigned char> write(const std::vector<Sheet>& sheets) {
  std::vector<unsigned char> bytes;
  int calls = 0;
  writeSheetIndex(
      sheets.size(),
      [&](std::size_t i) {
        const Sheet& s = sheets[i];
        return SheetFeature{s.code, s.osm, s.level, s.west, s.north, s.east, s.south};
      },
      [&](const unsigned char* data, std::size_t size) {
        ++calls;
        bytes.assign(data, data + size);
      });
  EXPECT_EQ(calls, 1);
  return bytes;
}

// A file's bytes opened read-only as a database.
class Opened {
 public:
  explicit Opened(const std::vector<unsigned char>& bytes) {
    EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    std::memcpy(copy, bytes.data(), bytes.size());
    EXPECT_EQ(sqlite3_deserialize(db_, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                                  static_cast<sqlite3_int64>(bytes.size()),
                                  SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY),
              SQLITE_OK);
  }
  ~Opened() { sqlite3_close(db_); }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;

  // The rows of a query, each as its columns' texts ("NULL" for none), joined by "|".
  std::vector<std::string> rows(const std::string& sql) const {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db_);
    std::vector<std::string> out;
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        if (c) row += '|';
        const auto* text = sqlite3_column_text(stmt, c);
        row += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
      out.push_back(row);
    }
    sqlite3_finalize(stmt);
    return out;
  }
  std::string one(const std::string& sql) const {
    const std::vector<std::string> r = rows(sql);
    return r.size() == 1 ? r[0] : "(" + std::to_string(r.size()) + " rows)";
  }

  // The geometry blob of a feature.
  std::vector<unsigned char> geometry(std::int64_t fid) const {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT geom FROM sheets WHERE fid = ?", -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, fid);
    std::vector<unsigned char> blob;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 0));
      blob.assign(data, data + sqlite3_column_bytes(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return blob;
  }

 private:
  sqlite3* db_ = nullptr;
};

double doubleAt(const std::vector<unsigned char>& b, std::size_t at) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b.at(at + static_cast<std::size_t>(i));
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

std::uint32_t uint32At(const std::vector<unsigned char>& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | b.at(at + static_cast<std::size_t>(i));
  return v;
}

// Sizes about the R-tree's nodes of 51 cells: none, one leaf (the root), a leaf too many for
// one, two levels full, one more than that, and a whole level's worth.
class GeoPackageIndex : public ::testing::TestWithParam<std::size_t> {};

TEST_P(GeoPackageIndex, EveryTableRowAndIndexEntryAsAReaderFindsThem) {
  const std::vector<Sheet> sheets = gridOf(GetParam());
  const std::vector<unsigned char> bytes = write(sheets);
  const Opened db(bytes);
  const std::string n = std::to_string(sheets.size());

  EXPECT_EQ(db.one("PRAGMA application_id"), std::to_string(0x47504B47));
  EXPECT_EQ(db.one("PRAGMA user_version"), "10200");
  EXPECT_EQ(db.one("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(db.one("SELECT rtreecheck('rtree_sheets_geom')"), "ok");
  EXPECT_EQ(db.one("SELECT count(*) FROM sheets"), n);
  EXPECT_EQ(db.one("SELECT count(*) FROM rtree_sheets_geom"), n);
  EXPECT_EQ(db.one("SELECT feature_count FROM gpkg_ogr_contents WHERE table_name = 'sheets'"), n);
  EXPECT_EQ(db.one("SELECT column_name, geometry_type_name, srs_id, z, m FROM gpkg_geometry_columns"),
            "geom|POLYGON|4326|0|0");
  EXPECT_EQ(db.one("SELECT srs_id FROM gpkg_spatial_ref_sys ORDER BY srs_id DESC LIMIT 1"), "4326");
  EXPECT_EQ(db.one("SELECT extension_name FROM gpkg_extensions WHERE table_name = 'sheets'"), "gpkg_rtree_index");
  if (sheets.empty()) {
    EXPECT_EQ(db.one("SELECT min_x, min_y, max_x, max_y FROM gpkg_contents"), "NULL|NULL|NULL|NULL");
    return;
  }
  const double east = sheets.back().east, north = sheets.size() < 60 ? sheets.back().north : 4 + 60 * kStep;
  EXPECT_EQ(db.one("SELECT min_x = 68 AND min_y = 4 AND max_x = " + exact(east) + " AND max_y = " + exact(north) +
                   " AND srs_id = 4326 AND data_type = 'features' FROM gpkg_contents"),
            "1");

  // Each feature: its texts, and its geometry as GeoPackage's header, envelope and WKB ring.
  const std::vector<std::string> texts = db.rows("SELECT fid, code, osm, level FROM sheets ORDER BY fid");
  ASSERT_EQ(texts.size(), sheets.size());
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const Sheet& s = sheets[i];
    ASSERT_EQ(texts[i], std::to_string(i + 1) + "|" + s.code + "|" + s.osm + "|" + s.level);
    const std::vector<unsigned char> g = db.geometry(static_cast<std::int64_t>(i) + 1);
    ASSERT_EQ(g.size(), 133u);
    ASSERT_EQ(std::string(g.begin(), g.begin() + 4), std::string("GP\0\x03", 4));
    ASSERT_EQ(uint32At(g, 4), 4326u);
    const std::vector<double> envelope = {doubleAt(g, 8), doubleAt(g, 16), doubleAt(g, 24), doubleAt(g, 32)};
    ASSERT_EQ(envelope, (std::vector<double>{s.west, s.east, s.south, s.north}));
    ASSERT_EQ(g[40], 1);
    ASSERT_EQ(uint32At(g, 41), 3u);  // polygon
    ASSERT_EQ(uint32At(g, 45), 1u);  // of one ring
    ASSERT_EQ(uint32At(g, 49), 5u);  // of five points
    std::vector<double> ring;
    for (std::size_t at = 53; at < 133; at += 8) ring.push_back(doubleAt(g, at));
    ASSERT_EQ(ring, (std::vector<double>{s.west, s.north, s.east, s.north, s.east, s.south, s.west, s.south, s.west,
                                         s.north}));
  }
  // Every entry holds its feature's box, rounded outward to the floats the index keeps.
  const std::vector<std::string> entries = db.rows("SELECT id, minx, maxx, miny, maxy FROM rtree_sheets_geom");
  ASSERT_EQ(entries.size(), sheets.size());
  for (const std::string& e : entries) {
    std::int64_t id = 0;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(e.c_str(), "%lld|%lf|%lf|%lf|%lf", reinterpret_cast<long long*>(&id), &x0, &x1, &y0, &y1), 5);
    ASSERT_TRUE(id >= 1 && id <= static_cast<std::int64_t>(sheets.size())) << e;
    const Sheet& s = sheets[static_cast<std::size_t>(id - 1)];
    ASSERT_TRUE(x0 <= s.west && x1 >= s.east && y0 <= s.south && y1 >= s.north) << e;
    ASSERT_TRUE(s.west - x0 < kFloatSlack && x1 - s.east < kFloatSlack && s.south - y0 < kFloatSlack &&
                y1 - s.north < kFloatSlack)
        << e;
  }
  // A window finds through the index every feature a scan of every box finds, and no other but
  // those the outward rounding brings within reach.
  struct Window {
    double x0, x1, y0, y1;
  };
  for (const Window& w : {Window{70.1, 71.3, 5.2, 8.9}, Window{68, 68, 4, 4}, Window{68.5, 68.5, 4.5, 4.5},
                          Window{60, 200, -10, 80}, Window{68.3, 68.31, 4.3, 4.31}}) {
    auto meets = [&](const Sheet& s, double slack) {
      return s.west <= w.x1 + slack && s.east >= w.x0 - slack && s.south <= w.y1 + slack && s.north >= w.y0 - slack;
    };
    const std::string where = "minx <= " + exact(w.x1) + " AND maxx >= " + exact(w.x0) + " AND miny <= " + exact(w.y1) +
                              " AND maxy >= " + exact(w.y0);
    std::vector<bool> found(sheets.size());
    for (const std::string& id : db.rows("SELECT id FROM rtree_sheets_geom WHERE " + where)) {
      const std::size_t i = std::stoul(id) - 1;
      ASSERT_LT(i, sheets.size());
      found[i] = true;
      EXPECT_TRUE(meets(sheets[i], kFloatSlack)) << where << ": " << id;
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      if (meets(sheets[i], 0)) {
        EXPECT_TRUE(found[i]) << where << ": " << i + 1;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(NodeSizes, GeoPackageIndex, ::testing::Values(0, 1, 51, 52, 2601, 2602, 13056),
                         [](const ::testing::TestParamInfo<std::size_t>& p) { return std::to_string(p.param); });

TEST(GeoPackageIndexTexts, AnyTextAFieldHoldsIsStoredAsItIs) {
  const std::vector<Sheet> sheets = {
      {"58A/1", "C43E1", "15min", 76, 12, 76.25, 11.75},
      {"it's \"quoted\"; DROP TABLE sheets;--", "", "", 76.25, 12, 76.5, 11.75},
      {"\xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xE0\xA4\x85", std::string("a\0b", 3), "x", -180, 90, 180, -90},
  };
  const Opened db(write(sheets));
  EXPECT_EQ(db.one("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(db.rows("SELECT code, hex(osm), level FROM sheets ORDER BY fid"),
            (std::vector<std::string>{"58A/1|4334334531|15min", "it's \"quoted\"; DROP TABLE sheets;--||",
                                      "\xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xE0\xA4\x85|610062|x"}));
  // The whole world's box: the index rounds outward, never inward.
  EXPECT_EQ(db.one("SELECT minx <= -180 AND maxx >= 180 AND miny <= -90 AND maxy >= 90 FROM rtree_sheets_geom "
                   "WHERE id = 3"),
            "1");
}

// SQLite's memory held below what the file needs, for as long as the object lives.
class HeapLimit {
 public:
  explicit HeapLimit(sqlite3_int64 bytes) : previous_(sqlite3_hard_heap_limit64(bytes)) {}
  ~HeapLimit() { sqlite3_hard_heap_limit64(previous_); }
  HeapLimit(const HeapLimit&) = delete;
  HeapLimit& operator=(const HeapLimit&) = delete;

 private:
  sqlite3_int64 previous_;
};

TEST(GeoPackageIndexFailures, AFailureRaisesWithSqlitesReasonAndHandsOverNothing) {
  const std::vector<Sheet> sheets = gridOf(5000);
  bool handed = false;
  auto attempt = [&](const std::vector<Sheet>& rows) {
    writeSheetIndex(
        rows.size(),
        [&](std::size_t i) {
          const Sheet& s = rows[i];
          return SheetFeature{s.code, s.osm, s.level, s.west, s.north, s.east, s.south};
        },
        [&](const unsigned char*, std::size_t) { handed = true; });
  };
  // Memory runs out at every stage: the tables, the rows, the index.
  for (sqlite3_int64 limit : {60'000, 300'000, 900'000}) {
    SCOPED_TRACE(limit);
    const HeapLimit held(limit);
    try {
      attempt(sheets);
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("(out of memory)"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(handed);
  }
  // A corner that is not a number has no place in the index.
  std::vector<Sheet> broken = gridOf(3);
  broken[1].south = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(attempt(broken), std::runtime_error);
  EXPECT_FALSE(handed);
  attempt(sheets);  // and with memory enough, the same sheets are written
  EXPECT_TRUE(handed);
}

TEST(GeoPackageIndexFailures, AFailedIndexLayerLeavesTheEarlierFileAndNothingElse) {
  testing::TempDrives d;
  d.put("c/temp/index.gpkg", "earlier");
  const std::vector<AreaSheet> sheets = sheetIndex(SheetLevel::Min15);
  {
    const HeapLimit held(200'000);
    try {
      writeSheetIndexLayer(sheets, SheetLevel::Min15, "c:\\temp\\index.gpkg");
      ADD_FAILURE() << "no failure";
    } catch (const RunError& e) {
      EXPECT_EQ(e.fault(), Fault::Export);
      EXPECT_EQ(std::string(e.what()).rfind("Cannot write c:\\temp\\index.gpkg: ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find("(out of memory)"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(d.get("c/temp/index.gpkg"), "earlier");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(d.temp())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"index.gpkg"});
  // The same call with memory enough replaces it.
  writeSheetIndexLayer(sheets, SheetLevel::Min15, "c:\\temp\\index.gpkg");
  const std::string file = d.get("c/temp/index.gpkg");
  const Opened db(std::vector<unsigned char>(file.begin(), file.end()));
  EXPECT_EQ(db.one("SELECT count(*) FROM sheets"), "13312");
  EXPECT_EQ(db.one("SELECT rtreecheck('rtree_sheets_geom')"), "ok");
}

}  // namespace
}  // namespace parvell::gpkg
