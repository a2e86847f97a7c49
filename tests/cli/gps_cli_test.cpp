/*
 * Runs the xy and mif actions of the gps command on temporary drives and checks the exit status,
 * the two output streams and the files left in c:\temp. A test puts a point set in gps1.csv, runs
 * the command through the gps helper, then reads the results back through the same TempDrives
 * object. Both actions take their records from gps1.csv: xy writes one decimal file, mif four
 * export files and a log. Status 0 means the work was done, with or without warnings, 1 that it
 * could not be done, and 2 wrong usage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_run.h"
#include "field_files.h"
#include "gis_export.h"
#include "temp_drives.h"

namespace parvell::cli {
namespace {

using testing::CliRun;
using testing::runCli;
using testing::TempDrives;

// The list is taken by value because the common arguments go in front of it: {"mif"} becomes
// --drives ROOT gps mif.
CliRun gps(const TempDrives& d, std::vector<std::string> args) {
  args.insert(args.begin(), {"--drives", d.root().string(), "gps"});
  return runCli(args);
}

TEST(CliGps, XyWritesTheDecimalFile) {
  TempDrives d;
  d.put("c/temp/gps1.csv", "SET-1, 12~30~15, 76~45~10, Well,45,100\nabc\n");
  const CliRun r = gps(d, {"xy"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Contents saved as Dec xy c:\\temp\\gpsdxy.txt...\n");
  // Degrees, minutes and seconds become degrees: 12 + 30/60 + 15/3600 = 12.50416667. A line
  // without commas is kept, its text as the name and zeros for the position. The output ends its
  // lines in CRLF although the input has bare LF.
  EXPECT_EQ(d.get("c/temp/gpsdxy.txt"),
            "SET-1, 12.50416667, 76.75277778,  Well,45,100\r\n"
            "abc,  0.00000000,  0.00000000, \r\n");
}

TEST(CliGps, MifWritesTheFourFilesAndTheLog) {
  TempDrives d;
  // SET-1 and SET-3 are fixes 36 seconds, or 0.01 degree, apart, which is the range printed below.
  // SET-2 has no position (~~), so its Ang 90 and Dist 110 place it from SET-1, at 76.001, 12.
  const std::string set = "SET-1, 12~0~0, 76~0~0, A,0,0\nSET-2, ~~, ~~, B,90,110\nSET-3, 12~0~36, 76~0~36, C,0,0\n";
  d.put("c/temp/gps1.csv", set);
  d.put("c/temp/err.txt", "from an earlier run\r\n");
  const CliRun r = gps(d, {"mif"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "=x-x,y-y=     76.0000     76.0100     12.0000     12.0100\nWaiting...\n");
  EXPECT_EQ(d.get("c/temp/gps1.csv"), set);  // the input is read, not written again
  // Three records give four entries: the export adds a closing station with an empty name and
  // text. It also makes the Pline four points long.
  EXPECT_EQ(d.get("c/temp/gps_pt.mid"), "\"SET-1\",\"A\"\r\n\"SET-2\",\"B\"\r\n\"SET-3\",\"C\"\r\n\"\",\"\"\r\n");
  EXPECT_NE(d.get("c/temp/gps_ln.mif").find("Pline 4\r\n76.00000000 12.00000000\r\n76.00100000 12.00000000\r\n"),
            std::string::npos);
  EXPECT_TRUE(d.exists("c/temp/gps_Pt.mif"));
  EXPECT_TRUE(d.exists("c/temp/gps_Pt.csv"));
  // The log is emptied first, then holds one line a station.
  EXPECT_EQ(d.get("c/temp/err.txt").substr(0, 6), "    1 ");
  // Four lines of 5 + 40 + 9 + 14 + 2 = 70 bytes, 280 in all, the closing station included. Text
  // kept from the earlier run would make the file longer.
  EXPECT_EQ(d.get("c/temp/err.txt").size(), 4 * (5 + 4 * 10 + 9 + 2 * 7 + 2u));
}

// A point set without a station: "No points to export", status 1, and nothing written, the log
// and the files of the last export included (with --to too).
TEST(CliGps, MifOnASetWithoutStationsWritesNothing) {
  for (const std::string set : {"", "\r\n", "  \r\n\t\r\n"}) {
    // The first list spells out its type so that the loop can deduce the element type; the second
    // is then converted to it.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"mif"}, {"mif", "--to", "c:\\temp\\t.kml"}}) {
      // A build without the GIS exports refuses --to first, with its own message.
      if (args.size() > 1 && !gisExportsBuiltIn()) continue;
      TempDrives d;
      d.put("c/temp/gps1.csv", set);
      d.put("c/temp/err.txt", "from an earlier run\r\n");
      d.put("c/temp/gps_pt.mid", "earlier\r\n");
      const CliRun r = gps(d, args);
      EXPECT_EQ(r.status, 1) << args.size();
      EXPECT_EQ(r.out, "No points to export...\n");
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(d.get("c/temp/gps1.csv"), set);
      EXPECT_EQ(d.get("c/temp/err.txt"), "from an earlier run\r\n");
      EXPECT_EQ(d.get("c/temp/gps_pt.mid"), "earlier\r\n");
      for (const char* name : {"c/temp/gps_ln.mif", "c/temp/gps_Pt.mif", "c/temp/gps_Pt.csv", "c/temp/t.kml"}) {
        EXPECT_FALSE(d.exists(name)) << name;
      }
    }
  }
}

TEST(CliGps, MifOnANotepadFileGivesWhatThePageGives) {
  TempDrives d;
  d.put("c/temp/gps1.csv", testing::field::kGpsInput);
  const CliRun r = gps(d, {"mif"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "=x-x,y-y=     76.0000     76.0100     12.0000     12.0100\nWaiting...\n");
  EXPECT_EQ(d.get("c/temp/gps_Pt.csv"), testing::field::kGpsStationList);
  EXPECT_EQ(d.get("c/temp/gps_pt.mid"), testing::field::kGpsMid);
}

TEST(CliGps, MifWithAReadOnlyPointFileChangesNoFile) {
  TempDrives d;
  d.put("c/temp/gps1.csv", "SET-1, 12~0~0, 76~0~0, old,0,0\r\n");
  ASSERT_EQ(gps(d, {"mif"}).status, 0);
  const std::vector<std::string> names = {"gps_ln.mif", "gps_pt.mid", "gps_Pt.mif", "gps_Pt.csv"};
  std::vector<std::string> before;
  for (const auto& n : names) before.push_back(d.get("c/temp/" + n));
  // One file of the four cannot be written. The set is replaced as well, so a file written before
  // the refusal would differ from its copy in before.
  files::setReadOnly(d.temp() / "gps_Pt.mif", true);
  d.put("c/temp/gps1.csv", testing::field::kGpsInput);
  const CliRun r = gps(d, {"mif"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            testing::fileAtFault(d.root(), "c:\\temp\\gps_Pt.mif", "c/temp/gps_Pt.mif") + ": File access denied\n");
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(d.get("c/temp/" + names[i]), before[i]) << names[i];
}

// Save XY reads Y and X; the MIF export reads Ang and Dist too. Each warns of the lines whose
// fields did not read as numbers, after its work, which is done as before.
TEST(CliGps, WarnsOfFieldsThatAreNotNumbers) {
  TempDrives d;
  // The bad fields hold a letter O in place of a zero: 1OO in Dist, 12~3O in Y. The empty Y and X
  // of SET-2 are no fault, and neither is 76~45 without seconds.
  d.put("c/temp/gps1.csv",
        "SET-1, 12~30~15, 76~45~10, Well,45,100\r\n"
        "SET-2,,, Leg,45,1OO\r\n"
        "SET-3, 12~3O, 76~45, Bad,0,0\r\n");
  const CliRun xy = gps(d, {"xy"});
  EXPECT_EQ(xy.status, 0);
  EXPECT_EQ(xy.err,
            "parvell-cli: warning: c:\\temp\\gps1.csv line 3: not a number in Y: SET-3, 12~3O, 76~45, Bad,0,0\n");
  const std::string dxy = d.get("c/temp/gpsdxy.txt");
  EXPECT_EQ(std::count(dxy.begin(), dxy.end(), '\n'), 3);  // every line written, as before

  const CliRun mif = gps(d, {"mif"});
  EXPECT_EQ(mif.status, 0);
  EXPECT_EQ(mif.err,
            "parvell-cli: warning: c:\\temp\\gps1.csv line 2: not a number in Dist: SET-2,,, Leg,45,1OO\n"
            "parvell-cli: warning: c:\\temp\\gps1.csv line 3: not a number in Y: SET-3, 12~3O, 76~45, Bad,0,0\n");
  EXPECT_TRUE(d.exists("c/temp/gps_Pt.mif"));
}

TEST(CliGps, TooLongMissingAndUsage) {
  TempDrives d;
  std::string set;
  // A thousand records are already too many for mif. The seconds run from 0 to 59 and start again,
  // so the positions stay valid and only the count is at fault.
  for (int i = 0; i < 1000; ++i) set += "P, 12~0~0, 76~0~" + std::to_string(i % 60) + ", p,0,0\r\n";
  d.put("c/temp/gps1.csv", set);
  const CliRun tooLong = gps(d, {"mif"});
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_NE(tooLong.out.find("Exceeds 1000...\n"), std::string::npos);
  EXPECT_FALSE(d.exists("c/temp/gps_pt.mid"));

  TempDrives empty;
  for (const char* what : {"xy", "mif"}) {
    const CliRun missing = gps(empty, {what});
    EXPECT_EQ(missing.status, 1) << what;
    EXPECT_EQ(missing.err,
              testing::fileAtFault(empty.root(), "c:\\temp\\gps1.csv", "c/temp/gps1.csv") + ": File not found\n")
        << what;
  }

  // No action, an unknown action and two actions at once are refused alike, with the usage text.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{}, {"csv"}, {"xy", "mif"}}) {
    const CliRun bad = gps(d, args);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("gps xy|mif"), std::string::npos) << bad.err;
  }
}

}  // namespace
}  // namespace parvell::cli
