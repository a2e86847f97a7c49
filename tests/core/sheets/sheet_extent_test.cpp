#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect_fault.h"
#include "platform/errors.h"
#include "sheets/osm_number.h"
#include "sheets/sheet_code.h"
#include "sheets/sheet_extent.h"

namespace parvell {
namespace {

struct ExtentCase {
  std::string code;
  SheetExtent expected;
};

void expectExtents(const std::vector<ExtentCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE("code '" + c.code + "'");
    SheetExtent e;
    ASSERT_NO_THROW(e = sheetExtentOf(c.code));
    EXPECT_NEAR(e.west, c.expected.west, 1e-12);
    EXPECT_NEAR(e.north, c.expected.north, 1e-12);
    EXPECT_NEAR(e.east, c.expected.east, 1e-12);
    EXPECT_NEAR(e.south, c.expected.south, 1e-12);
  }
}

constexpr double k12 = 1.0 / 12.0;
constexpr double k24 = 1.0 / 24.0;

TEST(SheetExtentOf, EveryLevelAndSpelling) {
  const SheetExtent a1{76, 12, 76.25, 11.75};
  expectExtents({
      {"58A", {76, 12, 77, 11}},
      {"58B", {76, 11, 77, 10}},  // letters run down the western column first
      {"58E", {77, 12, 78, 11}},
      {"58P", {79, 9, 80, 8}},
      {"58A/1", a1},
      {"58A/16", {76.75, 11.25, 77, 11}},
      // Spellings users type for the same sheet.
      {"58a-1", a1},
      {"058A/1", a1},
      {"58/A/1", a1},
      {"58A1", a1},
      {"58A:1", a1},
      {"58A\\1", a1},
      {" 58A/1", a1},
      {"58A/1/1", {76, 12, 76 + k12, 12 - k12}},
      {"58A/1/9", {76 + 2 * k12, 12 - 2 * k12, 76.25, 11.75}},
      {"58A/12/3", {76.5, 11 + k12, 76.5 + k12, 11}},
      {"58A/1/NW", {76, 12, 76.125, 11.875}},
      {"58A/1/1/NW", {76, 12, 76.125, 11.875}},  // quadrant of the 5' cell, counted from its corner
      {"58A/1/SE", {76.125, 11.875, 76.25, 11.75}},
      {"58A/1/NE2", {76.125, 12 - k24, 76.125 + k24, 12 - 2 * k24}},
      {"58A/1/NE/2", {76.125, 12, 76.25, 11.875}},  // "/2" is not a cell number
      {" 58", {76, 12, 80, 8}},                     // the series sheet itself
  });
}

TEST(SheetExtentOf, QuadrantStraightAfterTheLetterQuartersTheDegreeSheet) {
  expectExtents({
      {"58A/NW", {76, 12, 76.5, 11.5}},
      {"58A/SW", {76, 11.5, 76.5, 11}},
      {"58A/NE", {76.5, 12, 77, 11.5}},
      {"58A/SE", {76.5, 11.5, 77, 11}},
      {"58a-se", {76.5, 11.5, 77, 11}},
      {"53M/SE", {79.5, 31.5, 80, 31}},
      // Its cell number still counts 2.5' cells from the quarter's corner.
      {"58A/NE2", {76.5, 12 - k24, 76.5 + k24, 12 - 2 * k24}},
      // With a number before it, the quadrant stays the 7.5' quarter of that sheet.
      {"58A/1/NW", {76, 12, 76.125, 11.875}},
  });
}

TEST(SheetExtentOf, PublishedSheets) {
  expectExtents({
      {"53H", {77, 29, 78, 28}},          // Delhi
      {"57H", {77, 13, 78, 12}},          // Bengaluru
      {"47A", {72, 20, 73, 19}},          // Mumbai
      {"87H/3", {93, 8.5, 93.25, 8.25}},  // Andaman and Nicobar Islands
      {"88E/5", {93.25, 8, 93.5, 7.75}},
      {"91C/12", {96.5, 29.25, 96.75, 29}},  // eastern Arunachal
  });
}

TEST(SheetExtentOf, CornerOfEverySeriesColumn) {
  struct Case {
    int series, west, north;
  };
  const std::vector<Case> cases = {
      {40, 68, 28}, {41, 68, 24}, {42, 72, 40}, {50, 72, 8},  {51, 76, 40}, {59, 76, 8},
      {60, 80, 40}, {68, 80, 8},  {69, 84, 40}, {74, 84, 20}, {75, 88, 40}, {79, 88, 24},
      {80, 92, 40}, {85, 92, 20}, {86, 92, 16}, {88, 92, 8},  {91, 96, 32}, {92, 96, 28},
  };
  for (const auto& c : cases) {
    const std::string code = std::to_string(c.series) + "A";
    const SheetExtent e = sheetExtentOf(code);
    EXPECT_EQ(e, (SheetExtent{double(c.west), double(c.north), c.west + 1.0, c.north - 1.0})) << code;
  }
}

TEST(SheetExtentOf, CodesWithoutASeriesGiveZeros) {
  // (A58 alone is the Open Series Map zone of that name; with a sheet number behind a slash it is
  // neither kind of code.)
  const std::vector<std::string> codes = {"",     "58",   "5",    "  ",      "   ", "A58/1",
                                          "1A/1", "!Nil", "/58A", "!Nil58A", "ABC"};
  for (const auto& code : codes) {
    EXPECT_EQ(sheetExtentOf(code), SheetExtent{}) << "'" << code << "'";
    EXPECT_FALSE(namesSheet(code)) << "'" << code << "'";
  }
  for (const char* code : {"58A", " 58", "058A/1", "58a-1", "39A", "38A"}) EXPECT_TRUE(namesSheet(code)) << code;
}

TEST(SheetExtentOf, SeriesOutsideTheIndexIsARangeError) {
  const std::vector<std::string> codes = {"38A",   "89A", "90A", "93A", "99A", "2A/1", "10A",
                                          "  58A",  // one blank goes, the series then reads 5
                                          "380"};
  for (const auto& code : codes) {
    try {
      sheetExtentOf(code);
      ADD_FAILURE() << "no error for '" << code << "'";
    } catch (const RunError& e) {
      EXPECT_EQ(e.fault(), Fault::RangeCheck) << code;
      EXPECT_STREQ(e.what(), "Range check error");
    }
  }
}

TEST(SheetExtentOf, SeriesThirtyNine) {
  // West Rajasthan, north of 40 and 41: the sheets the index holds there.
  expectExtents({
      {"39L/8", {70.25, 28.25, 70.5, 28}},
      {"39L/12", {70.5, 28.25, 70.75, 28}},
      {"39P/16", {71.75, 28.25, 72, 28}},
      {"39A", {68, 32, 69, 31}},
      {" 39", {68, 32, 72, 28}},
      {"H42W8", {70.25, 28.25, 70.5, 28}},
      {"H42W12", {70.5, 28.25, 70.75, 28}},
      {"H42X16", {71.75, 28.25, 72, 28}},
  });
}

TEST(SheetExtentOf, OsmNumbersWithASlash) {
  // The index itself writes a few numbers so; they read as the compact ones.
  const SheetExtent c44b10{79.5, 11.75, 79.75, 11.5};
  const SheetExtent g45v16{87.75, 24.25, 88, 24};
  expectExtents({
      {"C 44B/10", c44b10},
      {"C44B/10", c44b10},
      {"c44b / 10", c44b10},
      {"C44B10", c44b10},
      {"58M/10", c44b10},
      {"G 45V/16", g45v16},
      {"G45V/16", g45v16},
      {"72P/16", g45v16},
  });
  // A slash anywhere else, or with no number behind it, is no OSM number (nor a degree code).
  for (const char* text : {"C44B/", "C/44B10", "C44/B10", "C44B//10", "C44B/17"}) {
    EXPECT_FALSE(osmExtentOf(text).has_value()) << text;
    EXPECT_FALSE(namesSheet(text)) << text;
  }
}

TEST(SheetExtentOf, CodesPastTheirGridAreARangeError) {
  // No sheet has such a code: the count would run on into a neighbouring sheet (58Q is the
  // degree sheet east of 58M, 58A/17 lies in 58E), so a typo would become a box elsewhere.
  const std::vector<std::string> codes = {
      "58Z/99",   "58Q",     "58Q/1",      "58[",       "58A/17",    "58A/99",       "58A/0",    "58A/00", "58A/0/1",
      "58A/1/10", "58A/1/0", "58A/1/NE10", "58A/1/NE0", "58A/1/XX1", "58A/1/1/NW10", "58A/NE10", "58a/17",
  };
  for (const auto& code : codes) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(namesSheet(code));
    testing::expectRangeCheck([&] { sheetExtentOf(code); });
  }
}

TEST(ParseSheetCode, Levels) {
  struct Case {
    std::string code;
    SheetCodeParts parts;
  };
  const std::vector<Case> cases = {
      {"58", {58, -1, -1, -1, -1, -1}},     {"58A", {58, 1, 0, -1, -1, -1}},
      {"58A/12/3", {58, 1, 12, 3, -1, -1}}, {"58A/1/NE2", {58, 1, 1, -1, 3, 2}},
      {"58A/1/NE/2", {58, 1, 1, -1, 3, 0}}, {"58A/1/1/SW", {58, 1, 1, 1, 2, -1}},
      {"58A/NW", {58, 1, 0, -1, 1, -1}},    {"58A/1/XX", {58, 1, 1, -1, -1, -1}},
      {"58Q", {58, 17, 0, -1, -1, -1}},     {"589", {58, '9' - 64, 0, -1, -1, -1}},
      {"+5A", {5, 1, 0, -1, -1, -1}},       {"58A/+3", {58, 1, 3, -1, -1, -1}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseSheetCode(c.code), c.parts) << c.code;
}

}  // namespace
}  // namespace parvell
