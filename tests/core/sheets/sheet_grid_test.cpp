#include "sheets/sheet_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "sheets/osm_number.h"
#include "sheets/sheet_extent.h"
#include "sheets/sheet_finder.h"
#include "sheets/sheets_in_area.h"

namespace parvell {
namespace {

TEST(SheetGrid, APositionWithinTheToleranceOfALineIsOnIt) {
  struct Case {
    double degrees;
    double units;
  };
  const std::vector<Case> cases = {
      {77.0, 77.0 * 24},
      {77.0 - 1e-10, 77.0 * 24},          // within: on the line
      {77.0 + 4e-10, 77.0 * 24},          //
      {7.9999999999999991, 8.0 * 24},     // the south edge of 58P/16/SE9 as its sum gives it
      {76.0 + 1.0 / 24, 76.0 * 24 + 1},   // a 2.5' line
      {77.0 - 1e-9, (77.0 - 1e-9) * 24},  // outside it: where it is
      {76.99999995, 76.99999995 * 24},    //
      {12.9999999, 12.9999999 * 24},      //
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(gridUnits(c.degrees), c.units) << c.degrees;
  EXPECT_EQ(gridCell(77.0 - 1e-10), 77 * 24);
  EXPECT_EQ(gridCell(77.0 - 1e-9), 77 * 24 - 1);
  EXPECT_TRUE(std::isnan(gridUnits(std::nan(""))));
}

TEST(SheetGrid, EveryCallerTakesAPositionNearAnEdgeAlike) {
  // The same positions once split three ways: 57D by sheet-at, 57H by sheets-in at 1deg.
  struct Case {
    double lon, lat;
    const char* degree;
  };
  const std::vector<Case> cases = {
      {76.99999995, 12.5, "57D"},
      {76.5, 12.9999999, "57D"},
      {76.9999999999, 12.5, "57H"},  // within the tolerance: on the meridian, the sheet east of it
      {76.5, 12.9999999999, "57C"},  // on the parallel: the sheet north of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lon) + " " + std::to_string(c.lat));
    EXPECT_EQ(sheetsAt(c.lon, c.lat).codes[0], c.degree);
    AreaShapes point;
    point.points.push_back({c.lon, c.lat});
    const std::vector<AreaSheet> in = sheetsInArea(point, SheetLevel::Degree1);
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in[0].code, c.degree);
    const std::vector<AreaSheet> box = sheetsInArea(boxArea(c.lon, c.lat, c.lon, c.lat), SheetLevel::Degree1);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].code, c.degree);
  }
}

// A random sheet of the index at a level, by its code.
std::string randomCode(std::mt19937_64& rng, int level) {
  static const std::vector<int> kSeries = [] {
    std::vector<int> s;
    for (int i = 0; i < 100; ++i) {
      if (seriesOrigin(i)) s.push_back(i);
    }
    return s;
  }();
  const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::string code = std::to_string(kSeries[static_cast<std::size_t>(pick(static_cast<int>(kSeries.size())))]);
  code += static_cast<char>('A' + pick(16));
  if (level == 0) return code;
  code += "/" + std::to_string(1 + pick(16));
  if (level == 1) return code;
  if (level == 2) return code + "/" + std::to_string(1 + pick(9));
  static constexpr const char* kQuadrants[] = {"NW", "SW", "NE", "SE"};
  code += "/";
  code += kQuadrants[pick(4)];
  if (level == 3) return code;
  return code + std::to_string(1 + pick(9));
}

// The box holds the point as the grid reads both: west and south edges its own.
bool holds(const SheetExtent& e, double lon, double lat) {
  return gridUnits(e.west) <= gridUnits(lon) && gridUnits(lon) < gridUnits(e.east) &&
         gridUnits(e.south) <= gridUnits(lat) && gridUnits(lat) < gridUnits(e.north);
}

// Points on an edge of a sheet of some level (as sheetExtentOf gives the edge), or beside it by
// 1e-9 to 1e-6 degree either way, anywhere along it: the finder, the area reader (of the point
// and of a box a tenth of the nearest offset wide around it), the Open Series Map numbering and
// the box of the code found must all name the same sheet at every level. 1,000,000 points in
// four shards of their own random points, which the test command runs side by side.
class SheetGridShard : public ::testing::TestWithParam<int> {};

TEST_P(SheetGridShard, EveryFinderAgreesOnPointsOnAndBesideEveryEdge) {
  constexpr int kShards = 4;
  constexpr int kPoints = 1'000'000 / kShards;
  constexpr double kBox = 1e-10;
  std::mt19937_64 rng(34 + static_cast<unsigned>(GetParam()) * 7919);
  std::uniform_real_distribution<double> along(0.02, 0.98);
  std::uniform_real_distribution<double> exponent(-9.0, -6.0);
  int failures = 0;
  for (int i = 0; i < kPoints && failures < 20; ++i) {
    const int level = static_cast<int>(rng() % 5);
    const SheetExtent e = sheetExtentOf(randomCode(rng, level));
    const unsigned edge = static_cast<unsigned>(rng() % 4);  // west, east, south, north
    const int side = static_cast<int>(rng() % 3) - 1;        // -1, 0 (on it), +1
    const double offset = side * std::pow(10.0, exponent(rng));
    double lon, lat;
    if (edge < 2) {
      lon = (edge == 0 ? e.west : e.east) + offset;
      lat = e.south + along(rng) * (e.north - e.south);
    } else {
      lat = (edge == 2 ? e.south : e.north) + offset;
      lon = e.west + along(rng) * (e.east - e.west);
    }
    const std::string where = std::to_string(i) + ": " + std::to_string(lon) + " " + std::to_string(lat);
    if (!seriesAt(lon, lat)) {
      // Beyond the outer edge of the index: nobody finds a sheet there.
      AreaShapes point;
      point.points.push_back({lon, lat});
      if (!sheetsInArea(point, SheetLevel::Min2_5).empty()) ++failures, ADD_FAILURE() << where;
      continue;
    }
    const SheetsAtPoint at = sheetsAt(lon, lat);
    if (osmNumberAt(lon, lat, OsmLevel::Sheet15) != at.osm15) ++failures, ADD_FAILURE() << where << " osm";
    for (int l = 0; l < 5; ++l) {
      const std::string& code = at.codes[static_cast<std::size_t>(l)];
      if (!holds(sheetExtentOf(code), lon, lat)) ++failures, ADD_FAILURE() << where << " box of " << code;
      AreaShapes point;
      point.points.push_back({lon, lat});
      const auto level_ = static_cast<SheetLevel>(l);
      const std::vector<AreaSheet> ofPoint = sheetsInArea(point, level_);
      if (ofPoint.size() != 1 || ofPoint[0].code != code) ++failures, ADD_FAILURE() << where << " point " << code;
      const std::vector<AreaSheet> ofBox = sheetsInArea(boxArea(lon - kBox, lat - kBox, lon + kBox, lat + kBox),
                                                        level_);
      if (ofBox.size() != 1 || ofBox[0].code != code) {
        ++failures;
        ADD_FAILURE() << where << " box " << code << " got " << (ofBox.empty() ? "none" : ofBox[0].code) << " of "
                      << ofBox.size();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Points, SheetGridShard, ::testing::Range(0, 4));

}  // namespace
}  // namespace parvell
