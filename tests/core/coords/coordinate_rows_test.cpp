#include <gtest/gtest.h>

#include <string>

#include "angle_texts.h"
#include "coords/coordinate_rows.h"

namespace parvell {
namespace {

std::array<DmsRowTexts, 4> designRows() {
  return {DmsRowTexts{"76", "", ""}, {"77", "", ""}, {"10", "", ""}, {"11", "", ""}};
}

TEST(ConvertRows, DesignTexts) {
  const ConvertedRows r = convertRows(designRows());
  EXPECT_EQ(r.dec[0], " 76.00000000");
  EXPECT_EQ(r.dec[1], " 77.00000000");
  EXPECT_EQ(r.dec[2], " 10.00000000");
  EXPECT_EQ(r.dec[3], " 11.00000000");
  EXPECT_EQ(r.difference, "  60.0  x   60.0");
  EXPECT_EQ(r.difference.size(), 16u);
}

TEST(ConvertRows, RowCases) {
  struct Case {
    DmsRowTexts row;
    std::string dec;
  };
  const std::vector<Case> cases = {
      {{"10", "30", "36"}, " 10.51000000"},
      {{"", "", ""}, "  0.00000000"},
      {{"-76", "30", ""}, "-76.50000000"},      // the sign of the degrees holds for the whole angle
      {{"-76", "-15", "-36"}, "-76.26000000"},  // also when every part repeats it
      {{"-0", "", ""}, "  0.00000000"},
      {{"12", "30", "15N"}, " 12.50416667"},  // hemisphere letters, in either end field
      {{"S12", "30", ""}, "-12.50000000"},
      {{"w76", "15", "36"}, "-76.26000000"},
      {{"12\xB0", "30'", "15\""}, " 12.50416667"},  // marks typed with the numbers
      {{"12\xC2\xB0", "30 '", "15\"N"}, " 12.50416667"},
      {{"12\xB0"
        "30'",
        "", ""},
       " 12.50000000"},
      {{"10/30", "36", ""}, " 10.51000000"},  // a field may hold several parts
      {{" 76 ", " 30", "0 "}, " 76.50000000"},
      // A hemisphere letter at either end of any field signs the whole row.
      {{"28.6139S", "", ""}, "-28.61390000"},
      {{"12", "30S", ""}, "-12.50000000"},
      {{"12S", "30", ""}, "-12.50000000"},
      {{"12", "S30", ""}, "-12.50000000"},
      {{"28\xB0"
        "36'50\"S",
        "", ""},
       "-28.61388889"},
      // Marks of every kind typed after a field's number; blanks between numbers.
      {{"28\xBA", "36\x92", "50\x94"}, " 28.61388889"},
      {{"28d", "36\xB4", "50''"}, " 28.61388889"},
      {{"28\xC2\xB0", "36\xE2\x80\xB2", "50\xE2\x80\xB3"}, " 28.61388889"},
      {{"28 36", "50", ""}, " 28.61388889"},
      // A separator typed at a field's end is a part of its own, as before: 10 0' 30".
      {{"10/", "30", ""}, " 10.00833333"},
      // 2 + 1 + 31 characters: the joined text loses everything after the 32nd character.
      {{"76", "30." + std::string(27, '0') + "1", "59"}, " 76.50000000"},
  };
  for (const auto& c : cases) {
    auto rows = designRows();
    rows[0] = c.row;
    EXPECT_EQ(convertRows(rows).dec[0], c.dec) << c.row.deg << "|" << c.row.min << "|" << c.row.sec;
  }
}

// The one table of angles, typed into the degree field: the row reads as the text does.
TEST(ConvertRows, TheTableOfAnglesInTheDegreeField) {
  for (const testing::AngleText& row : testing::angleTexts()) {
    if (row.text.size() > 32) continue;
    SCOPED_TRACE("'" + row.text + "'");
    bool readable = !row.readable;
    EXPECT_NEAR(rowValue(row.text, "", "", readable), row.value, 1e-12);
    EXPECT_EQ(readable, row.readable);
  }
}

// A row that does not read as an angle shows no value (0 or a part of it would be a place far
// from the one meant) and is named, with what was typed; a pasted latitude-longitude pair is
// named as such. The readable rows convert as ever.
TEST(ConvertRows, RowsThatAreNotAnAngleAreNamedAndLeftEmpty) {
  struct Case {
    int row;
    DmsRowTexts texts;
    std::string message;
  };
  const std::vector<Case> cases = {
      {3, {"28,6139", "", ""}, "Row 3: \"28,6139\" is not an angle"},
      {1, {"77", "l2", ""}, "Row 1: \"77 l2\" is not an angle"},
      {2, {"12N", "30S", ""}, "Row 2: \"12N 30S\" is not an angle"},  // letters that disagree
      {1,
       {"28\xB0"
        "36'50\"N 77\xB0"
        "12'32\"E",
        "", ""},
       "Row 1: \"28\xB0"
       "36'50\"N 77\xB0"
       "12'32\"E\" holds two angles: put each in its own row"},
      {4,
       {"28\xC2\xB0"
        "36'50\" 77\xC2\xB0"
        "12'32\"",
        "", ""},
       "Row 4: \"28\xC2\xB0"
       "36'50\" 77\xC2\xB0"
       "12'32\"\" holds two angles: put each in its own row"},
      {2, {"28.6139 N 77.2090 E", "", ""}, "Row 2: \"28.6139 N 77.2090 E\" holds two angles: put each in its own row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    auto rows = designRows();
    rows[static_cast<std::size_t>(c.row - 1)] = c.texts;
    const ConvertedRows out = convertRows(rows);
    EXPECT_EQ(out.unreadable, c.message);
    EXPECT_EQ(out.dec[static_cast<std::size_t>(c.row - 1)], "");
    EXPECT_EQ(out.difference, "");
    for (std::size_t r = 0; r < 4; ++r) {
      if (r != static_cast<std::size_t>(c.row - 1)) {
        EXPECT_EQ(out.dec[r], convertRows(designRows()).dec[r]);
      }
    }
  }
  // Two rows at fault: both named, in one text.
  auto rows = designRows();
  rows[0] = {"x", "", ""};
  rows[3] = {"1O", "", ""};
  EXPECT_EQ(convertRows(rows).unreadable, "Row 1: \"x\" is not an angle\nRow 4: \"1O\" is not an angle");
  // One angle with its letter is no pair; the readable rows leave nothing to say.
  rows = designRows();
  rows[0] = {
      "28\xB0"
      "36'50\"N",
      "", ""};
  EXPECT_EQ(convertRows(rows).unreadable, "");
  EXPECT_EQ(convertRows(rows).dec[0], " 28.61388889");
}

TEST(ConvertRows, WrongOrderGivesNegativeDifference) {
  auto rows = designRows();
  rows[1] = {"75", "45", ""};
  EXPECT_EQ(convertRows(rows).difference, " -15.0  x   60.0");
}

TEST(CopyDecimalText, TrimmedAndCut) {
  EXPECT_EQ(copyDecimalText(" 76.00000000"), "76.00000000");
  EXPECT_EQ(copyDecimalText(""), "");
  EXPECT_EQ(copyDecimalText(std::string(40, '9')).size(), 32u);
}

}  // namespace
}  // namespace parvell
