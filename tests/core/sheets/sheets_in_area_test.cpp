#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "coords/utm.h"
#include "platform/errors.h"
#include "sheets/sheet_extent.h"
#include "sheets/sheet_finder.h"
#include "sheets/sheets_in_area.h"

namespace parvell {
namespace {

std::vector<std::string> codesOf(const std::vector<AreaSheet>& sheets) {
  std::vector<std::string> codes;
  for (const AreaSheet& s : sheets) codes.push_back(s.code);
  return codes;
}

AreaShapes polygon(std::vector<std::vector<LonLat>> rings) {
  AreaShapes a;
  a.polygons.push_back(std::move(rings));
  return a;
}

AreaShapes line(std::vector<LonLat> vertices) {
  AreaShapes a;
  a.lines.push_back(std::move(vertices));
  return a;
}

AreaShapes point(double lon, double lat) {
  AreaShapes a;
  a.points.push_back({lon, lat});
  return a;
}

std::vector<LonLat> rectangle(double w, double s, double e, double n) { return {{w, s}, {e, s}, {e, n}, {w, n}}; }

struct AreaCase {
  const char* what;
  AreaShapes area;
  SheetLevel level;
  std::vector<std::string> codes;
};

TEST(SheetsInArea, ListsTheSheetsTheGeometryMeets) {
  // The 15' sheets of 58A less the one the hole takes out.
  std::vector<std::string> all58A, all58AButOne;
  for (int n = 1; n <= 16; ++n) {
    all58A.push_back("58A/" + std::to_string(n));
    if (n != 6) all58AButOne.push_back("58A/" + std::to_string(n));
  }
  const std::vector<AreaCase> cases = {
      // West and south edges on sheet edges: the sheets west of 76 E and south of 11.75 N only
      // touch the box, and are not listed.
      {"box on sheet edges", boxArea(76, 11.75, 76.3, 11.9), SheetLevel::Min15, {"58A/1", "58A/5"}},
      // All four edges on sheet edges: exactly the sheet, as for the sheet's own box.
      {"box that is a sheet", boxArea(76, 11.75, 76.25, 12), SheetLevel::Min15, {"58A/1"}},
      {"box of four sheets", boxArea(76, 11.5, 76.5, 12), SheetLevel::Min15, {"58A/1", "58A/2", "58A/5", "58A/6"}},
      {"box inside one 2.5' cell", boxArea(76.01, 11.99, 76.02, 11.995), SheetLevel::Min2_5, {"58A/1/NW1"}},
      {"box spanning two series", boxArea(75.9, 11.9, 76.1, 11.95), SheetLevel::Degree1, {"49M", "58A"}},
      {"box typed east to west", boxArea(76.1, 11.95, 75.9, 11.9), SheetLevel::Degree1, {"49M", "58A"}},
      // A line along a meridian that is a sheet edge lies on the west edges of the sheets east of it.
      {"line along a sheet edge", line({{77, 11.2}, {77, 11.8}}), SheetLevel::Degree1, {"58E"}},
      {"line along a parallel", line({{76.2, 11}, {76.8, 11}}), SheetLevel::Degree1, {"58A"}},
      // A river across the diagonal: its bounding box holds four 1 degree sheets, the line two.
      {"diagonal line", line({{76.2, 10.2}, {76.9, 10.8}, {77.8, 11.7}}), SheetLevel::Degree1, {"58B", "58E", "58F"}},
      // Ending on a corner, a line reaches the sheet north-east of it and no other.
      {"line ending on a corner", line({{76.1, 11.1}, {76.25, 11.25}}), SheetLevel::Min15, {"58A/4", "58A/7"}},
      {"line starting on a corner", line({{76.25, 11.25}, {76.1, 11.1}}), SheetLevel::Min15, {"58A/4", "58A/7"}},
      {"point on a corner", point(76.25, 11.75), SheetLevel::Min15, {"58A/5"}},
      {"point on a 2.5' corner", point(76 + 1.0 / 24, 12 - 1.0 / 24), SheetLevel::Min2_5, {"58A/1/NW4"}},
      {"polygon with a hole over a sheet", polygon({rectangle(76, 11, 77, 12), rectangle(76.25, 11.5, 76.5, 11.75)}),
       SheetLevel::Min15, all58AButOne},
      // A hole a little smaller than 58A/6 leaves a strip of it in the area.
      {"hole smaller than the sheet", polygon({rectangle(76, 11, 77, 12), rectangle(76.26, 11.51, 76.49, 11.74)}),
       SheetLevel::Min15, all58A},
      // Two polygons in the OSM zones 43 (72-78 E) and 44 (78-84 E).
      {"multipolygon across zones",
       [] {
         AreaShapes a = polygon({rectangle(77.1, 11.1, 77.2, 11.2)});
         a.polygons.push_back({rectangle(78.1, 11.1, 78.2, 11.2)});
         return a;
       }(),
       SheetLevel::Degree1,
       {"58E", "58I"}},
      // Overlapping polygons do not cancel each other.
      {"overlapping polygons",
       [] {
         AreaShapes a = polygon({rectangle(76.1, 11.1, 76.4, 11.4)});
         a.polygons.push_back({rectangle(76.2, 11.2, 76.3, 11.3)});
         return a;
       }(),
       SheetLevel::Min15,
       {"58A/3", "58A/4", "58A/7", "58A/8"}},
      // A triangle whose bounding box holds a sheet it does not reach.
      {"triangle",
       polygon({{{76.05, 11.05}, {76.45, 11.05}, {76.05, 11.45}}}),
       SheetLevel::Min15,
       {"58A/3", "58A/4", "58A/8"}},
      {"polygon without area",
       polygon({{{76.1, 11.1}, {76.2, 11.1}, {76.3, 11.1}}}),
       SheetLevel::Min15,
       {"58A/4", "58A/8"}},
      {"outside the index", boxArea(0, 0, 1, 1), SheetLevel::Min15, {}},
      {"not numbers", point(std::nan(""), 11), SheetLevel::Min15, {}},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(codesOf(sheetsInArea(c.area, c.level)), c.codes);
  }
}

TEST(SheetsInArea, NamesOsmSheetsAndExtentsAtTheirLevels) {
  const std::vector<AreaSheet> degree = sheetsInArea(boxArea(77.1, 11.1, 78.2, 11.2), SheetLevel::Degree1);
  ASSERT_EQ(degree.size(), 2u);
  EXPECT_EQ(degree[0].osm, "C43F");
  EXPECT_EQ(degree[1].osm, "C44A");
  const std::vector<AreaSheet> sheet = sheetsInArea(point(76.1, 11.9), SheetLevel::Min15);
  ASSERT_EQ(sheet.size(), 1u);
  EXPECT_EQ(sheet[0].osm, "C43E1");
  EXPECT_EQ(sheet[0].extent, sheetExtentOf("58A/1"));
  for (SheetLevel level : {SheetLevel::Min5, SheetLevel::Min7_5, SheetLevel::Min2_5}) {
    EXPECT_EQ(sheetsInArea(point(76.1, 11.9), level).at(0).osm, "") << sheetLevelName(level);
  }
}

// A point of a line is on the sheet sheetsAt names for it; so every point sampled along random
// lines must be on a listed sheet, and every listed sheet must come near the line.
TEST(SheetsInArea, LinesAgreeWithSheetsAtAlongThem) {
  std::mt19937 random(25);
  std::uniform_real_distribution<double> lon(74, 80), lat(9, 14);
  for (int run = 0; run < 200; ++run) {
    std::vector<LonLat> vertices;
    for (int v = 0; v < 4; ++v) vertices.push_back({lon(random), lat(random)});
    const std::vector<std::string> listed = codesOf(sheetsInArea(line(vertices), SheetLevel::Min15));
    const std::set<std::string> set(listed.begin(), listed.end());
    for (std::size_t v = 0; v + 1 < vertices.size(); ++v) {
      for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        const double x = vertices[v].lon + t * (vertices[v + 1].lon - vertices[v].lon);
        const double y = vertices[v].lat + t * (vertices[v + 1].lat - vertices[v].lat);
        ASSERT_TRUE(set.count(sheetsAt(x, y).codes[1])) << "run " << run << " at " << x << " " << y;
      }
    }
    // Each listed sheet meets a segment: not merely the line's bounding box.
    for (const std::string& code : listed) {
      const SheetExtent e = sheetExtentOf(code);
      bool meets = false;
      for (std::size_t v = 0; v + 1 < vertices.size() && !meets; ++v) {
        for (int i = 0; i <= 20000 && !meets; ++i) {
          const double t = i / 20000.0;
          const double x = vertices[v].lon + t * (vertices[v + 1].lon - vertices[v].lon);
          const double y = vertices[v].lat + t * (vertices[v + 1].lat - vertices[v].lat);
          meets = x >= e.west - 1e-3 && x <= e.east + 1e-3 && y >= e.south - 1e-3 && y <= e.north + 1e-3;
        }
      }
      EXPECT_TRUE(meets) << code << " in run " << run;
    }
  }
}

// A polygon's sheets are those whose interior holds a point of it: checked against the centres
// and corners-just-inside of every sheet for random star-shaped polygons with a hole.
TEST(SheetsInArea, PolygonsAgreeWithPointInPolygonAtSheetCentres) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> radius(0.2, 1.0), unit(0, 1);
  for (int run = 0; run < 50; ++run) {
    const LonLat centre{77 + unit(random), 11 + unit(random)};
    std::vector<LonLat> outline, hole;
    for (int k = 0; k < 40; ++k) {
      const double a = 2 * std::numbers::pi * k / 40;
      const double r = radius(random);
      outline.push_back({centre.lon + r * std::cos(a), centre.lat + r * std::sin(a)});
      hole.push_back({centre.lon + 0.1 * std::cos(a), centre.lat + 0.1 * std::sin(a)});
    }
    const std::vector<std::string> listed = codesOf(sheetsInArea(polygon({outline, hole}), SheetLevel::Min5));
    const std::set<std::string> set(listed.begin(), listed.end());
    const auto inside = [&](double x, double y) {
      bool in = false;
      for (const auto* ring : {&outline, &hole}) {
        for (std::size_t i = 0, j = ring->size() - 1; i < ring->size(); j = i++) {
          const LonLat& a = (*ring)[i];
          const LonLat& b = (*ring)[j];
          if ((a.lat > y) != (b.lat > y) && x < (b.lon - a.lon) * (y - a.lat) / (b.lat - a.lat) + a.lon) in = !in;
        }
      }
      return in;
    };
    // Every sampled point of the polygon lies on a listed sheet.
    for (int i = 0; i < 4000; ++i) {
      const double x = centre.lon - 1 + 2 * unit(random), y = centre.lat - 1 + 2 * unit(random);
      if (inside(x, y)) {
        ASSERT_TRUE(set.count(sheetsAt(x, y).codes[2])) << x << " " << y << " run " << run;
      }
    }
    // A sheet wholly inside the hole is not listed.
    for (const std::string& code : listed) {
      const SheetExtent e = sheetExtentOf(code);
      const double dx = e.east - centre.lon, dy = e.north - centre.lat, wx = e.west - centre.lon,
                   sy = e.south - centre.lat;
      const double far = std::max({std::hypot(dx, dy), std::hypot(wx, dy), std::hypot(dx, sy), std::hypot(wx, sy)});
      EXPECT_GT(far, 0.1 * std::cos(std::numbers::pi / 40)) << code << " lies in the hole";
    }
  }
}

TEST(SheetsInArea, TheWholeIndexAtEachLevel) {
  EXPECT_EQ(sheetIndex(SheetLevel::Degree1).size(), 832u);
  const std::vector<AreaSheet> sheets = sheetIndex(SheetLevel::Min15);
  ASSERT_EQ(sheets.size(), 13312u);
  EXPECT_EQ(sheets.front().code, "39A/1");
  EXPECT_EQ(sheets[1].code, "39A/2");
  EXPECT_EQ(sheets[16].code, "39B/1");
  EXPECT_EQ(sheets[256].code, "40A/1");
  // Series 39 whole, with its Open Series Map numbers: the three sheets of the Survey's index
  // there among them.
  const auto find = [&](const std::string& code) {
    return std::find_if(sheets.begin(), sheets.end(), [&](const AreaSheet& s) { return s.code == code; });
  };
  struct Row {
    std::string code, osm;
    SheetExtent extent;
  };
  for (const Row& row : std::vector<Row>{{"39L/8", "H42W8", {70.25, 28.25, 70.5, 28}},
                                         {"39L/12", "H42W12", {70.5, 28.25, 70.75, 28}},
                                         {"39P/16", "H42X16", {71.75, 28.25, 72, 28}},
                                         {"39A/1", "H42C1", {68, 32, 68.25, 31.75}}}) {
    const auto it = find(row.code);
    ASSERT_NE(it, sheets.end()) << row.code;
    EXPECT_EQ(it->osm, row.osm);
    EXPECT_EQ(it->extent, row.extent);
  }
  EXPECT_EQ(std::count_if(sheets.begin(), sheets.end(), [](const AreaSheet& s) { return s.code.rfind("39", 0) == 0; }),
            256);
  EXPECT_EQ(sheets.back().code, "92P/16");
  // Every sheet once, and each where sheetsAt finds it.
  std::set<std::string> seen;
  for (const AreaSheet& s : sheets) {
    ASSERT_TRUE(seen.insert(s.code).second) << s.code;
    ASSERT_EQ(sheetsAt((s.extent.west + s.extent.east) / 2, (s.extent.north + s.extent.south) / 2).codes[1], s.code);
  }
  EXPECT_EQ(sheetIndex(SheetLevel::Min2_5).size(), 479232u);
}

TEST(SheetsInArea, CodeOrderFollowsTheGridNotTheAlphabet) {
  // Quadrants count NW, SW, NE, SE; numbers count 1, 2, ... 16, never 1, 10, 11.
  EXPECT_EQ(codesOf(sheetsInArea(boxArea(76, 11.75, 76.25, 12), SheetLevel::Min7_5)),
            (std::vector<std::string>{"58A/1/NW", "58A/1/SW", "58A/1/NE", "58A/1/SE"}));
  const std::vector<std::string> row = codesOf(sheetsInArea(boxArea(76, 11.8, 77, 11.9), SheetLevel::Min15));
  EXPECT_EQ(row, (std::vector<std::string>{"58A/1", "58A/5", "58A/9", "58A/13"}));
}

TEST(SheetLevels, NamesBothWays) {
  for (SheetLevel level :
       {SheetLevel::Degree1, SheetLevel::Min15, SheetLevel::Min5, SheetLevel::Min7_5, SheetLevel::Min2_5}) {
    EXPECT_EQ(sheetLevelNamed(sheetLevelName(level)), level);
  }
  EXPECT_EQ(sheetLevelNamed("15MIN"), SheetLevel::Min15);
  for (const char* bad : {"", "15", "15 min", "2.5", "1degree"}) EXPECT_FALSE(sheetLevelNamed(bad)) << bad;
}

TEST(AreaOfWords, ReadsBoxesPointsAndUtmCorners) {
  const auto codes = [](const std::vector<std::string>& words, SheetLevel level = SheetLevel::Min15) {
    return codesOf(sheetsInArea(*areaOfWords(words), level));
  };
  EXPECT_EQ(codes({"76", "11.75", "76.3", "11.9"}), (std::vector<std::string>{"58A/1", "58A/5"}));
  // Any angle text the readers take: 76°, 11° 45′, 76°18′, 11°54′.
  EXPECT_EQ(codes({"76d", "11/45", "76~18", "11:54N"}), (std::vector<std::string>{"58A/1", "58A/5"}));
  EXPECT_FALSE(areaOfWords({"boundary.gpkg"}));
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"76", "11,75", "76.3", "11.9"}, {"76", "11.75", "76.3"}, {"a", "b", "c", "d", "e"}}) {
    try {
      areaOfWords(bad);
      ADD_FAILURE() << "no error for " << bad.size() << " words";
    } catch (const RunError& e) {
      EXPECT_EQ(e.fault(), Fault::Convert);
    }
  }
  if (!utmBuiltIn()) GTEST_SKIP() << kNoUtmMessage;
  // 43N 611131 1302429 is 76.02 E, 11.78 N (GeoConvert).
  EXPECT_EQ(codes({"43N 611131 1302429"}), (std::vector<std::string>{"58A/1"}));
  EXPECT_EQ(codes({"43N", "611131", "1302429"}), (std::vector<std::string>{"58A/1"}));
  // The corners of a UTM box (76.01 E 11.76 N to about 76.3 E 11.94 N), in one word each or three.
  const std::vector<std::string> box = codes({"43N 610049 1300213", "43N 641533 1320000"});
  EXPECT_EQ(box, (std::vector<std::string>{"58A/1", "58A/5"}));
  EXPECT_EQ(codes({"43N", "610049", "1300213", "43N", "641533", "1320000"}), box);
  try {
    areaOfWords({"43N 610049 1300213", "44N 641533 1320000"});
    ADD_FAILURE() << "corners in two zones";
  } catch (const RunError& e) {
    EXPECT_NE(std::string(e.what()).find("not in one UTM zone"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace parvell
