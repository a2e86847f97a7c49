// In-process timing of the sheets-of-an-area question: a district-sized boundary of many
// vertices (a wiggly ring about 1.5 degrees across, with a hole) against the 2.5' cells.
//
//   area_bench [VERTICES] [RUNS]        (defaults 10000 and 50)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "sheets/sheets_in_area.h"

int main(int argc, char** argv) {
  using namespace parvell;
  const int vertices = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 50;
  std::mt19937 random(25);
  std::uniform_real_distribution<double> wiggle(-0.04, 0.04);
  std::vector<LonLat> outline, hole;
  const LonLat centre{77.43, 11.37};
  for (int k = 0; k < vertices; ++k) {
    const double a = 2 * std::numbers::pi * k / vertices;
    // A boundary that winds in and out, as districts following rivers and ridges do.
    const double r = 0.75 + 0.12 * std::sin(7 * a) + 0.05 * std::sin(31 * a) + wiggle(random) * 0.2;
    outline.push_back({centre.lon + r * std::cos(a), centre.lat + r * std::sin(a)});
  }
  for (int k = 0; k < 200; ++k) {
    const double a = 2 * std::numbers::pi * k / 200;
    hole.push_back({centre.lon + 0.2 * std::cos(a), centre.lat + 0.1 * std::sin(a)});
  }
  AreaShapes area;
  area.polygons.push_back({outline, hole});

  std::vector<double> ms;
  std::size_t sheets = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    sheets = sheetsInArea(area, SheetLevel::Min2_5).size();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  std::printf("boundary of %d vertices (and a hole of 200) at 2.5min: %zu cells\n", vertices, sheets);
  std::printf("runs %d: mean %.2f ms, median %.2f ms, worst %.2f ms (goal: under 50 ms)\n", runs, sum / runs,
              ms[ms.size() / 2], ms.back());
  return 0;
}
