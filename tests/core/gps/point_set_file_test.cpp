#include "gps/point_set_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "scripted_host.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using Lines = std::vector<std::string>;

TEST(DecimalXYLine, Cases) {
  const std::string zero = "  0.00000000";
  struct Case {
    std::string line, out;
  };
  const std::vector<Case> cases = {
      // Two blanks before the name: the ", " of the line and the record's own blank.
      {"SET-1, 12~30~15, 76~45~10, Well,45,100", "SET-1, 12.50416667, 76.75277778,  Well,45,100"},
      {"abc", "abc," + zero + "," + zero + ", "},
      {"", "," + zero + "," + zero + ", "},
      {"SET-1, ~~, ~~, Point name,,", "SET-1," + zero + "," + zero + ",  Point name,,"},
      {"P,12/30,76:15", "P, 12.50000000, 76.25000000, "},
      {"P,-12~30,x,rest", "P,-12.50000000," + zero + ", rest"},
      {" Ser with blanks ,12,76,a,b,c,d", " Ser with blanks , 12.00000000, 76.00000000, a,b,c,d"},
      {"P,1234567~0~0,76", "P,1234567.00000000, 76.00000000, "},  // wider than 12: no cut
      // Each coordinate field counts up to its 32nd character: the seconds lie beyond it here.
      {"P,12~30~" + std::string(26, ' ') + "36,76", "P, 12.50000000, 76.00000000, "},
      // A line counts up to its 255th character; the output line is cut to 255 as well.
      {"P,12,76," + std::string(300, 'x'), "P, 12.00000000, 76.00000000, " + std::string(247, 'x')},
  };
  for (const Case& c : cases) {
    const std::string got = decimalXYLine(c.line);
    EXPECT_EQ(got, c.out.substr(0, 255)) << "'" << c.line << "'";
    EXPECT_LE(got.size(), 255u);
  }
}

// A station is a line with anything but blanks in its first 255 characters (all a reader of
// records reads of it); the check says so once and gives false for a set without one, on the
// memo's lines and on the file alike. A memo check that looked past the 255th character passed a
// set the file's check then refused, after gps1.csv was already written.
TEST(PointsToExport, SetsWithAndWithoutStations) {
  struct Case {
    Lines lines;
    bool points;
  };
  const std::vector<Case> cases = {
      {{}, false},
      {{""}, false},
      {{"", "  ", "\t", "\x1d"}, false},
      {{"", ",,,,,"}, true},
      {{"SET-1, 12~0~0, 76~0~0, Well,45,500"}, true},
      {{"   ", "x"}, true},
      {{std::string(3, '\0') + std::string(252, '\x1c') + "X"}, false},
      {{std::string(254, ' ') + "X"}, true},
  };
  testing::TempDrives d;
  for (const Case& c : cases) {
    EXPECT_EQ(holdsPoints(c.lines), c.points) << c.lines.size();
    // Save CSV keeps any text, wherever it stands in its line.
    EXPECT_EQ(holdsText(c.lines), c.points || (!c.lines.empty() && c.lines[0].size() > 255)) << c.lines.size();
    ScriptedHost host;
    EXPECT_EQ(checkPointsToExport(host, c.lines), c.points);
    ScriptedHost fileHost;
    writePointSetFile(c.lines);
    EXPECT_EQ(checkPointsToExport(fileHost), c.points);
    for (const ScriptedHost* h : {&host, &fileHost}) {
      EXPECT_EQ(h->texts("information"), c.points ? Lines{} : Lines{"No points to export..."});
    }
  }
  std::filesystem::remove(d.temp() / "gps1.csv");
  ScriptedHost host;
  EXPECT_THROW(checkPointsToExport(host), RunError);
}

TEST(PointSetFile, SaveLoadAndSaveAgainKeepTheLines) {
  testing::TempDrives drives;
  ScriptedHost host;
  const Lines lines = {"SET-1, 12~30~15, 76~45~10, Well,45,100", "", "  hand-typed line  ", std::string(400, 'x')};
  savePointSet(host, lines);
  EXPECT_EQ(drives.get("c/temp/gps1.csv"),
            "SET-1, 12~30~15, 76~45~10, Well,45,100\r\n\r\n  hand-typed line  \r\n" + std::string(400, 'x') + "\r\n");
  EXPECT_EQ(host.texts("information"), Lines{"Contents saved to file c:\\temp\\gps1.csv..."});

  host.clear();
  const std::string before = drives.get("c/temp/gps1.csv");
  const Lines loaded = loadPointSet(host);
  EXPECT_EQ(loaded, lines);  // lines of any length: the memo is not a record reader
  EXPECT_EQ(host.texts("information"), Lines{"Load file c:\\temp\\gps1.csv now..."});
  savePointSet(host, loaded);
  EXPECT_EQ(drives.get("c/temp/gps1.csv"), before);
}

TEST(PointSetFile, LoadAcceptsEveryLineEndAndAnyCase) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\nb\rc", {"a", "", "b", "c"}},
      {"", {}},
      {"\r\n", {""}},
  };
  for (const Case& c : cases) {
    testing::TempDrives drives;
    drives.put("c/temp/GPS1.CSV", c.bytes);  // any spelling is the same file
    ScriptedHost host;
    EXPECT_EQ(loadPointSet(host), c.lines);
    EXPECT_EQ(readPointSetFile(), c.lines);
  }
}

TEST(PointSetFile, LoadOfAMissingFileFailsAfterItsMessage) {
  testing::TempDrives drives;
  ScriptedHost host;
  try {
    loadPointSet(host);
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
  EXPECT_EQ(host.texts("information"), Lines{"Load file c:\\temp\\gps1.csv now..."});
}

TEST(PointSetFile, SaveIntoAMissingFolderOrOverAReadOnlyFileFailsWithoutReport) {
  testing::TempDrives drives;
  drives.put("c/temp/gps1.csv", "old\r\n");
  files::setReadOnly(drives.temp() / "gps1.csv", true);
  ScriptedHost host;
  EXPECT_THROW(savePointSet(host, {"new"}), RunError);
  EXPECT_EQ(drives.get("c/temp/gps1.csv"), "old\r\n");
  files::setReadOnly(drives.temp() / "gps1.csv", false);  // Windows removes no read-only file
  std::filesystem::remove_all(drives.root() / "c");
  EXPECT_THROW(savePointSet(host, {"new"}), RunError);
  EXPECT_THROW(writeDecimalXY(host, {"new"}), RunError);
  EXPECT_TRUE(host.events.empty());
}

TEST(WriteDecimalXY, OneLinePerMemoLineThenTheReport) {
  testing::TempDrives drives;
  ScriptedHost host;
  writeDecimalXY(host, {"SET-1, 12~30~15, 76~45~10, Well,45,100", "", "abc"});
  EXPECT_EQ(drives.get("c/temp/gpsdxy.txt"),
            "SET-1, 12.50416667, 76.75277778,  Well,45,100\r\n"
            ",  0.00000000,  0.00000000, \r\n"
            "abc,  0.00000000,  0.00000000, \r\n");
  EXPECT_EQ(host.texts("information"), Lines{"Contents saved as Dec xy c:\\temp\\gpsdxy.txt..."});

  // An empty memo still makes the file, empty, and still reports.
  host.clear();
  writeDecimalXY(host, {});
  EXPECT_TRUE(drives.exists("c/temp/gpsdxy.txt"));
  EXPECT_EQ(drives.get("c/temp/gpsdxy.txt"), "");
  EXPECT_EQ(host.texts("information").size(), 1u);
}

}  // namespace
}  // namespace parvell
