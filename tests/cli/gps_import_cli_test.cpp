// gps import on the command line with the CSV files every build reads: what is appended to the
// point set, what is said, and that a refused import leaves gps1.csv as it was. The GIS formats
// read through GDAL are tested in tests/interop/gps_import_test.cpp.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli_run.h"
#include "gis_export.h"
#include "gpx_reader.h"
#include "temp_drives.h"
#include "util/numbers.h"

namespace parvell::cli {
namespace {

using testing::CliRun;
using testing::runCli;
using testing::TempDrives;

// With --drives set to the temporary root, c:\temp\day.csv in the arguments and c/temp/day.csv in
// put and get are the same file.
CliRun gps(const TempDrives& d, std::vector<std::string> args) {
  args.insert(args.begin(), {"--drives", d.root().string(), "gps"});
  return runCli(args);
}

// Two records, so numbering goes on at 3. The tests also compare gps1.csv with this text to show
// that a set was left alone or only added to.
const char* const kSet = "SET-1, 12~0~0, 76~0~0, A,0,0\r\nSET-2, 12~0~36, 76~0~36, B,,\r\n";

TEST(CliGpsImport, AppendsTheRecordsNumberedOnFromTheSet) {
  struct Case {
    const char* what;
    const char* set;  // nullptr: no gps1.csv yet
    std::vector<std::string> options;
    std::string expected;
  };
  // The number follows from the lines already in the set, not from the names: --set WP- starts at
  // WP-3 although the set holds no WP- record. Without a file it starts at 1. Ang and Dist stay
  // empty, as the CSV has neither.
  const std::vector<Case> cases = {
      {"after the set",
       kSet,
       {},
       std::string(kSet) + "SET-3, 12~30~0.000, 76~45~0.000, Well,,\r\nSET-4, 28~36~50.040, 77~12~32.400, Gate  "
                           "old,,\r\n"},
      {"no set yet",
       nullptr,
       {},
       "SET-1, 12~30~0.000, 76~45~0.000, Well,,\r\nSET-2, 28~36~50.040, 77~12~32.400, Gate  old,,\r\n"},
      {"a set name of its own",
       kSet,
       {"--set", "WP-"},
       std::string(kSet) + "WP-3, 12~30~0.000, 76~45~0.000, Well,,\r\nWP-4, 28~36~50.040, 77~12~32.400, Gate  "
                           "old,,\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDrives d;
    if (c.set) d.put("c/temp/gps1.csv", c.set);
    // 28.6139 becomes 28~36~50.040: 0.6139 * 60 = 36.834 minutes, and 0.834 * 60 = 50.04 seconds.
    // The quoted comma in the name would split a record into one field more, so it turns into a
    // space, which gives the two spaces in the expected text.
    d.put("c/temp/day.csv", "Latitude,Longitude,Name\n12.5,76.75,Well\n28.6139,77.2090,\"Gate, old\"\n");
    std::vector<std::string> args = {"import", "c:\\temp\\day.csv"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun r = gps(d, args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Imported 2 points from c:\\temp\\day.csv\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(d.get("c/temp/gps1.csv"), c.expected);
  }
}

// The imported records read back through the record readers (the decimal file, the MapInfo
// points) at the positions the file held, to a millionth of a degree.
TEST(CliGpsImport, RecordsReadBackThroughXyAndMif) {
  // The pairs are latitude, longitude: a southern latitude and values close to zero are among
  // them. Each longitude is above 0, since a point at 0 or less would be left out and the counts
  // below would not match.
  const std::vector<std::pair<double, double>> held = {
      {12.3456789, 76.9876543}, {-8.25, 115.1234567}, {0.0000004, 0.0000051}};
  std::string csv = "y,x\n";
  for (const auto& [y, x] : held) csv += formatReal(0, 7, y) + "," + formatReal(0, 7, x) + "\n";
  TempDrives d;
  d.put("c/temp/p.csv", csv);
  ASSERT_EQ(gps(d, {"import", "c:\\temp\\p.csv"}).status, 0);
  // Both actions read gps1.csv, so they must come after the import. Each result is copied into a
  // stream of its own, to be compared record by record.
  ASSERT_EQ(gps(d, {"xy"}).status, 0);
  std::istringstream xy(d.get("c/temp/gpsdxy.txt"));
  ASSERT_EQ(gps(d, {"mif"}).status, 0);
  std::istringstream mif(d.get("c/temp/gps_Pt.mif"));
  std::string line;
  std::vector<std::pair<double, double>> points;
  // Only the Point lines of the MIF carry positions. They give x before y, so the two are swapped
  // to match held.
  while (std::getline(mif, line)) {
    if (line.rfind("Point ", 0) != 0) continue;
    std::istringstream p(line.substr(6));
    double x = 0, y = 0;
    p >> x >> y;
    points.emplace_back(y, x);
  }
  ASSERT_EQ(points.size(), held.size() + 1);  // and the closing station
  for (std::size_t i = 0; i < held.size(); ++i) {
    SCOPED_TRACE(i);
    const auto [y, x] = held[i];
    ASSERT_TRUE(std::getline(xy, line));
    std::string rest = line;
    // nextField takes a field off the front of rest, so the order of the calls matters: the name
    // is dropped first, then Y and X are read.
    nextField(rest);
    // Records hold seconds to three decimals. Rounding is then off by at most 0.0005 / 3600, about
    // 0.00000014 degree, well inside the tolerance.
    EXPECT_NEAR(std::stod(nextField(rest)), y, 1e-6);
    EXPECT_NEAR(std::stod(nextField(rest)), x, 1e-6);
    EXPECT_NEAR(points[i].first, y, 1e-6);
    EXPECT_NEAR(points[i].second, x, 1e-6);
  }
}

TEST(CliGpsImport, PointsLeftOutAreNamedOnStderr) {
  TempDrives d;
  d.put("c/temp/gps1.csv", kSet);
  d.put("c/temp/p.csv", "lat,lon,name\n51.48,-0.1,Greenwich west\n12,77,Kept\n13,,No longitude\n");
  const CliRun r = gps(d, {"import", "c:\\temp\\p.csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Imported 1 point from c:\\temp\\p.csv\n");
  EXPECT_EQ(r.err,
            "parvell-cli: warning: Left out line 4 of c:\\temp\\p.csv: its longitude is not a number\n"
            "parvell-cli: warning: Left out point 1 (Greenwich west): its longitude -0.100000 is 0 or less, which "
            "a record cannot hold as a fix\n");
  // Points left out use up no number: the one that is kept follows SET-2 as SET-3.
  EXPECT_EQ(d.get("c/temp/gps1.csv"), std::string(kSet) + "SET-3, 12~0~0.000, 77~0~0.000, Kept,,\r\n");
}

// A logger's rows of no fix (0,0, or no position at all) are named as left out, the first
// thousand of them, and counted beyond: a day of them never fills memory with points or lines
// that say the same.
TEST(CliGpsImport, RowsWithoutAFixAreNamedAThousandAndCounted) {
  struct Case {
    const char* file;
    std::string head, row, kept, tail;
    std::string first, last;
  };
  const std::vector<Case> cases = {
      {"p.csv", "lat,lon,name\n", "0,0,nofix\n", "12,77,Kept\n", "",
       "Left out point 1 (nofix): its longitude 0.000000 is 0 or less, which a record cannot hold as a fix",
       "Left out 200 more points without a fix (off the globe, or a longitude of 0 or less), not named one by one"},
      {"q.csv", "lat,lon,name\n", ",,nofix\n", "12,77,Kept\n", "",
       "Left out line 2 of c:\\temp\\q.csv: its latitude is not a number",
       "Left out 200 more lines of c:\\temp\\q.csv without a position, not named one by one"},
      {"r.gpx", "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n", "<wpt lat=\"\" lon=\"\"/>\n",
       "<wpt lat=\"12\" lon=\"77\"><name>Kept</name></wpt>\n", "</gpx>\n",
       "waypoint 1 (line 2): lat \"\" is not a number",
       "Left out 200 more points for their positions, not named one by one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (std::string(c.file).ends_with(".gpx") && !gpxReaderBuiltIn()) continue;
    TempDrives d;
    std::string file = c.head;
    for (int i = 0; i < 1200; ++i) file += c.row;
    file += c.kept + c.tail;
    d.put(std::string("c/temp/") + c.file, file);
    const CliRun r = gps(d, {"import", std::string("c:\\temp\\") + c.file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("Imported 1 point from c:\\temp\\") + c.file + "\n");
    std::istringstream err(r.err);
    std::vector<std::string> lines;
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines.front(), "parvell-cli: warning: " + c.first);
    EXPECT_EQ(lines.back(), "parvell-cli: warning: " + c.last);
    EXPECT_EQ(d.get("c/temp/gps1.csv"), "SET-1, 12~0~0.000, 77~0~0.000, Kept,,\r\n");
  }
}

// A GPX layer named as GDAL names it is read by the program's own reader, strictly: a position
// that is no number is left out and named by its place, never read as GDAL reads it ("28,6" as
// 28). A layer a GPX file cannot have is named with those it can.
TEST(CliGpsImport, GpxLayersByNameAreReadStrictly) {
  if (!gpxReaderBuiltIn()) GTEST_SKIP() << "this build has no GPX reader";
  TempDrives d;
  d.put("c/temp/day.gpx",
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
        "<wpt lat=\"28,6\" lon=\"77,2\"><name>Comma</name></wpt>\n"
        "<wpt lat=\"28.6\" lon=\"77.2\"><name>Gate</name></wpt>\n"
        "<trk><trkseg><trkpt lat=\"28.6S\" lon=\"77.3\"/><trkpt lat=\"28.7\" lon=\"77.4\"/></trkseg></trk>\n"
        "</gpx>\n");
  struct Case {
    const char* layer;
    int status;
    std::string out, err, record;
  };
  const std::vector<Case> cases = {
      {"waypoints", 0, "Imported 1 point from c:\\temp\\day.gpx\n",
       "parvell-cli: warning: waypoint 1 (line 3): lat \"28,6\" is not a number\n",
       "SET-1, 28~36~0.000, 77~12~0.000, Gate,,\r\n"},
      {"track_points", 0, "Imported 1 point from c:\\temp\\day.gpx\n",
       "parvell-cli: warning: track point 1 (line 5): lat \"28.6S\" is not a number\n",
       "SET-1, 28~42~0.000, 77~24~0.000, ,,\r\n"},
      {"wells", 1, "",
       "Cannot read c:\\temp\\day.gpx: it has no layer wells (its layers: waypoints, routes, tracks, route_points, "
       "track_points)\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    std::filesystem::remove(d.temp() / "gps1.csv");
    const CliRun r = gps(d, {"import", "c:\\temp\\day.gpx", "--layer", c.layer});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    if (c.status == 0) {
      EXPECT_EQ(d.get("c/temp/gps1.csv"), c.record);
    }
  }
}

// Nothing imported: status 1 and gps1.csv as it was (not even created).
TEST(CliGpsImport, NothingImportedWritesNothing) {
  struct Case {
    const char* what;
    std::string csv;
    const char* out;
    const char* err;  // the start of stderr
  };
  // A file without points and a file whose points were all left out give different messages on
  // stdout. A file that cannot be used at all says so on stderr and leaves stdout empty.
  const std::vector<Case> cases = {
      {"no points", "lat,lon,name\n", "No points found in c:\\temp\\p.csv\n", ""},
      {"every point west", "lat,lon\n51,-1\n", "Imported 0 points from c:\\temp\\p.csv\n",
       "parvell-cli: warning: Left out point 1: its longitude"},
      {"no columns", "northing,easting\n1,2\n", "", "Cannot read c:\\temp\\p.csv: no latitude and longitude columns"},
      {"1,200 points",
       [] {
         std::string text = "lat,lon\n";
         // Longitudes run from 76 to 77.199, all of them valid, so the count alone is refused:
         // 1200 + 2 = 1202, more than 999.
         for (int i = 0; i < 1200; ++i) text += "12," + std::to_string(76 + i / 1000.0) + "\n";
         return text;
       }(),
       "", "c:\\temp\\p.csv holds 1200 points; with the 2 lines of the set that is more than the 999"},
  };
  for (const Case& c : cases) {
    for (const bool withSet : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (withSet ? " after a set" : " without a set"));
      // The expected message counts the 2 lines of the set, so this case makes sense only with
      // one.
      if (!withSet && std::string(c.what) == "1,200 points") continue;
      TempDrives d;
      if (withSet) d.put("c/temp/gps1.csv", kSet);
      d.put("c/temp/p.csv", c.csv);
      const CliRun r = gps(d, {"import", "c:\\temp\\p.csv"});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, c.out);
      // rfind from position 0 matches only at the start, so the varying rest of a message need not
      // be spelled out.
      EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
      if (withSet) EXPECT_EQ(d.get("c/temp/gps1.csv"), kSet);
      else EXPECT_FALSE(d.exists("c/temp/gps1.csv"));
    }
  }
}

TEST(CliGpsImport, RefusedFilesAndOptions) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // the start of stderr
  };
  const std::vector<Case> cases = {
      {{"import", "c:\\temp\\missing.csv"}, 1, "parvell-cli: c:\\temp\\missing.csv ("},
      {{"import", "c:\\temp\\missing.gpx"},
       1,
       gisExportsBuiltIn() ? "parvell-cli: c:\\temp\\missing.gpx (" : std::string(kNoGdalImports)},
      {{"import"}, 2, "parvell-cli gps: gps import needs one FILE"},
      {{"import", "a.csv", "b.csv"}, 2, "parvell-cli gps: gps import needs one FILE"},
      {{"import", "a.gpx", "--tracks", "--routes"}, 2, "parvell-cli gps: --tracks and --routes exclude each other"},
      {{"import", "a.gpx", "--to", "b.kml"}, 2, "parvell-cli gps: --to goes with gps mif"},
      {{"import", "a.gpx", "--layer"}, 2, "parvell-cli gps: --layer needs a value"},
      {{"xy", "--tracks"}, 2, "parvell-cli gps: --tracks goes with gps import"},
      {{"mif", "--set", "A"}, 2, "parvell-cli gps: --set goes with gps import"},
      {{"mif", "--layer", "A"}, 2, "parvell-cli gps: --layer goes with gps import"},
      // A comma in the set name would shift every record's fields.
      {{"import", "c:\\temp\\p.csv", "--set", "A,B-"}, 2, "parvell-cli gps: --set NAME cannot hold a comma: A,B-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    TempDrives d;
    d.put("c/temp/gps1.csv", kSet);
    const CliRun r = gps(d, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    EXPECT_EQ(d.get("c/temp/gps1.csv"), kSet);
  }
}

// The window's box names the points left out after the count, up to twenty; the command line
// takes them apart for stderr.
TEST(ImportReport, PointsLeftOutCloseTheReportOrGoApart) {
  PointImport import;
  import.records = {"SET-1, 12~0~0.000, 76~0~0.000, A,,"};
  // With 25 left out, the first 20 are listed and the last line counts the other 5.
  for (int i = 1; i <= 25; ++i) import.leftOut.push_back("Left out point " + std::to_string(i));
  std::string box = "Imported 1 point from f.gpx";
  for (int i = 1; i <= 20; ++i) box += "\nLeft out point " + std::to_string(i);
  EXPECT_EQ(importReport(import, "f.gpx", nullptr), box + "\n... and 5 more left out");

  // Given a list, importReport puts the whole 25 there, without the limit of twenty, and returns
  // the count line alone.
  GisWarnings apart;
  EXPECT_EQ(importReport(import, "f.gpx", &apart), "Imported 1 point from f.gpx");
  EXPECT_EQ(apart, import.leftOut);

  // No records and nothing left out means the file held no points, which is worded differently
  // from an import of 0 points.
  EXPECT_EQ(importReport(PointImport{}, "f.gpx", nullptr), "No points found in f.gpx");
}

// A GPX file's points in a build without GDAL: the import says so; a CSV file is still read.
TEST(CliGpsImport, WithoutGdalOnlyCsvIsRead) {
  if (gisExportsBuiltIn()) GTEST_SKIP() << "this build reads GIS files through GDAL";
  TempDrives d;
  d.put("c/temp/day.gpx", "<gpx/>");
  const CliRun r = gps(d, {"import", "c:\\temp\\day.gpx"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, std::string(kNoGdalImports) + "\n");
}

}  // namespace
}  // namespace parvell::cli
