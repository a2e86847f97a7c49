#include "gps/point_thinning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace parvell {
namespace {

// Points along a meridian, index i at latitude 10 + i / 1000 (about 111 m apart), with their
// segments; what each thinning keeps, by index.
TEST(PointThinner, KeepsWhatEachModeSaysAndEverySegmentsEnds) {
  const std::vector<std::size_t> segments = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2};
  struct Case {
    const char* what;
    Thinning thinning;
    std::vector<int> kept;
  };
  std::vector<Case> cases = {
      {"all", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"every 3rd, with each segment's first and last", {Thinning::Mode::Every, 0, 3}, {0, 2, 5, 6, 7, 8, 9, 10}},
      {"the first 4", {Thinning::Mode::First, 0, 4}, {0, 1, 2, 3}},
      {"the first 40", {Thinning::Mode::First, 0, 40}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  if (thinningBuiltIn()) {
    // 250 m: every third point of a segment (222 m falls short), then the segment's last.
    cases.push_back({"thin 250 m", {Thinning::Mode::Thin, 250, 0}, {0, 3, 6, 7, 9, 10}});
    cases.push_back({"thin 1 m: every point", {Thinning::Mode::Thin, 1, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
  }
  for (const Case& c : cases) {
    PointThinner thinner(c.thinning);
    for (std::size_t i = 0; i < segments.size(); ++i) {
      thinner.add({76, 10 + static_cast<double>(i) / 1000, std::to_string(i)}, segments[i]);
    }
    std::vector<int> got;
    for (const ImportedPoint& p : thinner.finish()) got.push_back(std::stoi(p.name));
    EXPECT_EQ(got, c.kept) << c.what;
  }
}

// Past the room of a set no point is held, only counted, and the count is the one the points
// kept would have had; points without a place in a set (longitude 0, off the globe) take no room.
TEST(PointThinner, HoldsNoMoreThanTheRoomOfASet) {
  struct Case {
    const char* what;
    Thinning thinning;
    std::size_t room;
    bool overflowed;
  };
  std::vector<Case> cases = {
      {"all, in room", {}, 9, false},
      {"all, one past the room", {}, 8, true},
      {"every 2nd", {Thinning::Mode::Every, 0, 2}, 3, true},
      {"the first 5", {Thinning::Mode::First, 0, 5}, 3, true},
  };
  if (thinningBuiltIn()) cases.push_back({"thin 250 m", {Thinning::Mode::Thin, 250, 0}, 2, true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto feed = [&](PointThinner& thinner) {
      for (int i = 0; i < 12; ++i) {
        // Points 3, 5 and 9 have no place: a longitude of 0, one off the globe, a latitude of NaN.
        const double lon = i == 3 ? 0 : i == 5 ? 200 : 76;
        thinner.add({lon, i == 9 ? std::nan("") : 10 + i / 1000.0, std::to_string(i)});
      }
    };
    PointThinner unbounded(c.thinning, 1000);
    feed(unbounded);
    const std::vector<ImportedPoint> all = unbounded.finish();
    PointThinner bounded(c.thinning, c.room);
    feed(bounded);
    const std::vector<ImportedPoint> kept = bounded.finish();
    EXPECT_EQ(bounded.overflowed(), c.overflowed);
    EXPECT_EQ(bounded.placed(), unbounded.placed());
    EXPECT_EQ(kept.size(), c.overflowed ? 0 : all.size());
  }
}

// A point without a place in a set (a logger's 0,0 of no fix, NaN) takes no part in the
// thinning: never measured from, never a segment's end, passed on for the import to name, the
// first kUnplacedNamed of them, the rest counted.
TEST(PointThinner, PointsWithoutAPlaceTakeNoPartInTheThinning) {
  if (thinningBuiltIn()) {
    PointThinner thinner({Thinning::Mode::Thin, 250, 0});
    for (int i = 0; i < 8; ++i) {
      // Point 1 has no position, point 7 (the segment's last) no fix.
      const double lat = i == 1 ? std::nan("") : 10 + i / 1000.0;
      thinner.add({i == 7 ? 0 : 76.0, lat, std::to_string(i)});
    }
    std::vector<int> got;
    for (const ImportedPoint& p : thinner.finish()) got.push_back(std::stoi(p.name));
    // 0, then 3 and 6 at 333 m steps (from 0, not from the NaN), the NaN and the no-fix point in
    // their places, and no last point of the segment but 6.
    EXPECT_EQ(got, (std::vector<int>{0, 1, 3, 6, 7}));
  }
  PointThinner thinner({Thinning::Mode::First, 0, 2});
  for (std::size_t i = 0; i < PointThinner::kUnplacedNamed + 5; ++i) thinner.add({0, 12, "no fix"});
  thinner.add({76, 12, "a"});
  thinner.add({76, 12.1, "b"});
  thinner.add({76, 12.2, "c"});
  const std::vector<ImportedPoint> kept = thinner.finish();
  ASSERT_EQ(kept.size(), PointThinner::kUnplacedNamed + 2);
  EXPECT_EQ(kept[kept.size() - 2].name, "a");
  EXPECT_EQ(kept.back().name, "b");
  EXPECT_EQ(thinner.unnamed(), 5u);
  EXPECT_EQ(thinner.placed(), 2u);
}

}  // namespace
}  // namespace parvell
