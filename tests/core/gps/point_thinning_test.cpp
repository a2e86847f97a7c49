#include "gps/point_thinning.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace parvell
