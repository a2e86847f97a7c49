// GDAL's MapInfo driver reads the sheet outlines back: one polygon per code, with the sheet's
// corners, in a geographic coordinate system.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "shell_run.h"
#include "temp_drives.h"

namespace parvell {
namespace {

// Runs a shell command and returns its standard output; the status goes to status.
std::string capture(const std::string& command, int& status) { return testing::runShell(command, status); }

// The fields run west, north, east, south, so a row of expected boxes reads as the north-west
// corner followed by the south-east one.
struct Box {
  double west, north, east, south;
};

// The bounding box of each "POLYGON ((x y,x y,...))" line, in order.
std::vector<Box> polygonBoxes(const std::string& report) {
  std::vector<Box> boxes;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    // The 10 added below is the length of this search text, which leaves the first vertex at the
    // start of coords.
    const std::size_t at = line.find("POLYGON ((");
    if (at == std::string::npos) continue;
    std::string coords = line.substr(at + 10);
    // Cutting at the first closing bracket keeps the outer ring alone.
    coords = coords.substr(0, coords.find(')'));
    std::replace(coords.begin(), coords.end(), ',', ' ');
    std::istringstream in(coords);
    // The report writes decimals with a point, so the parsing must not depend on the global
    // locale.
    in.imbue(std::locale::classic());
    // The box starts inside out, so the first vertex sets all four sides.
    Box b{1e9, -1e9, -1e9, 1e9};
    double x, y;
    while (in >> x >> y) {
      b.west = std::min(b.west, x);
      b.east = std::max(b.east, x);
      b.south = std::min(b.south, y);
      b.north = std::max(b.north, y);
    }
    boxes.push_back(b);
  }
  return boxes;
}

TEST(InteropOgr, SheetOutlinesReadAsOnePolygonPerSheet) {
  testing::TempDrives drives;
  drives.put("c/temp/soi.txt", "58A\r\n58A/1\r\n58a/1/1\r\n58A/1/NE2\r\n53M/SE\r\n87H/3\r\n91C/12\r\n");
  const testing::CliRun run = testing::runCli({"--drives", drives.root().string(), "soi2mif"});
  ASSERT_EQ(run.status, 0) << run.err;

  int status = 0;
  // Error output is merged into the report so that a failed assertion shows what ogrinfo
  // complained about.
  const std::string report = capture("ogrinfo -ro -al " + testing::shellQuoted(drives.temp() / "soi.MIF") + " 2>&1",
                                     status);
  ASSERT_EQ(status, 0) << report;
  EXPECT_NE(report.find("using driver `MapInfo File' successful"), std::string::npos) << report;
  EXPECT_NE(report.find("Feature Count: 7"), std::string::npos) << report;
  EXPECT_NE(report.find("Detail: String (30.0)"), std::string::npos) << report;
  EXPECT_NE(report.find("GEOGCRS["), std::string::npos) << report;
  // The MIF's Brush colours are decimal: 65280 is 0x00ff00 and 16777215 is 0xffffff.
  EXPECT_NE(report.find("BRUSH(fc:#00ff00,bc:#ffffff"), std::string::npos) << report;

  // Steps of 5 and 2.5 minutes in degrees. Neither ends in decimals: 12 - 1/12 is 11.91666..., so
  // nine written decimals are off by up to 5e-10, within the 1e-9 allowed below.
  const double k12 = 1.0 / 12, k24 = 1.0 / 24;
  // Same order as the codes in soi.txt, since boxes are compared by position. 58A/1/NE2, for
  // example, spans 76.125 to 76.166667 E and 11.916667 to 11.958333 N.
  const std::vector<Box> expected = {
      {76, 12, 77, 11},
      {76, 12, 76.25, 11.75},
      {76, 12, 76 + k12, 12 - k12},
      {76.125, 12 - k24, 76.125 + k24, 12 - 2 * k24},
      {79.5, 31.5, 80, 31},
      {93, 8.5, 93.25, 8.25},
      {96.5, 29.25, 96.75, 29},
  };
  const std::vector<Box> got = polygonBoxes(report);
  // Must stop the test on a mismatch, as the loop indexes expected by got's size.
  ASSERT_EQ(got.size(), expected.size()) << report;
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("feature " + std::to_string(i + 1));
    // The file holds 9 decimals.
    EXPECT_NEAR(got[i].west, expected[i].west, 1e-9);
    EXPECT_NEAR(got[i].north, expected[i].north, 1e-9);
    EXPECT_NEAR(got[i].east, expected[i].east, 1e-9);
    EXPECT_NEAR(got[i].south, expected[i].south, 1e-9);
  }
  // The extent joins several sheets: 58A gives the west side, 87H/3 the south, 91C/12 the east and
  // 53M/SE the north.
  EXPECT_NE(report.find("Extent: (76.000000, 8.250000) - (96.750000, 31.500000)"), std::string::npos) << report;

  // soi.MID labels each polygon with its sheet's code, as written in the list.
  std::vector<std::string> details;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    // The " = " matches only the features' values, not the column's declaration "Detail: String
    // (30.0)".
    const std::string key = "Detail (String) = ";
    const std::size_t at = line.find(key);
    if (at != std::string::npos) details.push_back(line.substr(at + key.size()));
  }
  // The lower-case 58a/1/1 must come back unchanged, although its outline is found like any other.
  EXPECT_EQ(details, (std::vector<std::string>{"58A", "58A/1", "58a/1/1", "58A/1/NE2", "53M/SE", "87H/3", "91C/12"}))
      << report;
}

}  // namespace
}  // namespace parvell
