// The scan the georef benchmark warps: a sheet drawn as tests/support/made_scan.h draws one, at
// the size given, rotated 1.2 degrees, with noise, written as a binary PGM; prints the drawn
// neatline corners as --corners takes them.
//
//   georef_scan PIXELS LINES OUT.pgm
#include <cstdio>
#include <cstdlib>

#include "made_scan.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: georef_scan PIXELS LINES OUT.pgm\n");
    return 2;
  }
  parvell::testing::ScanDesign d;
  d.pixels = std::atoi(argv[1]);
  d.lines = std::atoi(argv[2]);
  d.rotation = 1.2;
  d.noise = 8;
  // A 15 minute sheet of the south is about square on the ground; its scan at 600 dpi fills most
  // of the page, with margins for the ticks and the title.
  d.sheetW = d.sheetH = 0.82 * std::min(d.pixels, d.lines);
  d.lineWidth = 6;
  const parvell::testing::MadeScan scan = parvell::testing::makeScan(d);
  parvell::testing::writePgm(scan, argv[3]);
  for (const parvell::PixelPoint& p : scan.corners) std::printf("%.3f,%.3f ", p.x, p.y);
  std::printf("\n");
  return 0;
}
