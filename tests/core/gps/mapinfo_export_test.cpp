#include "gps/mapinfo_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "field_files.h"
#include "gps/point_set_file.h"
#include "gps/point_set_text.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "recording_canvas.h"
#include "scripted_host.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using Lines = std::vector<std::string>;
using Kind = RecordingCanvas::Kind;

const std::string kHeader =
    "Version 300\r\n"
    "Charset \"WindowsLatin1\"\r\n"
    "Delimiter \",\" \r\n"
    "CoordSys Earth Projection 1, 41\r\n"
    "Columns 2\r\n"
    "    Ser Char(30)\r\n"
    "    Detail Char(30)\r\n"
    "Data\r\n"
    "   \r\n";

// A GPS page as the export sees it: a fresh c:\temp, ErrLog open, a 1000 x 800 preview.
struct Page {
  testing::TempDrives drives;
  ScriptedHost host;
  ProgramState state;
  GpsState gps;
  RecordingCanvas canvas;
  GpsPreview preview;
  Lines counts;  // what the count label showed, in order

  Page() {
    state.errLog.open(kErrLogName);
    preview.canvas = &canvas;
    preview.width = 1000;
    preview.height = 800;
    preview.showCount = [this](const std::string& s) { counts.push_back(s); };
  }
  void exportLines(const Lines& memo) { exportToMapInfo(host, state, gps, preview, memo); }
  std::string file(const std::string& name) const { return drives.get("c/temp/" + name); }
  Lines fileLines(const std::string& name) const {
    Lines out;
    std::istringstream in(file(name));
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
    }
    return out;
  }
  // The markers drawn in one colour code, as the centres of their boxes in pixels.
  std::vector<std::pair<int, int>> markers(ColourCode colour) const {
    std::vector<std::pair<int, int>> out;
    for (const auto& c : canvas.of(Kind::Rectangle)) {
      if (c.brush.colour == colourOf(colour)) out.emplace_back((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2);
    }
    return out;
  }
};

TEST(StationLabel, ClosesItsSecondValueWithin32Characters) {
  struct Case {
    std::string ser, detail, label;
  };
  const std::vector<Case> cases = {
      {"SET-1", " Well", "SET-1\",\"Well\""},
      {"  SET-1  ", "  Old well  ", "SET-1\",\"Old well\""},
      {"", "", "\",\"\""},  // a blank line, and the closing station
      {"SET-12", " Point name with many words", "SET-12\",\"Point name with many w\""},
      {std::string(40, 's'), "Well", std::string(28, 's') + "\",\"\""},
      {"S", std::string(50, 'd'), "S\",\"" + std::string(27, 'd') + "\""},
      {"say \"hi\"", "a \"b\"", "say 'hi'\",\"a 'b'\""},
      // Each field is taken to 32 characters before it is trimmed.
      {std::string(31, ' ') + "AB", "x", "A\",\"x\""},
  };
  for (const Case& c : cases) {
    const std::string label = stationLabel(c.ser, c.detail);
    EXPECT_EQ(label, c.label) << "'" << c.ser << "' '" << c.detail << "'";
    EXPECT_LE(label.size(), 32u);
    EXPECT_EQ(label.back(), '"');
  }
}

TEST(ReadFixExtent, FixesOnlyAndTheValuesBox) {
  testing::TempDrives drives;
  drives.put("c/temp/gps1.csv",
             "a, 12~0~0, 76~0~0, A,0,0\r\n"
             "b, 99~0~0, 0, not a fix,0,0\r\n"
             "c, 12~30~0, 76~15~0, C\r\n"
             "\r\n"
             "d, 11~0~0, -76, negative X is no fix\r\n");
  ScriptedHost host;
  EXPECT_EQ(readFixExtent(host, kPointSetName), (FixExtent{76, 76.25, 12, 12.5}));
  EXPECT_EQ(host.texts("warningYes"), Lines{"=x-x,y-y=     76.0000     76.2500     12.0000     12.5000"});

  drives.put("c/temp/gps1.csv", "");
  host.clear();
  EXPECT_EQ(readFixExtent(host, kPointSetName), FixExtent{});
  EXPECT_EQ(host.texts("warningYes"), Lines{"=x-x,y-y=   9999.0000  -9999.0000   9999.0000  -9999.0000"});
}

// Fix at (76, 12); a line without fix going 110 m on bearing 90; a fix at (76.01, 12.01).
TEST(ExportToMapInfo, FixLegFixByteForByte) {
  Page page;
  const Lines memo = {"SET-1, 12~0~0, 76~0~0, A,0,0", "SET-2, ~~, ~~, B,90,110", "SET-3, 12~0~36, 76~0~36, C,0,0"};
  page.exportLines(memo);

  EXPECT_EQ(page.state.currentFile, "c:\\temp\\gps1.csv");
  EXPECT_EQ(page.file("gps1.csv"),
            "SET-1, 12~0~0, 76~0~0, A,0,0\r\nSET-2, ~~, ~~, B,90,110\r\nSET-3, 12~0~36, 76~0~36, C,0,0\r\n");
  // Exactly two boxes: the extent, then "Waiting...". No closing message.
  EXPECT_EQ(page.host.events.front(),
            (ScriptedHost::Event{"warningYes", "=x-x,y-y=     76.0000     76.0100     12.0000     12.0100"}));
  EXPECT_EQ(page.host.texts("warningYes").size(), 1u);
  EXPECT_EQ(page.host.texts("information"), Lines{"Waiting..."});
  EXPECT_EQ(page.host.events.back(), (ScriptedHost::Event{"information", "Waiting..."}));
  // A pause after each of the three markers of the reading; a repaint after each fix.
  EXPECT_EQ(page.host.texts("pause"), (Lines{"3", "3", "3"}));
  EXPECT_EQ(page.host.repaints, 2);
  EXPECT_EQ(page.counts, (Lines{"SET-1\",\"A\"", "SET-3\",\"C\""}));

  EXPECT_EQ(page.file("gps_ln.mif"), kHeader +
                                         "Pline 4\r\n"
                                         "76.00000000 12.00000000\r\n"
                                         "76.00100000 12.00000000\r\n"
                                         "76.01000000 12.01000000\r\n"
                                         "76.01000000 12.01000000\r\n"
                                         "    Pen (1,2,0)\r\n"
                                         "   \r\n");
  EXPECT_EQ(page.file("gps_Pt.mif"), kHeader +
                                         "Point 76.00000000 12.00000000\r\nSymbol (35,16711935,12)\r\n"
                                         "Point 76.00100000 12.00000000\r\nSymbol (35,16711935,12)\r\n"
                                         "Point 76.01000000 12.01000000\r\nSymbol (35,16711935,12)\r\n"
                                         "Point 76.01000000 12.01000000\r\nSymbol (35,16711935,12)\r\n");
  EXPECT_EQ(page.file("gps_pt.mid"), "\"SET-1\",\"A\"\r\n\"SET-2\",\"B\"\r\n\"SET-3\",\"C\"\r\n\"\",\"\"\r\n");
  EXPECT_EQ(page.file("gps_Pt.csv"),
            "1   SET-1\",\"A\"      ,76.00000000,12.00000000\r\n"
            "2   SET-2\",\"B\"      ,76.00100000,12.00000000\r\n"
            "3   SET-3\",\"C\"      ,76.01000000,12.01000000\r\n"
            "4   \",\"\"            ,76.01000000,12.01000000\r\n");
  // k, PosX, PosY, CalcX, CalcY, FixTag, LegDist, LegAngle. The leg of line 2 shows on entry 3;
  // bearing 90 is DegToRad(0), which is 2 pi.
  EXPECT_EQ(page.file("err.txt"),
            "    1 76.000000 12.000000 76.000000 12.000000 1.00E+00   0.00   0.00\r\n"
            "    2 76.001000 12.000000 76.001000 12.000000 0.00E+00   0.00   0.00\r\n"
            "    3 76.010000 12.010000 76.010000 12.010000 2.00E+00 110.00   6.28\r\n"
            "    4 76.010000 12.010000  0.000000  0.000000 0.00E+00   0.00   0.00\r\n");

  // The preview: two fixes (magenta), the end of the leg (blue), the final stations (lime) and the
  // legs between stations that have positions. The closing station, marked where the reading left
  // it at (0, 0), lies thousands of image widths away and is not drawn.
  // The first fix lies south-west (bottom left), the second north-east (top right), the leg's end
  // 110 m east of the first.
  EXPECT_EQ(page.markers(40), (std::vector<std::pair<int, int>>{{0, 800}, {1000, 0}}));
  EXPECT_EQ(page.markers(30), (std::vector<std::pair<int, int>>{{100, 800}}));
  EXPECT_EQ(page.markers(70), (std::vector<std::pair<int, int>>{{0, 800}, {100, 800}, {1000, 0}}));
  EXPECT_EQ(page.canvas.of(Kind::Line).size(), 2u);
}

// The command line's export reads the point-set file as the user left it (any line ends, no
// final one) and never writes it, yet exports what the page exports from the same lines.
TEST(ExportPointSetFile, ReadsTheFileAsItStandsAndExportsAsThePageDoes) {
  const Lines memo = {"SET-1, 12~0~0, 76~0~0, A,0,0", "SET-2, ~~, ~~, B,90,110", "SET-3, 12~0~36, 76~0~36, C,0,0"};
  const Lines outputs = {"gps_ln.mif", "gps_Pt.mif", "gps_pt.mid", "gps_Pt.csv", "err.txt"};
  Lines expected;
  std::vector<ScriptedHost::Event> expectedBoxes;
  {
    Page page;
    page.exportLines(memo);
    for (const auto& name : outputs) expected.push_back(page.file(name));
    expectedBoxes = page.host.events;
  }
  Page page;
  const std::string asLeft = memo[0] + "\n" + memo[1] + "\r" + memo[2];
  page.drives.put("c/temp/Gps1.csv", asLeft);
  EXPECT_TRUE(exportPointSetFile(page.host, page.state, page.gps, page.preview));
  EXPECT_EQ(page.file("Gps1.csv"), asLeft);
  EXPECT_EQ(page.state.currentFile, "c:\\temp\\gps1.csv");
  for (std::size_t i = 0; i < outputs.size(); ++i) EXPECT_EQ(page.file(outputs[i]), expected[i]) << outputs[i];
  EXPECT_EQ(page.host.events, expectedBoxes);
}

TEST(ExportToMapInfo, FixesOnlyRepeatTheLastAtTheEnd) {
  Page page;
  page.exportLines({"P1, 12~0~0, 76~0~0, A,0,0", "P2, 12~1~0, 76~2~0, B,0,0", "P3, 12~3~0, 76~1~0, C,0,0",
                    "P4, 12~2~0, 76~3~0, D,0,0"});
  EXPECT_EQ(page.fileLines("gps_ln.mif"),
            (Lines{"Version 300", "Charset \"WindowsLatin1\"", "Delimiter \",\" ", "CoordSys Earth Projection 1, 41",
                   "Columns 2", "    Ser Char(30)", "    Detail Char(30)", "Data", "   ", "Pline 5",
                   "76.00000000 12.00000000", "76.03333333 12.01666667", "76.01666667 12.05000000",
                   "76.05000000 12.03333333", "76.05000000 12.03333333", "    Pen (1,2,0)", "   "}));
  EXPECT_EQ(page.fileLines("gps_Pt.mif").size(), 9u + 2 * 5);
  EXPECT_EQ(page.fileLines("gps_pt.mid").size(), 5u);
  EXPECT_EQ(page.fileLines("gps_Pt.csv").size(), 5u);
  const Lines log = page.fileLines("err.txt");
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[3].substr(45, 9), " 4.00E+00");  // the fourth fix
  EXPECT_EQ(log[4].substr(45, 9), " 0.00E+00");
  EXPECT_EQ(page.canvas.of(Kind::Line).size(), 3u);  // no leg to the closing station
}

TEST(ExportToMapInfo, LegsOnTheirOwnAndAfterAFix) {
  Page page;
  // A fix with a leg 110 m due north: the entry holds the end of the leg; the fix shows only as
  // its magenta marker. Bearing 0 is DegToRad(90), one turn above pi/2.
  page.exportLines({"A, 12~0~0, 76~0~0, fix,0,0", "B, 12~0~36, 76~0~36, fix and leg,0,110", "C, , , leg,270,220"});
  const Lines log = page.fileLines("err.txt");
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[1], "    2 76.010000 12.011000 76.010000 12.011000 2.00E+00   0.00   0.00");
  EXPECT_EQ(log[2], "    3 76.008000 12.011000 76.008000 12.011000 0.00E+00 110.00   7.85");
  // Bearing 270 is DegToRad(-180), which is pi.
  EXPECT_EQ(log[3], "    4 76.008000 12.011000  0.000000  0.000000 0.00E+00 220.00   3.14");
  EXPECT_EQ(page.markers(40).size(), 2u);
  EXPECT_EQ(page.markers(30).size(), 2u);
  EXPECT_EQ(page.fileLines("gps_pt.mid")[1], "\"B\",\"fix and leg\"");
  EXPECT_NEAR(page.gps.traverse.x, 76.008, 1e-12);
  EXPECT_NEAR(page.gps.traverse.y, 12.011, 1e-12);
}

TEST(ExportToMapInfo, BlankAndPositionlessLinesRepeatTheStationBefore) {
  Page page;
  page.exportLines({"", "A, 12~0~0, 76~0~0, first,0,0", "", "note without position", "B, 12~0~36, 76~0~36, last,0,0"});
  const Lines mif = page.fileLines("gps_ln.mif");
  const Lines vertices(mif.begin() + 10, mif.end() - 2);
  EXPECT_EQ(vertices, (Lines{" 0.00000000  0.00000000", "76.00000000 12.00000000", "76.00000000 12.00000000",
                             "76.00000000 12.00000000", "76.01000000 12.01000000", "76.01000000 12.01000000"}));
  EXPECT_EQ(page.fileLines("gps_pt.mid"), (Lines{"\"\",\"\"", "\"A\",\"first\"", "\"\",\"\"",
                                                 "\"note without position\",\"\"", "\"B\",\"last\"", "\"\",\"\""}));
  EXPECT_EQ(page.fileLines("gps_Pt.csv")[0], "1   \",\"\"            , 0.00000000, 0.00000000");
  // Legs end only at stations that have positions of their own: the first fix (from the blank
  // line's (0, 0), cut off near the image) and the last.
  EXPECT_EQ(page.canvas.of(Kind::Line).size(), 2u);
}

// A memo without a station has nothing to export: it says so and writes nothing, so the point set
// saved earlier, the MapInfo files of the last export and the log stay byte for byte, and nothing
// is drawn. A line whose text begins past its 255th character is no station either: the export
// reads no further.
TEST(ExportToMapInfo, EmptyMemoExportsNothing) {
  for (const Lines& memo :
       {Lines{}, Lines{""}, Lines{"  ", "\t"}, Lines{std::string(3, '\0') + std::string(252, '\x1c') + "\xBA" + "E"}}) {
    Page page;
    page.drives.put("c/temp/gps1.csv", "SET-1, 12~0~0, 76~0~0, A,0,0\r\n");
    page.drives.put("c/temp/gps_pt.mid", "earlier\r\n");
    page.state.currentFile = "c:\\temp\\viewed.txt";
    EXPECT_FALSE(exportToMapInfo(page.host, page.state, page.gps, page.preview, memo));
    // The file the viewer names stays the one it named.
    EXPECT_EQ(page.state.currentFile, "c:\\temp\\viewed.txt");
    EXPECT_EQ(page.host.texts("information"), Lines{"No points to export..."});
    EXPECT_TRUE(page.host.texts("warningYes").empty());
    EXPECT_EQ(page.file("gps1.csv"), "SET-1, 12~0~0, 76~0~0, A,0,0\r\n");
    EXPECT_EQ(page.file("gps_pt.mid"), "earlier\r\n");
    for (const char* name : {"gps_ln.mif", "gps_Pt.mif", "gps_Pt.csv"})
      EXPECT_FALSE(page.drives.exists("c/temp/" + std::string(name)));
    EXPECT_EQ(page.file("err.txt"), "");
    EXPECT_TRUE(page.markers(70).empty());
  }
}

TEST(ExportToMapInfo, SingleFixAndSharedCoordinatesAreExported) {
  struct Case {
    const char* what;
    Lines memo;
    std::size_t stations;
  };
  const std::vector<Case> cases = {
      {"single fix", {"SET-1, 12~0~0, 76~0~0, Well,0,0"}, 2},
      {"single fix with legs", {"SET-1, 12~0~0, 76~0~0, Well,90,110", "SET-2, , , leg,0,55"}, 3},
      {"one X", {"a, 12~0~0, 76~0~0, a,0,0", "b, 12~1~0, 76~0~0, b,0,0"}, 3},
      {"one Y", {"a, 12~0~0, 76~0~0, a,0,0", "b, 12~0~0, 76~1~0, b,0,0"}, 3},
      {"same fix twice", {"a, 12~0~0, 76~0~0, a,0,0", "b, 12~0~0, 76~0~0, b,0,0"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Page page;
    page.exportLines(c.memo);
    EXPECT_TRUE(page.host.texts("error").empty());
    EXPECT_EQ(page.fileLines("gps_pt.mid").size(), c.stations);
    EXPECT_EQ(page.fileLines("gps_Pt.csv").size(), c.stations);
    EXPECT_EQ(page.fileLines("gps_ln.mif")[9], "Pline " + std::to_string(c.stations));
    // The first fix is drawn inside the image.
    ASSERT_FALSE(page.markers(40).empty());
    const auto [x, y] = page.markers(40).front();
    EXPECT_TRUE(x >= 0 && x <= 1000 && y >= 0 && y <= 800) << x << " " << y;
  }
  Page single;
  single.exportLines({"SET-1, 12~0~0, 76~0~0, Well,0,0"});
  EXPECT_EQ(single.markers(40), (std::vector<std::pair<int, int>>{{500, 400}}));
  EXPECT_EQ(single.file("gps_Pt.csv"),
            "1   SET-1\",\"Well\"   ,76.00000000,12.00000000\r\n"
            "2   \",\"\"            ,76.00000000,12.00000000\r\n");
}

TEST(ExportToMapInfo, FixesAFewMetresApartStillWriteEverything) {
  // The closing station is first marked at (0, 0), millions of image widths from fixes this
  // close together; it is left off the preview and the files are complete.
  Page page;
  page.exportLines({"a, 12~0~0, 76~0~0, a,0,0", "b, 12~0~0.036, 76~0~0.036, b,0,0", ""});
  EXPECT_EQ(page.fileLines("gps_pt.mid").size(), 4u);
  EXPECT_EQ(page.fileLines("gps_ln.mif").back(), "   ");
  EXPECT_EQ(page.markers(70).size(), 2u);
}

TEST(ExportToMapInfo, LongPointNameKeepsItsClosingQuote) {
  Page page;
  page.exportLines(
      {"SET-12, 12~0~0, 76~0~0, Point name with many words,0,0", "SET-13, 12~0~1, 76~0~1, a \"quoted\" name,0,0"});
  EXPECT_EQ(page.fileLines("gps_pt.mid"),
            (Lines{"\"SET-12\",\"Point name with many w\"", "\"SET-13\",\"a 'quoted' name\"", "\"\",\"\""}));
  EXPECT_EQ(page.fileLines("gps_Pt.csv")[0], "1   SET-12\",\"Point name with many w\",76.00000000,12.00000000");
}

// A position off the globe (a typing slip, a leg that overflows) stops the export on its line
// before anything is written: the MapInfo files would hold "NAN" or a point no map has.
TEST(ExportToMapInfo, PositionsOffTheGlobeStopTheExportOnTheirLine) {
  struct Case {
    const char* why;
    Lines memo;
    std::int64_t line;
  };
  const std::string fix = "a, 12~0~0, 76~0~0, a,0,0";
  const Case cases[] = {
      {"a huge fix", {fix, "b, 1e308~1e308, 1e308~1e308, huge fix,0,0"}, 2},
      {"a huge leg", {fix, "c, , , huge leg,45,1e308"}, 2},
      {"a bearing of 1e308 (not a number once turned)", {fix, "d, , , B,1e308,100"}, 2},
      {"a leg of 10,000,000 m", {fix, "e, , , far,0,10000000"}, 2},
      {"a longitude past 180", {"f, 12~0~0, 180~0~1, f,0,0"}, 1},
      {"a latitude past -90", {fix, "g, -91~0~0, 76~0~0, g,0,0"}, 2},
      {"a leg over the pole", {"h, 89~59~0, 76~0~0, h,0,0", "i, , , north,0,5000"}, 2},
      {"a leg past 180 east", {"j, 0~0~0, 179~59~0, j,0,0", "k, , , east,90,5000"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Page page;
    page.drives.put("c/temp/gps_ln.mif", "earlier");
    try {
      page.exportLines(c.memo);
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.fault(), Fault::RangeCheck);
      EXPECT_STREQ(e.what(), "Range check error");
      ASSERT_NE(e.place(), nullptr);
      EXPECT_EQ(e.place()->line, c.line);
      EXPECT_EQ(e.place()->name, "c:\\temp\\gps1.csv");
    }
    EXPECT_EQ(page.file("gps_ln.mif"), "earlier");
    for (const char* name : {"gps_pt.mid", "gps_Pt.mif", "gps_Pt.csv"})
      EXPECT_FALSE(page.drives.exists(std::string("c/temp/") + name)) << name;
  }
}

TEST(ExportToMapInfo, StationsFarFromTheFixesDoNotReachTheCanvasFarOffTheImage) {
  // Fixes a second of arc apart make a tiny extent; a long leg and the closing entry's (0, 0)
  // lie millions of image widths away.
  Page page;
  page.exportLines(
      {"a, 12~0~0, 76~0~0, a,0,0", "b, 12~0~1, 76~0~1, b,0,0", "c, , , long leg,45,9000000", "e, 12, 76, back,0,0"});
  EXPECT_TRUE(page.host.texts("error").empty());
  EXPECT_EQ(page.fileLines("gps_pt.mid").size(), 5u);
  EXPECT_EQ(page.fileLines("gps_Pt.mif").size(), 9u + 2 * 5);
  EXPECT_EQ(page.fileLines("gps_ln.mif").back(), "   ");
  EXPECT_EQ(page.fileLines("err.txt").size(), 5u);
  for (const auto& c : page.canvas.calls) {
    for (int v : {c.x1, c.y1, c.x2, c.y2}) EXPECT_LE(std::abs(v), 3 * 1000) << "a coordinate far off the image";
  }
}

Lines manyLines(int n) {
  Lines memo;
  for (int i = 1; i <= n; ++i)
    memo.push_back("P" + std::to_string(i) + ", 12~0~" + std::to_string(i % 60) + ", 76~" + std::to_string(i / 60) +
                   "~0, p,0,0");
  return memo;
}

// The stations handed to other formats are those gps_Pt.mif places, with the fields whole.
TEST(ExportPointSetFile, GivesTheStationsItWrote) {
  Page page;
  const std::string longName = "  Well beside the old banyan tree at the crossroads  ";
  page.drives.put("c/temp/gps1.csv", " SET-1 , 12~0~0, 76~0~0," + longName +
                                         ",0,0\r\n"
                                         "SET-2,,,\"B\",90,1100\r\nno position\r\n");
  std::vector<TraverseStation> stations = {{99, 1, 1, "left", "over"}};
  ASSERT_TRUE(exportPointSetFile(page.host, page.state, page.gps, page.preview, nullptr, &stations));
  ASSERT_EQ(stations.size(), 4u);
  EXPECT_EQ(stations[0],
            (TraverseStation{1, 76, 12, "SET-1", "Well beside the old banyan tree at the crossroads", true}));
  EXPECT_EQ(stations[1].seq, 2);
  EXPECT_TRUE(stations[1].placed);         // by its leg
  EXPECT_EQ(stations[1].detail, "\"B\"");  // a GIS file can hold the quote MapInfo's MID cannot
  // A line without a position and the closing station repeat the one before: not placed.
  EXPECT_EQ(stations[2], (TraverseStation{3, stations[1].x, stations[1].y, "no position", "", false}));
  EXPECT_EQ(stations[3], (TraverseStation{4, stations[1].x, stations[1].y, "", "", false}));
  // Every position as gps_Pt.mif writes it.
  const Lines mif = page.fileLines("gps_Pt.mif");
  for (std::size_t i = 0; i < stations.size(); ++i) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "Point %11.8f %11.8f", stations[i].x, stations[i].y);
    EXPECT_EQ(mif[9 + 2 * i], expected) << i;
  }
  EXPECT_NEAR(stations[1].x, 76.01, 1e-12);

  // A set too long to export writes nothing and gives no stations.
  page.exportLines(manyLines(1000));
  stations.clear();
  EXPECT_FALSE(exportPointSetFile(page.host, page.state, page.gps, page.preview, nullptr, &stations));
  EXPECT_TRUE(stations.empty());
}

TEST(ExportToMapInfo, At999LinesAndAbove) {
  Page page;
  page.exportLines(manyLines(999));
  EXPECT_EQ(page.fileLines("gps_pt.mid").size(), 1000u);
  EXPECT_EQ(page.fileLines("gps_ln.mif")[9], "Pline 1000");
  EXPECT_EQ(page.fileLines("err.txt").size(), 1000u);
  EXPECT_EQ(page.fileLines("err.txt")[998].substr(0, 5), "  999");

  // One line more: "Exceeds 1000", and none of the four files nor the log changes.
  const std::vector<std::string> names = {"gps_ln.mif", "gps_pt.mid", "gps_Pt.mif", "gps_Pt.csv", "err.txt"};
  std::vector<std::string> before;
  for (const auto& n : names) before.push_back(page.file(n));
  page.host.clear();
  page.canvas.calls.clear();
  page.exportLines(manyLines(1000));
  EXPECT_EQ(page.host.texts("information"), Lines{"Exceeds 1000..."});
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(page.file(names[i]), before[i]) << names[i];
  EXPECT_EQ(page.markers(40).size(), 999u);  // the markers of the reading stay
  EXPECT_TRUE(page.markers(70).empty());

  Page fresh;
  fresh.exportLines(manyLines(1000));
  for (const auto& n : {"gps_ln.mif", "gps_pt.mid", "gps_Pt.mif", "gps_Pt.csv"}) {
    EXPECT_FALSE(fresh.drives.exists(std::string("c/temp/") + n)) << n;
  }
  EXPECT_EQ(fresh.file("err.txt"), "");
}

TEST(ExportToMapInfo, TraverseGoesOnFromThePreviousExport) {
  Page page;
  page.exportLines({"A, 12~0~0, 76~0~0, fix,90,110"});
  page.exportLines({"B, , , leg,90,110", "C, , , leg,0,110"});
  EXPECT_EQ(page.fileLines("gps_Pt.csv")[0].substr(20), ",76.00200000,12.00000000");
  EXPECT_EQ(page.fileLines("gps_Pt.csv")[1].substr(20), ",76.00200000,12.00100000");
}

TEST(ExportToMapInfo, FailuresLeaveNoHalfWrittenFile) {
  {
    // ErrLog not open and err.txt cannot be opened either: nothing is written.
    Page page;
    page.state.errLog.close();
    page.drives.put("c/temp/err.txt", "kept");
    files::setReadOnly(page.drives.temp() / "err.txt", true);
    try {
      page.exportLines({"A, 12~0~0, 76~0~0, fix,0,0"});
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      EXPECT_STREQ(e.what(), "I/O error 103");
    }
    for (const auto& n : {"gps_ln.mif", "gps_pt.mid", "gps_Pt.mif", "gps_Pt.csv"}) {
      EXPECT_FALSE(page.drives.exists(std::string("c/temp/") + n)) << n;
    }
    EXPECT_EQ(page.file("err.txt"), "kept");
    EXPECT_EQ(page.state.currentFile, "c:\\temp\\gps1.csv");
  }
  {
    // A read-only station list: the export fails on it, and every file is either the old one or
    // a complete new one.
    Page page;
    page.exportLines({"A, 12~0~0, 76~0~0, old,0,0"});
    files::setReadOnly(page.drives.temp() / "gps_Pt.csv", true);
    EXPECT_THROW(page.exportLines({"A, 12~0~0, 76~0~0, new,0,0", "B, 12~0~1, 76~0~1, new,0,0"}), RunError);
    EXPECT_EQ(page.fileLines("gps_ln.mif").back(), "   ");
    EXPECT_EQ(page.fileLines("gps_Pt.csv").size(), 2u);
  }
  {
    // No c:\temp at all: saving the memo fails first, before any box.
    Page page;
    page.state.errLog.close();  // Windows removes no open file
    std::filesystem::remove_all(page.drives.root() / "c" / "temp");
    EXPECT_THROW(page.exportLines({"A, 12~0~0, 76~0~0, fix,0,0"}), RunError);
    EXPECT_TRUE(page.host.events.empty());
  }
}

TEST(ExportToMapInfo, ErrLogNotOpenedAtStartIsOpenedWhenFirstNeeded) {
  // c:\temp was missing when the tools window started, so ErrLog never opened; the folder exists
  // now (with an err.txt the user left there). The export opens ErrLog, appending, and succeeds;
  // the next export goes on in the same log.
  Page page;
  page.state.errLog.close();
  page.drives.put("c/temp/err.txt", "earlier\r\n");
  page.exportLines({"A, 12~0~0, 76~0~0, fix,0,0"});
  EXPECT_TRUE(page.state.errLog.isOpen());
  EXPECT_EQ(page.fileLines("err.txt"),
            (Lines{"earlier", "    1 76.000000 12.000000 76.000000 12.000000 1.00E+00   0.00   0.00",
                   "    2 76.000000 12.000000  0.000000  0.000000 0.00E+00   0.00   0.00"}));
  EXPECT_EQ(page.fileLines("gps_Pt.csv").size(), 2u);
  page.exportLines({"B, 12~0~0, 76~0~0, fix,0,0"});
  EXPECT_EQ(page.fileLines("err.txt").size(), 5u);

  // With no err.txt at all it is created.
  Page fresh;
  fresh.state.errLog.close();
  std::filesystem::remove(fresh.drives.temp() / "err.txt");
  fresh.exportLines({"A, 12~0~0, 76~0~0, fix,0,0"});
  EXPECT_EQ(fresh.fileLines("err.txt").size(), 2u);
}

TEST(ExportToMapInfo, AReadOnlyOutputLeavesAllFourAsTheyWere) {
  // OGR pairs gps_Pt.mif with gps_pt.mid by row: new labels beside old points would be a wrong
  // layer. Whichever of the four cannot be replaced, none is.
  for (const char* readOnly : {"gps_Pt.mif", "gps_pt.mid", "gps_ln.mif", "gps_Pt.csv"}) {
    Page page;
    page.exportLines({"A, 12~0~0, 76~0~0, old,0,0"});
    const std::vector<std::string> names = {"gps_ln.mif", "gps_pt.mid", "gps_Pt.mif", "gps_Pt.csv"};
    std::vector<std::string> before;
    for (const auto& n : names) before.push_back(page.file(n));
    const std::string errBefore = page.file("err.txt");
    files::setReadOnly(page.drives.temp() / readOnly, true);
    try {
      page.exportLines({"A, 12~0~0, 76~0~0, new,0,0", "B, 12~0~1, 76~0~1, new,0,0"});
      ADD_FAILURE() << "no error with " << readOnly;
    } catch (const RunError& e) {
      EXPECT_STREQ(e.what(), "File access denied") << readOnly;
    }
    for (std::size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(page.file(names[i]), before[i]) << readOnly << ": " << names[i];
    // Refused before the writing starts: no station line reaches ErrLog, no file is left beside.
    EXPECT_EQ(page.file("err.txt"), errBefore) << readOnly;
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(page.drives.temp())) ++entries;
    EXPECT_EQ(entries, 6) << readOnly;  // gps1.csv, err.txt and the four outputs
  }
}

TEST(ExportToMapInfo, PointSetSavedWithAByteOrderMarkAndHemisphereLetters) {
  // A gps1.csv saved by Notepad as UTF-8, coordinates written with hemisphere letters and marks.
  Page page;
  page.drives.put("c/temp/gps1.csv", testing::field::kGpsInput);
  page.state.currentFile = kPointSetName;
  page.gps.fixExtent = readFixExtent(page.host, kPointSetName);
  EXPECT_EQ(page.host.texts("warningYes"), Lines{"=x-x,y-y=     76.0000     76.0100     12.0000     12.0100"});
  ASSERT_TRUE(exportPointSet(page.host, page.state, page.gps, page.preview, kPointSetName));
  EXPECT_EQ(page.file("gps_Pt.csv"), testing::field::kGpsStationList);
  EXPECT_EQ(page.file("gps_pt.mid"), testing::field::kGpsMid);

  // Loaded into the memo ("Load CSV", which shows the text without the mark) and saved again: a
  // set whose letters all fit the code page is single-byte, the mark is gone, the export the same.
  Page loaded;
  loaded.drives.put("c/temp/gps1.csv", testing::field::kGpsInput);
  const Lines memo = pointSetOfText(textOfPointSet(loadPointSet(loaded.host)));
  ASSERT_EQ(memo.size(), 2u);
  EXPECT_EQ(memo[0].substr(0, 6), "SET-1,");
  loaded.exportLines(memo);
  EXPECT_EQ(loaded.file("gps_Pt.csv"), testing::field::kGpsStationList);
  EXPECT_EQ(loaded.file("gps_pt.mid"), testing::field::kGpsMid);
}

}  // namespace
}  // namespace parvell
