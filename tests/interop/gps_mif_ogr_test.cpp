// GDAL's MapInfo driver reads the GPS export back: the stations as points with their two
// attributes, the traverse as one line string. A long point name and double quotes in a name must
// not disturb the data rows after them.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "shell_run.h"
#include "temp_drives.h"

namespace parvell {
namespace {

std::string capture(const std::string& command, int& status) { return testing::runShell(command, status); }

struct Feature {
  std::string ser, detail, geometry;
};

// The features of an "ogrinfo -al" report: attributes and geometry text of each.
std::vector<Feature> featuresOf(const std::string& report) {
  std::vector<Feature> features;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("OGRFeature(", 0) == 0) {
      features.emplace_back();
      continue;
    }
    if (features.empty()) continue;
    const auto value = [&](const std::string& key) -> bool {
      if (line.rfind(key, 0) != 0) return false;
      return true;
    };
    if (value("  Ser (String) = ")) {
      features.back().ser = line.substr(17);
    } else if (value("  Detail (String) = ")) {
      features.back().detail = line.substr(20);
    } else if (value("  POINT") || value("  LINESTRING")) {
      features.back().geometry = line.substr(2);
    }
  }
  return features;
}

std::vector<std::pair<double, double>> vertices(std::string geometry) {
  std::vector<std::pair<double, double>> out;
  const std::size_t open = geometry.find('(');
  geometry = geometry.substr(open + 1, geometry.find(')') - open - 1);
  for (char& c : geometry) {
    if (c == ',') c = ' ';
  }
  std::istringstream in(geometry);
  in.imbue(std::locale::classic());
  double x, y;
  while (in >> x >> y) out.emplace_back(x, y);
  return out;
}

TEST(InteropOgr, GpsPointsAndLineReadBackWithTheirAttributes) {
  testing::TempDrives drives;
  drives.put("c/temp/gps1.csv",
             "SET-1, 12~0~0, 76~0~0, Well,0,0\r\n"
             "SET-2, 12~0~36, 76~0~36, Point name with many words beyond the width,0,0\r\n"
             "SET-3, , , a \"quoted\" name,90,110\r\n"
             "\r\n"
             "SET-5, 12~0~18, 76~0~54, Temple, east gate,0,0\r\n");
  const testing::CliRun run = testing::runCli({"--drives", drives.root().string(), "gps", "mif"});
  ASSERT_EQ(run.status, 0) << run.err;

  int status = 0;
  const std::string points = capture("ogrinfo -ro -al " + testing::shellQuoted(drives.temp() / "gps_Pt.mif") + " 2>&1",
                                     status);
  ASSERT_EQ(status, 0) << points;
  EXPECT_NE(points.find("using driver `MapInfo File' successful"), std::string::npos) << points;
  EXPECT_NE(points.find("Feature Count: 6"), std::string::npos) << points;
  EXPECT_NE(points.find("Ser: String (30.0)"), std::string::npos) << points;
  EXPECT_NE(points.find("Detail: String (30.0)"), std::string::npos) << points;
  EXPECT_NE(points.find("GEOGCRS["), std::string::npos) << points;

  struct Expected {
    std::string ser, detail;
    double x, y;
  };
  const std::vector<Expected> expected = {
      {"SET-1", "Well", 76, 12},
      // The long name is cut so that its value still closes: the rows after it are intact.
      {"SET-2", "Point name with many wo", 76.01, 12.01},
      {"SET-3", "a 'quoted' name", 76.011, 12.01},
      {"", "", 76.011, 12.01},
      // A comma in the name ends the Detail field, as for every reader of the set.
      {"SET-5", "Temple", 76.015, 12.005},
      {"", "", 76.015, 12.005},
  };
  const std::vector<Feature> got = featuresOf(points);
  ASSERT_EQ(got.size(), expected.size()) << points;
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i + 1));
    EXPECT_EQ(got[i].ser, expected[i].ser);
    EXPECT_EQ(got[i].detail, expected[i].detail);
    const auto v = vertices(got[i].geometry);
    ASSERT_EQ(v.size(), 1u) << got[i].geometry;
    EXPECT_NEAR(v[0].first, expected[i].x, 1e-8);
    EXPECT_NEAR(v[0].second, expected[i].y, 1e-8);
  }

  const std::string line = capture("ogrinfo -ro -al " + testing::shellQuoted(drives.temp() / "gps_ln.mif") + " 2>&1",
                                   status);
  ASSERT_EQ(status, 0) << line;
  EXPECT_NE(line.find("Feature Count: 1"), std::string::npos) << line;
  const std::vector<Feature> polyline = featuresOf(line);
  ASSERT_EQ(polyline.size(), 1u) << line;
  EXPECT_EQ(polyline[0].geometry.rfind("LINESTRING", 0), 0u) << line;
  const auto v = vertices(polyline[0].geometry);
  ASSERT_EQ(v.size(), expected.size()) << line;
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(v[i].first, expected[i].x, 1e-8) << i;
    EXPECT_NEAR(v[i].second, expected[i].y, 1e-8) << i;
  }
}

}  // namespace
}  // namespace parvell
