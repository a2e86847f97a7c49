/*
 * Checks how a typed point becomes one comma-separated record and how such records are kept as
 * lines of a memo. A table of entries goes through addPointRecord, which returns the record
 * together with the serial to offer next. The memo tests then split text into lines, join lines
 * into text and append a record, with memoLines as the common measure of whether the result is
 * right.
 */
#include "gps/point_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace parvell {
namespace {

// Fields other than the serial keep PointEntry's start values, which is why the expected records
// show "SET-", "~~" and "Point name".
PointEntry entry(std::string serial) {
  PointEntry e;
  e.serial = std::move(serial);
  return e;
}

TEST(AddPointRecord, RecordsAndNextSerials) {
  PointEntry well;
  well.serial = "   7";
  well.northDeg = "12", well.northMin = "30", well.northSec = "15";
  well.eastDeg = "76", well.eastMin = "45", well.eastSec = "10";
  well.detail = "Well", well.angle = "45", well.distance = "100";

  PointEntry typedAsIs = well;  // blanks typed into the fields stay; only the serial is trimmed
  // The blank after A survives before the trimmed 3, giving " A 3", and the blank in " 12" adds to
  // the separator's own, so two blanks follow the first comma.
  typedAsIs.set = " A ";
  typedAsIs.serial = " 3 ";
  typedAsIs.northDeg = " 12";
  typedAsIs.detail = " Old well ";

  PointEntry longName = entry("   1");
  longName.detail = std::string(250, 'n');
  longName.angle = "45";
  longName.distance = "100";

  // A comma typed into a name would make a seventh field: the name's second half read as the
  // angle, the angle as the distance.
  PointEntry commaName = well;
  commaName.serial = "   3";
  commaName.detail = "BM 12, near school";
  commaName.angle = "45", commaName.distance = "500";
  PointEntry commaSet = entry("   3");
  commaSet.set = "A,B-";
  // Each comma turns into one blank, so the serial reads "1 2"; that is no number, and the next
  // serial falls back to 1.
  PointEntry commaEverywhere = entry("1,2");
  commaEverywhere.northDeg = "12,5";
  commaEverywhere.angle = ",45";
  commaEverywhere.distance = "5,0";

  struct Case {
    const char* what;
    PointEntry in;
    // The next serial is right-aligned to four characters but never cut: 7 gives "   8", 9999
    // gives "10000".
    std::string record, nextSerial;
  };
  const std::vector<Case> cases = {
      {"comma in the name", commaName, "SET-3, 12~30~15, 76~45~10, BM 12  near school,45,500", "   4"},
      {"comma in the set name", commaSet, "A B-3, ~~, ~~, Point name,,", "   4"},
      {"commas in the other fields", commaEverywhere, "SET-1 2, 12 5~~, ~~, Point name, 45,5 0", "   1"},
      {"start values", PointEntry{}, "SET-1, ~~, ~~, Point name,,", "   2"},
      {"a full record", well, "SET-7, 12~30~15, 76~45~10, Well,45,100", "   8"},
      {"texts as typed", typedAsIs, " A 3,  12~30~15, 76~45~10,  Old well ,45,100", "   4"},
      {"serial 9999", entry("9999"), "SET-9999, ~~, ~~, Point name,,", "10000"},
      {"serial 999999", entry("999999"), "SET-999999, ~~, ~~, Point name,,", "1000000"},
      {"serial not a number", entry("abc"), "SET-abc, ~~, ~~, Point name,,", "   1"},
      {"empty serial", entry(""), "SET-, ~~, ~~, Point name,,", "   1"},
      {"blank serial", entry("      "), "SET-, ~~, ~~, Point name,,", "   1"},
      {"hexadecimal serial", entry("$1F"), "SET-$1F, ~~, ~~, Point name,,", "  32"},
      {"negative serial", entry("-5"), "SET--5, ~~, ~~, Point name,,", "  -4"},
      {"decimal serial", entry("2.5"), "SET-2.5, ~~, ~~, Point name,,", "   1"},
      {"largest serial", entry("2147483647"), "SET-2147483647, ~~, ~~, Point name,,", "2147483648"},
      // 15 characters precede the name: it keeps 240 of its 250, the angle and distance are lost.
      {"record cut to 255", longName, "SET-1, ~~, ~~, " + std::string(240, 'n'), "   2"},
  };
  for (const Case& c : cases) {
    const AddedPoint got = addPointRecord(c.in);
    EXPECT_EQ(got.record, c.record) << c.what;
    EXPECT_EQ(got.nextSerial, c.nextSerial) << c.what;
    // Six fields need five commas; a record cut at 255 characters may hold fewer, hence no test
    // for equality.
    EXPECT_LE(std::count(got.record.begin(), got.record.end(), ','), 5) << c.what;
  }
  EXPECT_EQ(addPointRecord(longName).record.size(), 255u);
}

TEST(MemoLines, SplitsAndJoinsBothWays) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A break ends a line instead of separating two, so "a\n" is one line and "a\n\n" has an empty
  // second one. The pair "\r\n" counts as a single break.
  const std::vector<Case> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"\n", {""}},
      {"a\n\n", {"a", ""}},
      {"\n\nb", {"", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(memoLines(c.text), c.lines) << "'" << c.text << "'";
    // Whatever the text, its lines make a text with the same lines.
    EXPECT_EQ(memoLines(memoText(c.lines)), c.lines) << "'" << c.text << "'";
  }
  EXPECT_EQ(memoText({"a", "b"}), "a\nb");
  // An empty last line needs its own break: "a\n" would read back as just "a".
  EXPECT_EQ(memoText({"a", ""}), "a\n\n");
}

// The text to append depends on how the memo ends: "a" needs a break before the record, while
// after "a\n" another break would leave an empty line between.
TEST(MemoLines, AppendingMakesOneNewLastLine) {
  for (const std::string text : {"", "a", "a\n", "a\n\n", "\n", "a\r\nb"}) {
    std::vector<std::string> expected = memoLines(text);
    expected.push_back("SET-1, ~~, ~~, Point name,,");
    EXPECT_EQ(memoLines(text + memoAppendText(text, "SET-1, ~~, ~~, Point name,,")), expected) << "'" << text << "'";
  }
}

}  // namespace
}  // namespace parvell
