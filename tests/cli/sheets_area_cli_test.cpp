// sheets-in on the command line: boxes, levels, the whole index, what is refused; and UTM
// positions in sheet-at. Boundary files and UTM against GeoConvert: tests/interop.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "coords/utm.h"
#include "gis_export.h"
#include "platform/files.h"
#include "temp_drives.h"

namespace parvell::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::runCli;
using testing::TempDrives;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts line ends, not lines: a last line without its '\n' would not be counted, so the totals
// below also need every line to be terminated.
std::size_t lineCount(const std::string& out) {
  return static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n'));
}

// A box is given as W S E N, while each line printed gives the two sheet names and then W N E S. A
// sheet that only touches the box is left out: 76 to 76.3 E and 11.75 to 11.9 N reaches into
// 76-76.25 and 76.25-76.5, so two 15-minute sheets come back and none to the west or south.
TEST(CliSheetsIn, BoxesAtEachLevel) {
  struct Case {
    std::vector<std::string> args;
    // The whole of stdout, so the order of the sheets is checked as well.
    std::string out;
  };
  const std::vector<Case> cases = {
      // The default level; west and south on sheet edges (76 E, 11.75 N).
      {{"76", "11.75", "76.3", "11.9"}, "58A/1 C43E1 76 12 76.25 11.75\n58A/5 C43E5 76.25 12 76.5 11.75\n"},
      {{"76", "11.75", "76.3", "11.9", "--level", "15min"},
       "58A/1 C43E1 76 12 76.25 11.75\n58A/5 C43E5 76.25 12 76.5 11.75\n"},
      {{"75.9", "11.9", "76.1", "11.95", "--level", "1deg"}, "49M C43D 75 12 76 11\n58A C43E 76 12 77 11\n"},
      {{"76.01", "11.99", "76.02", "11.995", "--level", "2.5min"}, "58A/1/NW1 76 12 76.041666667 11.958333333\n"},
      {{"76.01", "11.99", "76.02", "11.995", "--level", "5min"}, "58A/1/1 76 12 76.083333333 11.916666667\n"},
      {{"76.01", "11.99", "76.02", "11.995", "--level", "7.5min"}, "58A/1/NW 76 12 76.125 11.875\n"},
      // Angles as the readers take them, and a negative-looking value is not an option.
      {{"76d", "11/45", "76~18", "11:54N"}, "58A/1 C43E1 76 12 76.25 11.75\n58A/5 C43E5 76.25 12 76.5 11.75\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "sheets-in");
    const CliRun r = runCli(args);
    // args[0] is now the command, so args[1] is the first value of the box.
    SCOPED_TRACE(args[1] + " ...");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

// The two counts check each other: a degree sheet holds 4 x 4 sheets of 15 minutes, and 832 x 16 =
// 13312.
TEST(CliSheetsIn, TheWholeIndexWithoutAnArea) {
  const CliRun r = runCli({"sheets-in"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lineCount(r.out), 13312u);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "39A/1 H42C1 68 32 68.25 31.75");
  EXPECT_EQ(lineCount(runCli({"sheets-in", "--level", "1deg"}).out), 832u);
}

TEST(CliSheetsIn, WhatIsRefused) {
  struct Case {
    std::vector<std::string> args;
    int status;
    // Only a part of stderr, looked for with has().
    std::string err;
  };
  // Status 1 goes with an area that is unreadable or holds no sheets and with a target that can't
  // be written; status 2 with a --level whose value is wrong or absent.
  const std::vector<Case> cases = {
      {{"0", "0", "1", "1"}, 1, "No sheets in the area\n"},
      {{"76", "11,75", "76.3", "11.9"}, 1, "\"11,75\" is not a latitude\n"},
      {{"76", "11.75", "76.3"}, 1, "is not an area: a box W S E N, one or two UTM positions, or a boundary file\n"},
      {{"76", "11.75", "76.3", "11.9", "--level", "10min"}, 2, "--level takes 1deg, 15min, 5min, 7.5min or 2.5min"},
      {{"76", "11.75", "76.3", "11.9", "--level"}, 2, "--level"},
      {{"76", "11.75", "76.3", "11.9", "--to", "sheets.txt"}, 1, gisExportsBuiltIn() ? "sheets.txt" : "no GIS exports"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "sheets-in");
    SCOPED_TRACE(c.err);
    const CliRun r = runCli(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(has(r.err, c.err)) << r.err;
  }
}

// --to checks its target before the area is read, and with no sheets writes nothing.
TEST(CliSheetsIn, ToIsCheckedFirstAndWritesOnlyWhatWasFound) {
  TempDrives d;
  const CliRun none = runCli(
      {"--drives", d.root().string(), "sheets-in", "0", "0", "1", "1", "--to", "c:\\temp\\s.gpkg"});
  EXPECT_EQ(none.status, 1);
  // Without GDAL the missing exports are reported instead of the empty area, still with status 1,
  // and the rest of the test can't run.
  if (!gisExportsBuiltIn()) {
    EXPECT_TRUE(has(none.err, "This build of Parvell has no GIS exports (it was made without GDAL)")) << none.err;
    return;
  }
  EXPECT_EQ(none.err, "No sheets in the area\n");
  EXPECT_FALSE(fs::exists(d.temp() / "s.gpkg"));
  // A read-only earlier file: refused before the (missing) boundary file is looked for.
  d.put("c/temp/s.gpkg", "earlier");
  // The file has to exist before it can be marked, hence the put first.
  files::setReadOnly(d.temp() / "s.gpkg", true);
  const CliRun r = runCli(
      {"--drives", d.root().string(), "sheets-in", "c:\\temp\\nowhere.gpkg", "--to", "c:\\temp\\s.gpkg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.err, "File access denied")) << r.err;
  // Had the area been read first, the missing boundary file would be the one named.
  EXPECT_FALSE(has(r.err, "nowhere")) << r.err;
  // Windows won't delete a read-only file, so the mark is lifted before d goes out of scope; the
  // checks above are EXPECTs, so a failed one doesn't skip this.
  files::setReadOnly(d.temp() / "s.gpkg", false);
}

TEST(CliSheetAtUtm, PrintsTheUtmLineOrSaysThereIsNone) {
  const CliRun r = runCli({"sheet-at", "11.9", "76.3"});
  ASSERT_EQ(r.status, 0) << r.err;
  // A build without UTM still answers a latitude and longitude with status 0, leaving out the UTM
  // line; only a UTM position as input fails.
  if (!utmBuiltIn()) {
    EXPECT_FALSE(has(r.out, "UTM")) << r.out;
    const CliRun utm = runCli({"sheet-at", "43N 641580 1315827"});
    EXPECT_EQ(utm.status, 1);
    EXPECT_EQ(utm.err, std::string(kNoUtmMessage) + "\n");
    return;
  }
  // GeoConvert -u -p 1 of 11.9 76.3.
  EXPECT_TRUE(has(r.out, "\nUTM 43N 641580.0 1315827.1\n")) << r.out;
  // The same point as a UTM position gives the same sheets.
  const CliRun utm = runCli({"sheet-at", "43N", "641580", "1315827"});
  ASSERT_EQ(utm.status, 0) << utm.err;
  // Both outputs are cut before their UTM line, because the position typed in is rounded to whole
  // metres (1315827 for 1315827.1) and that line may differ.
  EXPECT_EQ(utm.out.substr(0, utm.out.find("UTM")), r.out.substr(0, r.out.find("UTM")));
  // Four values fit neither form, so this is a usage error with status 2, not a failed lookup with
  // status 1.
  const CliRun usage = runCli({"sheet-at", "43N", "641580", "1315827", "9"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_TRUE(has(usage.err, "needs a latitude and a longitude, or a UTM position")) << usage.err;
}

}  // namespace
}  // namespace parvell::cli
