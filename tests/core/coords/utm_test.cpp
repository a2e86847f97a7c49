/*
 * Checks the path from a typed UTM position to longitude and latitude and back, up to finding a
 * sheet from the coordinate rows. Text without the shape of a position gives an empty optional,
 * while text that has the shape but an impossible zone, band or distance raises RunError. Parsing
 * and formatting work on plain values; the tests that convert first ask utmBuiltIn(), and without
 * it one expects the kNoUtmMessage error and the others skip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "coords/coordinate_rows.h"
#include "coords/utm.h"
#include "platform/errors.h"
#include "sheets/sheet_finder.h"

namespace parvell {
namespace {

TEST(ParseUtm, ReadsTheShapesReceiversShow) {
  struct Case {
    const char* text;
    std::optional<UtmPosition> expected;
  };
  // The last value is the band. N and S leave it 0 and only set the hemisphere; another letter is
  // kept and sets the hemisphere too, R north and K south.
  const std::vector<Case> cases = {
      {"43N 712345 3170000", UtmPosition{43, true, 712345, 3170000, 0}},
      {"43n 712345.5 3170000.25", UtmPosition{43, true, 712345.5, 3170000.25, 0}},
      {"43 N 712345 3170000", UtmPosition{43, true, 712345, 3170000, 0}},
      {"  43R,712345,3170000 ", UtmPosition{43, true, 712345, 3170000, 'R'}},
      {"7S 500000 9000000", UtmPosition{7, false, 500000, 9000000, 0}},
      {"19K 500000 7000000", UtmPosition{19, false, 500000, 7000000, 'K'}},
      // Not the shape of a position: left to the other readers.
      {"43 712345 3170000", std::nullopt},
      {"43I 712345 3170000", std::nullopt},  // no band I
      {"43O 712345 3170000", std::nullopt},
      {"143N 712345 3170000", std::nullopt},
      {"43N 712345", std::nullopt},
      {"43N 712,345 3170000", std::nullopt},
      {"43N 7123x5 3170000", std::nullopt},
      {"43N 712345 3170000 9", std::nullopt},
      {"12.5", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<UtmPosition> got = parseUtm(c.text);
    // ASSERT ends the test on a mismatch, so past the next line both optionals hold a value and
    // can be dereferenced.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_EQ(got->zone, c.expected->zone);
    EXPECT_EQ(got->north, c.expected->north);
    EXPECT_EQ(got->easting, c.expected->easting);
    EXPECT_EQ(got->northing, c.expected->northing);
    EXPECT_EQ(got->band, c.expected->band);
  }
}

TEST(UtmToLonLat, RefusesWhatIsNoPosition) {
  if (!utmBuiltIn()) {
    try {
      utmPointOf("43N 712345 3170000");
      ADD_FAILURE() << "converted without GeographicLib";
    } catch (const RunError& e) {
      EXPECT_STREQ(e.what(), kNoUtmMessage);
    }
    return;
  }
  // 43R: 3170000 m north is 28.6 N, band R (24-32 N). Q is 16-24 N.
  const LonLat p = *utmPointOf("43R 712345 3170000");
  EXPECT_NEAR(p.lat, 28.64, 0.01);
  EXPECT_NEAR(p.lon, 77.17, 0.01);
  // 61 and 0 lie outside zones 1 to 60; the last two have the zone and letter of a good position
  // but an easting or northing far too large.
  for (const char* bad : {"43Q 712345 3170000", "43C 712345 3170000", "61N 500000 1000000", "0N 500000 1000000",
                          "43N 5000000 3170000", "43N 712345 99000000"}) {
    SCOPED_TRACE(bad);
    try {
      utmPointOf(bad);
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.fault(), Fault::Convert);
      // rfind from position 0 matches only at the start, so the message must open with the quoted
      // input and may end in any detail.
      EXPECT_EQ(std::string(e.what()).rfind(std::string("\"") + bad + "\" is not a UTM position", 0), 0u) << e.what();
    }
  }
  // "S" is band S (32-40 N) where the northing lies in it, as receivers in Kashmir show it
  // (Srinagar, 34.08 N 74.8 E); elsewhere the southern hemisphere.
  const LonLat srinagar = *utmPointOf("43S 481548 3771044");
  EXPECT_NEAR(srinagar.lat, 34.08, 1e-4);
  EXPECT_NEAR(srinagar.lon, 74.8, 1e-4);
  // Southern northings count down from 10,000,000 m at the equator, so 3,000,000 is about 7,000 km
  // south of it, near 63 S.
  EXPECT_LT(utmPointOf("43S 481548 3000000")->lat, -60);
  // A point on a band edge (32 N) takes either neighbour's letter.
  const UtmPosition edge = utmOf({75.5, 32.0});
  for (char band : {'R', 'S'}) {
    UtmPosition typed = edge;
    typed.band = band;
    EXPECT_NO_THROW(utmToLonLat(typed, "edge")) << band;
  }
}

TEST(UtmOf, RoundTripsAndFormats) {
  if (!utmBuiltIn()) GTEST_SKIP() << kNoUtmMessage;
  const UtmPosition u = utmOf({77.17, 28.64});
  // Zones are 6 degrees wide from 180 W, so 43 spans 72 to 78 E and holds 77.17.
  EXPECT_EQ(u.zone, 43);
  EXPECT_TRUE(u.north);
  const LonLat back = utmToLonLat(u, "");
  EXPECT_NEAR(back.lon, 77.17, 1e-9);
  EXPECT_NEAR(back.lat, 28.64, 1e-9);
  EXPECT_EQ(formatUtm({43, true, 712345, 3170000, 0}), "43N 712345.0 3170000.0");
  // The band K is not printed, only its hemisphere as S. Metres are rounded to one decimal:
  // 500000.04 gives 500000.0 and 9000000.06 gives 9000000.1.
  EXPECT_EQ(formatUtm({7, false, 500000.04, 9000000.06, 'K'}), "7S 500000.0 9000000.1");
}

// The coordinate page's Find reads a UTM position typed in the longitude row.
TEST(PointOfRows, TakesUtmInTheLongitudeRow) {
  if (!utmBuiltIn()) GTEST_SKIP() << kNoUtmMessage;
  const LonLat whole = pointOfRows({"43N 611131 1302429", "", ""}, {"", "", ""});
  // The position may also be spread over the row's three fields. The 99 in the latitude row must
  // not matter, as both results are compared exactly.
  const LonLat spread = pointOfRows({"43N", "611131", "1302429"}, {"99", "", ""});
  EXPECT_NEAR(whole.lon, 76.02, 1e-5);
  EXPECT_NEAR(whole.lat, 11.78, 1e-5);
  EXPECT_EQ(whole.lon, spread.lon);
  EXPECT_EQ(whole.lat, spread.lat);
  EXPECT_EQ(sheetsAtRows({"43N 611131 1302429", "", ""}, {"", "", ""}).codes[1], "58A/1");
}

}  // namespace
}  // namespace parvell
