/*
 * Checks the path from a list of positions to the text records of a point set. Each position is
 * turned into degree, minute and second texts, its name is cut down to one field, and both are
 * joined behind a set name and a running serial. The result carries the records, the serial to go
 * on from and a message for each point left out; a set name or a point count that cannot fit
 * throws a RunError instead. Several cases take the written text back through the record readers,
 * so writer and reader have to agree on the format.
 */
#include "gps/point_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gps/point_set_file.h"
#include "platform/errors.h"
#include "util/dms.h"
#include "util/numbers.h"

namespace parvell {
namespace {

std::string joined(const DmsTexts& t) { return t.degrees + "~" + t.minutes + "~" + t.seconds; }

// Rounding to thousandths has to happen before the angle is split, or a carry would leave 60 in
// the seconds. 12.99999986 is 59.999496 seconds into its last minute and stays at 59.999, while
// 12.9999999999 carries through minutes and degrees to 13~0~0.000.
TEST(DmsTexts, ThreeDecimalsOfASecondAndNeverSixty) {
  struct Case {
    double degrees;
    const char* text;
  };
  const Case cases[] = {
      {12.5, "12~30~0.000"},
      {76.75277778, "76~45~10.000"},  // 10.000008 seconds
      {28.6139, "28~36~50.040"},
      {12.9999999999, "13~0~0.000"},  // 59.99999964 seconds rounds up into the next degree
      {12.99999986, "12~59~59.999"},
      {45.0166666666, "45~1~0.000"},  // 59.9999999 seconds of minute 0 rounds into minute 1
      {0.0000001, "0~0~0.000"},
      {0.0000002, "0~0~0.001"},
      {-0.5, "-0~30~0.000"},  // the sign on the degrees negates the whole angle
      {-33.8688, "-33~52~7.680"},
      {-0.0000001, "0~0~0.000"},  // rounds to nothing: no sign left
      {180, "180~0~0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(joined(dmsTexts(c.degrees)), c.text);
    // The record readers take the text back to the angle within half a thousandth of a second.
    bool readable = false;
    // The case 12.99999986 comes close to this limit: its text is 0.000496 seconds short of the
    // angle. The extra 1e-12 only allows for floating-point error.
    EXPECT_NEAR(dmsToDecimal(c.text, readable), c.degrees, 0.0005 / 3600 + 1e-12);
    EXPECT_TRUE(readable);
  }
}

// A comma or a line break inside a name would start a new field or record, so each such character
// becomes one blank. That is why a comma followed by a blank gives two blanks, and so does CR LF.
// Blanks at the ends are dropped.
TEST(DetailOfName, OneFieldOfOneLineInTheCodePage) {
  struct Case {
    std::string name;
    std::size_t room;
    std::string detail;
  };
  // The literal with \x01 is split because a hex escape takes in every hex digit after it, and c
  // is one.
  const std::vector<Case> cases = {
      {"Well", 255, "Well"},
      {"Well, north side", 255, "Well  north side"},
      {"Gate\r\nsouth", 255, "Gate  south"},
      {"a\tb\x01"
       "c",
       255, "a b c"},
      {"  Temple  ", 255, "Temple"},
      {"Relev\xC3\xA9 \xE2\x82\xAC 5", 255, "Relev\xE9 \x80 5"},  // UTF-8 é and € to code page 1252
      {"\xE5\xA4\xA7\xE5\xAD\xA6", 255, "??"},                    // letters 1252 lacks
      {"Relev\xE9", 255, "Relev\xE9"},                            // not UTF-8: code page 1252 already
      {"abcdef", 3, "abc"},
      {"abc", 0, ""},
      {"", 255, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detailOfName(c.name, c.room), c.detail);
  }
}

TEST(ImportPoints, RecordsAsAddWritesThemNumberedOnFromTheSerial) {
  // An ImportedPoint starts with the longitude, but a record writes the latitude first.
  const std::vector<ImportedPoint> points = {
      {76.75277778, 12.50416667, "Well"},
      {77.2090, 28.6139, "Delhi, India"},
      {151.2093, -33.8688, "Sydney"},
  };
  // The last argument is the number of lines the set already holds. It counts towards the size
  // limit only: numbering starts at the serial 7, not at 3.
  const PointImport import = importPoints(points, "day.gpx", "SET-", "   7", 2);
  EXPECT_EQ(import.records, (std::vector<std::string>{
                                "SET-7, 12~30~15.000, 76~45~10.000, Well,,",
                                "SET-8, 28~36~50.040, 77~12~32.400, Delhi  India,,",
                                "SET-9, -33~52~7.680, 151~12~33.480, Sydney,,",
                            }));
  // The serial keeps its width of four, padded on the left, though the records carry it without
  // blanks.
  EXPECT_EQ(import.nextSerial, "  10");
  EXPECT_TRUE(import.leftOut.empty());
  // Every record reads back, through the decimal file's reader, at the position it came from.
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::string line = decimalXYLine(import.records[i]);
    // nextField takes the front field off the line, so the calls must follow the field order: this
    // one drops the Ser field, the next two give latitude and longitude.
    nextField(line);
    EXPECT_NEAR(std::stod(nextField(line)), points[i].lat, 1e-6);
    EXPECT_NEAR(std::stod(nextField(line)), points[i].lon, 1e-6);
  }
}

// The first record uses the serial text as given, even when it is no number; counting starts with
// the second. Four characters is a minimum width, so 9999 goes on to 10000 and 10001 uncut.
TEST(ImportPoints, SerialsAsAddAdvancesThem) {
  const std::vector<ImportedPoint> two = {{76, 12, "A"}, {77, 13, "B"}};
  struct Case {
    const char* set;
    const char* serial;
    const char* first;
    const char* second;
    const char* next;
  };
  const Case cases[] = {
      {"SET-", "   1", "SET-1,", "SET-2,", "   3"},
      {"WP", "9999", "WP9999,", "WP10000,", "10001"},
      {"SET-", "abc", "SET-abc,", "SET-1,", "   2"},  // not a number: the count starts again, as ADD's
      {"", "", ",", "1,", "   2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    const PointImport import = importPoints(two, "f.csv", c.set, c.serial, 0);
    ASSERT_EQ(import.records.size(), 2u);
    EXPECT_EQ(import.records[0].substr(0, std::string(c.first).size()), c.first);
    EXPECT_EQ(import.records[1].substr(0, std::string(c.second).size()), c.second);
    EXPECT_EQ(import.nextSerial, c.next);
  }
}

// The readers take a longitude above 0 as the sign of a fix, so the test is made on the rounded
// value: 0.0000001 degrees is 0.00036 seconds and would be written as zero. A negative latitude is
// no obstacle. Messages count points by their place in the input, while serials go to kept points
// only, leaving no gaps.
TEST(ImportPoints, PointsWithoutAFixAreLeftOutAndNamed) {
  const double nan = std::nan("");
  const std::vector<ImportedPoint> points = {
      {-0.1, 51.5, "Greenwich, west"},  // west of 0
      {76.5, 12.5, "Kept"},
      {0, 10, ""},              // on the meridian: X would read 0
      {0.0000001, 10, "Hair"},  // east of it, but written as 0~0~0.000
      {nan, 10, "Nowhere"},
      {190, 10, "Too far"},
      {76, 95, "Above the pole"},
      {77.5, -12.5, "Kept too"},
  };
  const PointImport import = importPoints(points, "f.gpx", "SET-", "   1", 0);
  ASSERT_EQ(import.records.size(), 2u);
  EXPECT_EQ(import.records[0], "SET-1, 12~30~0.000, 76~30~0.000, Kept,,");
  EXPECT_EQ(import.records[1], "SET-2, -12~30~0.000, 77~30~0.000, Kept too,,");
  EXPECT_EQ(import.leftOut, (std::vector<std::string>{
                                "Left out point 1 (Greenwich  west): its longitude -0.100000 is 0 or less, which a "
                                "record cannot hold as a fix",
                                "Left out point 3: its longitude 0.000000 is 0 or less, which a record cannot hold as "
                                "a fix",
                                "Left out point 4 (Hair): its longitude 0.000000 is 0 or less, which a record cannot "
                                "hold as a fix",
                                "Left out point 5 (Nowhere): its position is not on the globe",
                                "Left out point 6 (Too far): its position is not on the globe",
                                "Left out point 7 (Above the pole): its position is not on the globe",
                            }));
}

TEST(ImportPoints, RecordsStayWithin255CharactersWithTheirSixFields) {
  const std::string longName(400, 'n');
  for (const char* set : {"SET-", "A-much-longer-set-name-"}) {
    SCOPED_TRACE(set);
    const PointImport import = importPoints({{-0.5 + 77, -45.123456, longName}}, "f.kml", set, "123456", 0);
    ASSERT_EQ(import.records.size(), 1u);
    const std::string& r = import.records[0];
    // The name alone gives way. With SET- the other fields, commas and blanks take 41 characters,
    // which leaves 214 for the name; the longer set name leaves 195.
    EXPECT_EQ(r.size(), 255u);
    EXPECT_EQ(r.substr(r.size() - 3), "n,,");  // Ang and Dist kept, empty
    EXPECT_EQ(std::count(r.begin(), r.end(), ','), 5);
  }
  // A set name that leaves no room for the fields is refused, not cut into a broken record.
  try {
    importPoints({{77, 12, "A"}}, "f.kml", std::string(250, 's'), "1", 0);
    // Reached only when nothing was thrown; without it the test would pass if the long set name
    // were accepted.
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.fault(), Fault::Export);
    EXPECT_NE(std::string(e.what()).find("leaves no room for a record of f.kml"), std::string::npos) << e.what();
  }
}

// The limit applies to held lines plus new records: 990 + 9 is 999 and fits, 990 + 10 does not.
// The export adds a closing station, which makes 1000 of a full set.
TEST(ImportPoints, MoreThanASetHoldsAddsNothing) {
  struct Case {
    std::size_t points, held;
    bool fits;
  };
  const Case cases[] = {{999, 0, true}, {1000, 0, false}, {1200, 0, false}, {990, 9, true}, {990, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " + " + std::to_string(c.held));
    std::vector<ImportedPoint> points(c.points, ImportedPoint{77, 12, "P"});
    // Points left out do not count: only records join the set.
    points.push_back({-1, 12, "west"});
    try {
      const PointImport import = importPoints(points, "big.csv", "SET-", "1", c.held);
      EXPECT_TRUE(c.fits);
      EXPECT_EQ(import.records.size(), c.points);
    } catch (const RunError& e) {
      EXPECT_FALSE(c.fits);
      EXPECT_EQ(std::string(e.what()), "big.csv holds " + std::to_string(c.points) + " points; with the " +
                                           std::to_string(c.held) +
                                           " lines of the set that is more than the 999 lines a set can hold, so "
                                           "none was added (take fewer with --thin METRES, --every N or --first N)");
    }
  }
}

// Lines are searched from the end for a number in the Ser field. The hyphen of SET-7 is not a
// minus sign, so 8 follows. With no usable number the count starts at 1, and the result is not
// padded.
TEST(SerialAfter, TheLastSerialOfTheSetPlusOne) {
  struct Case {
    std::vector<std::string> lines;
    const char* next;
  };
  const std::vector<Case> cases = {
      {{}, "1"},
      {{"SET-1, 12~0~0, 76~0~0, A,,", "SET-2, 12~0~0, 76~0~0, B,,"}, "3"},
      {{"SET-7, 12~0~0, 76~0~0, A,,", "", "  "}, "8"},  // blank lines after it
      {{"SET-4, ,", "notes without a number"}, "5"},    // the last line that has one
      {{"WP 12 ,12~0~0"}, "13"},                        // blanks around the Ser field
      {{"abc", "def"}, "1"},
      {{"S2000000000, 1~0~0"}, "2000000001"},
      {{"S9999999999999999999999, 1~0~0"}, "1"},  // past what a count holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    EXPECT_EQ(serialAfter(c.lines), c.next);
  }
}

TEST(ImportedMessage, CountsPoints) {
  EXPECT_EQ(importedMessage(1, "a.gpx"), "Imported 1 point from a.gpx");
  EXPECT_EQ(importedMessage(50, "c:\\temp\\r.kml"), "Imported 50 points from c:\\temp\\r.kml");
}

}  // namespace
}  // namespace parvell
