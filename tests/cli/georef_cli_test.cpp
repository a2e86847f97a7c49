// georef and --series on the command line: what is refused before a scan is read, and what a
// run prints. The outputs against GDAL's and PROJ's tools: tests/interop/georef_test.cpp.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_run.h"
#include "gis_export.h"
#include "made_scan.h"
#include "temp_drives.h"

namespace parvell::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::runCli;
using testing::TempDrives;

// Runs the command line in process through runCli and checks exit status, stderr or stdout text,
// and the names left in a temporary folder. The georef runs pass no --drives, yet c:\temp is
// expected to be the folder of the test's TempDrives, so that object is made before the first run.
// Messages are matched by part, the folder's contents by the whole list of names, so an unexpected
// extra file fails a test. The sheet tests touch no files and compare whole output lines.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Everything in the folder, by name.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // Directory iteration has no set order, so the names are sorted to compare with literal lists.
  // The order is by character code: scan.tif.points comes before scan_georef.tif because '.' sorts
  // before '_'.
  std::sort(names.begin(), names.end());
  return names;
}

// Not skipped without GDAL, so these refusals must read the same in either build.
TEST(CliGeoref, RefusedBeforeTheScanIsRead) {
  TempDrives d;
  d.put("c/temp/scan.tif", testing::tiffBytes(testing::makeScan({})));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::string scan = "c:\\temp\\scan.tif";
  // Status 2 marks a bad option or argument; status 1 a sheet code, output name or input file that
  // cannot be used. The corner cases cover a wrong count, a wrong separator, nan (which number
  // parsers may accept), a y of 9999 in a scan 960 high, and points on the line x = y.
  const std::vector<Case> cases = {
      {{"georef"}, 2, "needs a scan and a sheet code"},
      {{"georef", scan}, 2, "needs a scan and a sheet code"},
      {{"georef", scan, "58A/1", "--series", "new"}, 2, "--series takes osm or old"},
      {{"georef", scan, "58A/1", "--crs", "mercator"}, 2, "--crs takes lonlat or utm"},
      {{"georef", scan, "58A/1", "--corners", "1,1 2,2 3,3"}, 2, "--corners takes four X,Y pixel positions"},
      {{"georef", scan, "58A/1", "--corners", "1,1 2,2 3,3 4;4"}, 2, "--corners takes four X,Y pixel positions"},
      {{"georef", scan, "58A/1", "--corners", "1,1 2,2 3,3 nan,4"}, 2, "--corners takes four X,Y pixel positions"},
      {{"georef", scan, "58A/1", "--corners", "10,10 1190,10 1190,950 10,9999"},
       2,
       "lies outside the scan (1200 x 960"},
      {{"georef", scan, "58A/1", "--corners", "10,10 500,500 900,900 950,950"}, 2, "three of them lie on a line"},
      {{"georef", scan, "58Q"}, 1, "\"58Q\": Range check error"},
      {{"georef", scan, "58A/1", "--to", "c:\\temp\\out.png"}, 1, "Cannot write c:\\temp\\out.png"},
      {{"georef", "c:\\temp\\none.tif", "58A/1"}, 1, "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const CliRun r = runCli(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(has(r.err, c.message)) << r.err;
  }
  // The cases share one folder, so this single check covers them all.
  EXPECT_EQ(namesIn(d.temp()), std::vector<std::string>{"scan.tif"});
}

TEST(CliGeoref, TheScanItselfIsNeverTheOutput) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "built without GDAL";
  TempDrives d;
  const std::string bytes = testing::tiffBytes(testing::makeScan({}));
  d.put("c/temp/scan.tif", bytes);
  // The name differs from the scan's only in letter case, so comparing the two as plain text would
  // miss that they are one file.
  const CliRun r = runCli({"georef", "c:\\temp\\scan.tif", "58A/1", "--to", "c:\\temp\\SCAN.TIF"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.err, "it is the scan itself")) << r.err;
  EXPECT_EQ(d.get("c/temp/scan.tif"), bytes);
  EXPECT_EQ(namesIn(d.temp()), std::vector<std::string>{"scan.tif"});
}

TEST(CliGeoref, PrintsTheCornersTheDatumTheResidualAndTheFiles) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "built without GDAL";
  TempDrives d;
  testing::ScanDesign design;
  design.rotation = 1;
  const testing::MadeScan made = testing::makeScan(design);
  d.put("c/temp/scan.tif", testing::tiffBytes(made));
  const CliRun old = runCli({"georef", "c:\\temp\\scan.tif", "58A/1"});
  ASSERT_EQ(old.status, 0) << old.err;
  EXPECT_TRUE(has(old.out, "Corners found: NW ")) << old.out;
  EXPECT_TRUE(has(old.out,
                  "Datum: Kalianpur 1975 to WGS 84 by EPSG:1156 Kalianpur 1975 to WGS 84 (1) (stated "
                  "accuracy 22 m)\n"))
      << old.out;
  // Matches only the start of the number: 0.04 passes, 0.12 does not.
  EXPECT_TRUE(has(old.out, "Residual of the fit: 0.0")) << old.out;
  EXPECT_TRUE(has(old.out, "Wrote c:\\temp\\scan_georef.tif and c:\\temp\\scan.tif.points\n")) << old.out;
  // No --series is given in either run: 58A/1 gave the Kalianpur datum, while this code's form
  // gives WGS 84.
  const CliRun osm = runCli({"georef", "c:\\temp\\scan.tif", "C43E1", "--to", "c:\\temp\\osm.tif", "--corners",
                             "150,130 1050,130 1050,830 150,830"});
  ASSERT_EQ(osm.status, 0) << osm.err;
  EXPECT_TRUE(has(osm.out, "Corners given: NW 150.00,130.00 NE 1050.00,130.00 SE 1050.00,830.00 SW 150.00,830.00\n"))
      << osm.out;
  EXPECT_TRUE(has(osm.out, "Datum: WGS 84\n")) << osm.out;
  // The .points file is named after the scan, not the output, so two runs leave just one.
  EXPECT_EQ(namesIn(d.temp()), (std::vector<std::string>{"osm.tif", "scan.tif", "scan.tif.points", "scan_georef.tif"}));
}

TEST(CliSheetSeries, TheOptionIsReadAndTheDefaultIsAsBefore) {
  // West, north, east, south, in degrees. Unlike georef, sheet without the option answers 58A/1 as
  // the osm series does.
  EXPECT_EQ(runCli({"sheet", "58A/1"}).out, "76 12 76.25 11.75\n");
  EXPECT_EQ(runCli({"sheet", "58A/1", "--series", "osm"}).out, "76 12 76.25 11.75\n");
  // The option's value may be in capitals and stand before the codes; both codes name the same
  // quarter-degree square.
  EXPECT_EQ(runCli({"sheet", "--series", "OSM", "C43E1", "58A/1"}).out, "76 12 76.25 11.75\n76 12 76.25 11.75\n");
  const CliRun bad = runCli({"sheet", "58A/1", "--series", "both"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(has(bad.err, "--series takes osm or old")) << bad.err;
  EXPECT_EQ(runCli({"sheet-at", "12.5", "76.5", "--series", "x"}).status, 2);
  // A code that names no sheet still fails alone, the others answered.
  const CliRun mixed = runCli({"sheet", "58Q", "58A/1", "--series", "old"});
  EXPECT_EQ(mixed.status, 1);
  // The old series' edges are shifted to another datum, here west from 76 to 75.999006604, and
  // these figures are expected only in a build with GDAL.
  if (gisExportsBuiltIn()) {
    EXPECT_EQ(mixed.out, "75.999006604 12.001469428 76.248976075 11.751489513\n");
  }
  EXPECT_TRUE(has(mixed.err, "\"58Q\": Range check error")) << mixed.err;
}

}  // namespace
}  // namespace parvell::cli
