/*
 * Runs computeCellSize over a table of typed degree and cell-count texts, each with the result
 * shown before, and compares the text that comes back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coords/cell_size.h"

namespace parvell {
namespace {

TEST(ComputeCellSize, Cases) {
  struct Case {
    std::string deg, cells, previous, shown;
  };
  // "1.00" over "3000" is 1/3000 = 0.000333..., shown to eight decimals as "0.00033333". When
  // neither text gives a positive number, the expected "  0" keeps its two leading blanks.
  const std::vector<Case> cases = {
      {"1.00", "4000", "0", "0.00025000"},
      {"1.00", "3000", "0", "0.00033333"},
      {"1.00", "1000", "0", "0.00100000"},
      {"0.25", "4000", "0", "0.00006250"},
      {"0.25", "3000", "0", "0.00008333"},
      {"0.25", "1000", "0", "0.00025000"},
      {"10", "4", "0", "2.50000000"},
      {"100", "4", "0", "25.00000000"},
      {" 1.0 ", " 4000", "0", "0.00025000"},
      {"", "", "0.00025000", "  0"},
      {"-1", "0", "0.00025000", "  0"},          // neither is positive
      {"1.00", "", "0.00025000", "0.00025000"},  // one of the two is not: the last result stays
      {"1.00", "abc", "0.00025000", "0.00025000"},
      {"", "4000", "x", "x"},
      {"1,5", "4000", "x", "x"},  // "," is no decimal point
  };
  for (const auto& c : cases) {
    EXPECT_EQ(computeCellSize(c.deg, c.cells, c.previous), c.shown) << c.deg << " / " << c.cells;
  }
}

}  // namespace
}  // namespace parvell
