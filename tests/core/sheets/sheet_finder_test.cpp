#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "expect_fault.h"
#include "platform/errors.h"
#include "sheets/osm_number.h"
#include "sheets/sheet_extent.h"
#include "sheets/sheet_finder.h"

namespace parvell {
namespace {

// The level of a code as sheetsAt lists it: 0 one degree ... 4 the 2.5' cell of a quadrant.
struct LevelCode {
  std::string code;
  int level;
};

void expectRoundTrip(const LevelCode& c) {
  SCOPED_TRACE("code '" + c.code + "'");
  const SheetExtent box = sheetExtentOf(c.code);
  const double centreLon = (box.west + box.east) / 2;
  const double centreLat = (box.north + box.south) / 2;
  for (const auto& [lon, lat] : {std::pair{box.west, box.south}, std::pair{centreLon, centreLat}}) {
    SheetsAtPoint found;
    ASSERT_NO_THROW(found = sheetsAt(lon, lat)) << lon << " " << lat;
    EXPECT_EQ(found.codes[c.level], c.code) << "point " << lon << " " << lat;
  }
}

TEST(SheetsAt, RoundTripOfCodesAtEveryLevel) {
  const std::vector<LevelCode> cases = {
      {"58A", 0},
      {"58H/15", 1},
      {"58A/1/1", 2},
      {"58A/1/NW", 3},
      {"58A/1/NW1", 4},
      {"58P/16/9", 2},
      {"58P/16/SE", 3},
      {"58P/16/SE9", 4},
      {"58A/1/NE2", 4},
      // The outer edges of the index: the western, northern, southern and eastern series, the
      // Andaman and Nicobar series and eastern Arunachal.
      {"40A/1/1", 2},
      {"41P/16/SE9", 4},
      {"42A/1/NW1", 4},
      {"50P/16/9", 2},
      {"59P/16/SE9", 4},
      {"74D/4/SW3", 4},
      {"79M/13/NE7", 4},
      {"80A", 0},
      {"85P/16", 1},
      {"86A/1/1", 2},
      {"88P/16/SE9", 4},
      {"91A/1/NW1", 4},
      {"92P/16/9", 2},
  };
  for (const LevelCode& c : cases) expectRoundTrip(c);
}

TEST(SheetsAt, RoundTripOfEvery15MinuteSheetOfEverySeries) {
  for (int series = 39; series <= 92; ++series) {
    if (!seriesOrigin(series)) continue;
    for (char letter = 'A'; letter <= 'P'; ++letter) {
      for (int number = 1; number <= 16; ++number) {
        expectRoundTrip({std::to_string(series) + letter + "/" + std::to_string(number), 1});
      }
    }
  }
}

TEST(SheetsAt, RoundTripOfEveryCellOfOneSeries) {
  // The 5' and 2.5' boxes are sums of inexact steps: every one of them must still come back.
  for (char letter = 'A'; letter <= 'P'; ++letter) {
    for (int number = 1; number <= 16; ++number) {
      const std::string sheet = std::string("58") + letter + "/" + std::to_string(number);
      for (int cell = 1; cell <= 9; ++cell) expectRoundTrip({sheet + "/" + std::to_string(cell), 2});
      for (const char* quadrant : {"NW", "SW", "NE", "SE"}) {
        for (int cell = 1; cell <= 9; ++cell) expectRoundTrip({sheet + "/" + quadrant + std::to_string(cell), 4});
      }
    }
  }
}

TEST(SheetsAt, EveryLevelOfAPoint) {
  // 76.3, 11.9: 58A, its sheet 5 (76.25-76.5 E, 11.75-12 N), cell 2 of that (the middle of the
  // western column), the NW quadrant and its cell 6.
  const SheetsAtPoint p = sheetsAt(76.3, 11.9);
  EXPECT_EQ(p.codes[0], "58A");
  EXPECT_EQ(p.codes[1], "58A/5");
  EXPECT_EQ(p.codes[2], "58A/5/2");
  EXPECT_EQ(p.codes[3], "58A/5/NW");
  EXPECT_EQ(p.codes[4], "58A/5/NW6");
  EXPECT_EQ(p.osmDegree, "C43E");
  EXPECT_EQ(p.osm15, "C43E5");
  for (const std::string& code : p.codes) {
    SCOPED_TRACE(code);
    const SheetExtent e = sheetExtentOf(code);
    EXPECT_TRUE(76.3 >= e.west && 76.3 < e.east && 11.9 >= e.south && 11.9 < e.north);
  }
}

TEST(SheetsAt, BoundaryPointsBelongEastAndNorth) {
  struct Case {
    double lon, lat;
    std::string sheet15;
  };
  const std::vector<Case> cases = {
      {77.0, 11.0, "58E/4"},   // a corner of four one-degree sheets: the north-east one
      {77.0, 11.5, "58E/2"},   // on a meridian: the sheet to the east
      {76.5, 11.0, "58A/12"},  // on a parallel: the sheet to the north
      {80.0, 12.0, "66D/4"},   // the corner of four series: 66 is east of 58 and north of 59
      {76.0, 8.0, "58D/4"},    // the south-west corner of series 58 is its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet15);
    EXPECT_EQ(sheetsAt(c.lon, c.lat).codes[1], c.sheet15);
  }
}

TEST(SheetsAt, PublishedSheets) {
  struct Case {
    const char* place;
    double lon, lat;
    std::string sheet15;
  };
  for (const Case& c : {Case{"Bengaluru", 77.59, 12.97, "57H/9"}, Case{"Kolkata", 88.36, 22.57, "79B/6"},
                        Case{"the example sheet", 77.8, 8.3, "58H/15"}}) {
    SCOPED_TRACE(c.place);
    EXPECT_EQ(sheetsAt(c.lon, c.lat).codes[1], c.sheet15);
  }
  EXPECT_EQ(sheetsAt(77.8, 8.3).osm15, "C43X15");
}

TEST(SheetsAt, PointsOutsideTheIndex) {
  const std::vector<std::pair<double, double>> outside = {
      {70.0, 10.0},   // west of series 42..50, south of 40..41
      {71.9, 32.0},   // the northern edge of series 39 is not its own
      {67.9, 30.0},   // west of series 39
      {76.0, 40.0},   // north of the index
      {76.0, 3.99},   // south of series 59
      {100.0, 30.0},  // the eastern edge of 91
      {96.0, 23.9},   // south of 92
      {-76.0, 12.0},  // the other side of the globe
      {std::nan(""), 12.0}, {76.0, std::numeric_limits<double>::infinity()}, {1e300, -1e300},
  };
  for (const auto& [lon, lat] : outside) {
    SCOPED_TRACE(std::to_string(lon) + " " + std::to_string(lat));
    try {
      sheetsAt(lon, lat);
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      EXPECT_NE(std::string(e.what()).find("outside the sheet index"), std::string::npos) << e.what();
    }
  }
}

// Find reads its rows as CONVERT does, marks and letters in any field, and refuses a row that is
// not an angle by name instead of looking up some other place.
TEST(SheetsAtRows, ReadsTheRowsOrSaysWhichIsNoAngle) {
  const SheetsAtPoint delhi = sheetsAtRows({"77\xB0"
                                            "12'32\"E",
                                            "", ""},
                                           {"28", "36\x92", "50\x94N"});
  EXPECT_EQ(delhi.codes[1], "53H/2");
  EXPECT_EQ(delhi.osm15, "H43X2");
  EXPECT_EQ(sheetsAtRows({"77 12 32", "", ""}, {"28.6139N", "", ""}).codes[1], "53H/2");

  struct Case {
    DmsRowTexts lon, lat;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"77", "", ""}, {"28,6139", "", ""}, "\"28,6139\" is not a latitude"},
      {{"77", "l2", ""}, {"28", "", ""}, "\"77 l2\" is not a longitude"},
      {{"77", "", ""}, {" 12N ", "30S", ""}, "\"12N 30S\" is not a latitude"},
      {{"abc", "", ""}, {"def", "", ""}, "\"abc\" is not a longitude"},
      // A pasted pair, with or without its letters, is no one angle.
      {{"77", "", ""},
       {"28\xB0"
        "36'50\" 77\xB0"
        "12'32\"",
        "", ""},
       "\"28\xB0"
       "36'50\" 77\xB0"
       "12'32\"\" holds two angles: put each in its own row"},
      {{"28.6139 N 77.2090 E", "", ""},
       {"28", "", ""},
       "\"28.6139 N 77.2090 E\" holds two angles: put each in its own row"},
  };
  for (const Case& c : cases) {
    try {
      sheetsAtRows(c.lon, c.lat);
      ADD_FAILURE() << c.message;
    } catch (const RunError& e) {
      EXPECT_EQ(e.fault(), Fault::Convert);
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // A readable point outside the index still says so.
  testing::expectRangeCheck([] { sheetsAtRows({"77", "", ""}, {"S28", "", ""}); });
}

TEST(OsmNumber, ExtentsOfEveryLevelAndSpelling) {
  struct Case {
    std::string text;
    SheetExtent box;
  };
  const SheetExtent x15{77.75, 8.5, 78, 8.25};
  const std::vector<Case> cases = {
      {"C43X15", x15},
      {"C 43X15", x15},
      {"c 43 x 15", x15},
      {" C43X15", x15},
      {"c43x15 ", x15},
      {"C43E", {76, 12, 77, 11}},
      {"C43E1", {76, 12, 76.25, 11.75}},
      {"C43", {72, 12, 78, 8}},
      // The corners of a zone and of a band.
      {"C43A", {72, 12, 73, 11}},
      {"C43F", {77, 12, 78, 11}},
      {"C43S", {72, 9, 73, 8}},
      {"C43X", {77, 9, 78, 8}},
      {"C43A1", {72, 12, 72.25, 11.75}},
      {"C43A4", {72, 11.25, 72.25, 11}},
      {"C43A13", {72.75, 12, 73, 11.75}},
      {"C43A16", {72.75, 11.25, 73, 11}},
      // The corners of the series: bands B to J, zones 42 to 47.
      {"B42", {66, 8, 72, 4}},
      {"J47", {96, 40, 102, 36}},
      {"B42A1", {66, 8, 66.25, 7.75}},
      {"J47X16", {101.75, 36.25, 102, 36}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text '" + c.text + "'");
    const std::optional<SheetExtent> e = osmExtentOf(c.text);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(*e, c.box);
  }
}

TEST(OsmNumber, TextsThatAreNotOsmNumbers) {
  for (const char* text : {"58A/1", " 58A/1/1", "!Nil", "", "C", "W43", "C0", "C61", "C434", "CC43", "C43Y", "C43X0",
                           "C43X17", "C43X15/2", "C43XX", "C43X 1 5", "C-43X15",
                           // Bands and zones where the series has no sheets: a letter O typed
                           // for the zero of 058A, and numbers elsewhere on Earth.
                           "O58A", "S8A1", "A1", "V60", "A58", "A43", "K43", "C41", "C48", "J48X1"}) {
    SCOPED_TRACE(std::string("text '") + text + "'");
    EXPECT_FALSE(osmExtentOf(text).has_value());
  }
}

TEST(OsmNumber, SheetExtentOfReadsOsmNumbersAndDegreeCodesAlike) {
  // The same 15' sheet under both names, wherever a code is read.
  EXPECT_EQ(sheetExtentOf("C43X15"), sheetExtentOf("58H/15"));
  EXPECT_EQ(sheetExtentOf("c 43 e"), sheetExtentOf("58A"));
  EXPECT_EQ(sheetExtentOf("C43E1"), sheetExtentOf("58A/1"));
  // Texts that are neither still read as no sheet, as before.
  EXPECT_EQ(sheetExtentOf("!Nil"), SheetExtent{});
  EXPECT_EQ(sheetExtentOf("A58/1"), SheetExtent{});
  EXPECT_EQ(sheetExtentOf("O58A"), SheetExtent{});
  EXPECT_FALSE(namesSheet("O58A"));
  EXPECT_FALSE(namesSheet("S8A1"));
}

TEST(OsmNumber, NumbersOfPoints) {
  struct Case {
    double lon, lat;
    std::string zone, degree, sheet15;
  };
  const std::vector<Case> cases = {
      {77.8, 8.3, "C43", "C43X", "C43X15"},
      {77.75, 8.25, "C43", "C43X", "C43X15"},  // the south-west corner is the sheet's own
      {78.0, 8.25, "C44", "C44S", "C44S3"},    // the zone's western meridian starts zone 44
      {76.0, 12.0, "D43", "D43W", "D43W4"},    // band D begins at 12 N
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet15);
    EXPECT_EQ(osmNumberAt(c.lon, c.lat, OsmLevel::Zone), c.zone);
    EXPECT_EQ(osmNumberAt(c.lon, c.lat, OsmLevel::Degree), c.degree);
    EXPECT_EQ(osmNumberAt(c.lon, c.lat, OsmLevel::Sheet15), c.sheet15);
    EXPECT_EQ(osmExtentOf(c.sheet15), sheetExtentOf(c.sheet15));
  }
  EXPECT_EQ(osmNumberAt(101.9, 39.9, OsmLevel::Sheet15), "J47F13");  // the series' north-east corner
  EXPECT_EQ(osmNumberAt(66.0, 4.0, OsmLevel::Sheet15), "B42S4");     // and its south-west one
  // Outside the series' bands and zones there is no number, so every number given reads back.
  for (const auto& [lon, lat] : std::vector<std::pair<double, double>>{
           {77.0, -1.0}, {77.0, 3.99}, {77.0, 40.0}, {65.99, 20.0}, {102.0, 20.0}, {-138.0, 76.0}}) {
    EXPECT_FALSE(osmNumberAt(lon, lat, OsmLevel::Degree).has_value()) << lon << " " << lat;
  }
}

}  // namespace
}  // namespace parvell
