/*
 * Feeds CSV text to the reader and compares the points and the left-out messages that come back.
 * Text goes in either as one string through readCsvPoints or through readCsvPieces, which pulls
 * bytes from one callback and hands each point to another. The piecewise tests keep their own
 * offset into the text, so they control where a piece ends and can see how far the reader got.
 * Rows without a usable position are reported as messages beside the good points, while a text
 * without both position columns throws a RunError.
 */
#include "gps/csv_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace parvell {
namespace {

TEST(ReadCsvPoints, ColumnsFoundByTheirUsualNames) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<ImportedPoint> points;
  };
  // Expected points are written longitude first, the reverse of most of the texts. Where a header
  // has an id but no name column, the id serves as the name, hence "7".
  const std::vector<Case> cases = {
      {"Latitude,Longitude,Name",
       "Latitude,Longitude,Name\r\n12.5,76.75,Well\r\n-33.8688,151.2093,Sydney\r\n",
       {{76.75, 12.5, "Well"}, {151.2093, -33.8688, "Sydney"}}},
      {"y,x without names", "y,x\n12.5,76.75\n13,77\n", {{76.75, 12.5, ""}, {77, 13, ""}}},
      {"any case, blanks, other columns first", "id, ELEV , LON ,LAT\n7,900, 76.5 , 12.25\n", {{76.5, 12.25, "7"}}},
      {"lat/lon win over y/x", "x,y,lat,lng,label\n1,2,12.5,76.5,A\n", {{76.5, 12.5, "A"}}},
      {"name before id", "id,name,lat,long\n1,Gate,12,77\n", {{77, 12, "Gate"}}},
      {"semicolons and decimal commas", "lat;lon;name\n12,5;76,75;Well\n", {{76.75, 12.5, "Well"}}},
      {"tabs", "lat\tlon\tname\n12.5\t76.75\tWell, north\n", {{76.75, 12.5, "Well, north"}}},
      {"degrees, minutes and seconds",
       "lat,lon\n12~30~15,76~45~0\n\"12\xC2\xB0 30' 0\"\" S\",76.5E\n",
       {{76.75, 12.50416666666667, ""}, {76.5, -12.5, ""}}},
      {"quoted names with commas, quotes and a line break",
       "lat,lon,name\n12,77,\"Gate, \"\"old\"\"\"\n13,78,\"two\r\nlines\"\n14,79,last\n",
       {{77, 12, "Gate, \"old\""}, {78, 13, "two\r\nlines"}, {79, 14, "last"}}},
      {"a byte order mark and blank lines", "\xEF\xBB\xBF\r\nlat,lon\r\n\r\n12,77\r\n,\r\n", {{77, 12, ""}}},
      {"a row without its name field", "lat,lon,name\n12,77\n", {{77, 12, ""}}},
      {"a header alone", "lat,lon\n", {}},
      // A logger's columns, hemispheres in the values.
      {"LATITUDE N/S and LONGITUDE E/W",
       "INDEX,TAG,DATE,TIME,LATITUDE N/S,LONGITUDE E/W,HEIGHT\r\n1,T,261102,080000,28.613900N,77.209000E,216\r\n"
       "2,T,261102,080001,33.868800S,70.500000W,10\r\n",
       {{77.209, 28.6139, ""}, {-70.5, -33.8688, ""}}},
      {"hemisphere columns of their own",
       "lat,N/S,lon,E/W,name\n28.6,N,77.2,E,a\n33.8,s,70.5,w,b\n",
       {{77.2, 28.6, "a"}, {-70.5, -33.8, "b"}}},
      {"bars", "lat|lon|name\n12.5|76.75|Well\n", {{76.75, 12.5, "Well"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Whole, and as a file read a few bytes at a time, a mark, a quote or a CR LF cut between
    // two pieces.
    for (const std::size_t piece : {c.text.size() + 1, std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
      // The first piece size exceeds the text, so only the buffer size and the remaining bytes
      // limit a read.
      SCOPED_TRACE(piece);
      // The result and the offset start afresh for each piece size; otherwise points would pile up
      // and the second pass would begin at the end of the text.
      CsvPoints csv;
      std::size_t at = 0;
      readCsvPieces(
          [&](char* buffer, std::size_t size) {
            // Once the text is used up the remainder is 0, so the callback returns 0, which tells
            // the reader that the input has ended.
            const std::size_t got = std::min({size, piece, c.text.size() - at});
            std::copy_n(c.text.data() + at, got, buffer);
            at += got;
            return got;
          },
          "p.csv",
          [&](ImportedPoint&& p) {
            csv.points.push_back(std::move(p));
            return true;
          },
          csv.leftOut);
      // A fatal check, because the loop below indexes both lists by the expected count.
      ASSERT_EQ(csv.points.size(), c.points.size());
      for (std::size_t i = 0; i < c.points.size(); ++i) {
        // The tolerance covers rounded literals: 12~30~15 is 12 + 30/60 + 15/3600 = 12.504166...,
        // written above with 14 decimals.
        EXPECT_NEAR(csv.points[i].lon, c.points[i].lon, 1e-12) << i;
        EXPECT_NEAR(csv.points[i].lat, c.points[i].lat, 1e-12) << i;
        EXPECT_EQ(csv.points[i].name, c.points[i].name) << i;
      }
      // The message is evaluated only when the check fails, so front() is not called on an empty
      // list.
      EXPECT_TRUE(csv.leftOut.empty()) << csv.leftOut.front();
    }
  }
}

// A reader that wants no more points stops at once: the rows after are never read.
TEST(ReadCsvPoints, StopsWhenNoMorePointsAreWanted) {
  const std::string text = "lat,lon\n12,77\n13,78\n14,79\n";
  std::size_t at = 0, taken = 0;
  std::vector<std::string> leftOut;
  // One byte per read makes the stopping point visible. The point callback returns true for the
  // first point (1 < 2) and false for the second, which ends the reading.
  readCsvPieces(
      [&](char* buffer, std::size_t size) {
        const std::size_t got = std::min({size, std::size_t{1}, text.size() - at});
        std::copy_n(text.data() + at, got, buffer);
        at += got;
        return got;
      },
      "p.csv", [&](ImportedPoint&&) { return ++taken < 2; }, leftOut);
  EXPECT_EQ(taken, 2u);
  // The text has 26 bytes and its last row starts at offset 20, so staying below 21 means that no
  // byte of that row was fetched.
  EXPECT_LT(at, text.size() - 5);
}

TEST(ReadCsvPoints, RowsWithoutAPositionAreLeftOutByLine) {
  const CsvPoints csv = readCsvPoints("lat,lon,name\n12,77,A\n,78,B\n13,east,C\n\"x\ny\",1,D\n14,79,E\n", "p.csv");
  ASSERT_EQ(csv.points.size(), 2u);
  EXPECT_EQ(csv.points[1].name, "E");
  EXPECT_EQ(csv.leftOut, (std::vector<std::string>{"Left out line 3 of p.csv: its latitude is not a number",
                                                   "Left out line 4 of p.csv: its longitude is not a number",
                                                   "Left out line 5 of p.csv: its latitude is not a number"}));
}

TEST(ReadCsvPoints, ATextWithoutTheColumnsIsRefused) {
  for (const std::string text :
       {"", "\r\n\r\n", "name,lat\nA,12\n", "northing,easting\n1,2\n", "SET-1, 12~0~0, 76~0~0, Well,,\n"}) {
    SCOPED_TRACE(text);
    try {
      readCsvPoints(text, "c:\\temp\\p.csv");
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.fault(), Fault::Export);
      // rfind with position 0 matches only at the start, so the message must begin with this text
      // but may go on after it.
      EXPECT_EQ(std::string(e.what()).rfind("Cannot read c:\\temp\\p.csv: no latitude and longitude columns", 0), 0u)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace parvell
