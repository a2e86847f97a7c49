// The corner finder on scans the test draws: rotated, scaled either way, stretched, noisy, with
// ticks and margin text around the frame, and pages where no frame can be found.

#include "imagery/neatline_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "made_scan.h"

namespace parvell {
namespace {

using testing::makePhoto;
using testing::makeScan;
using testing::ScanDesign;

struct FoundCase {
  const char* name;
  ScanDesign design;
  double tolerance;  // pixels, each corner
};

void PrintTo(const FoundCase& c, std::ostream* os) { *os << c.name; }

ScanDesign design(double rotation, double sx = 1, double sy = 1, int noise = 0) {
  ScanDesign d;
  d.rotation = rotation;
  d.scaleX = sx;
  d.scaleY = sy;
  d.noise = noise;
  d.pixels = static_cast<int>(1200 * std::max(sx, sy));
  d.lines = static_cast<int>(960 * std::max(sx, sy));
  return d;
}

class NeatlineFound : public ::testing::TestWithParam<FoundCase> {};

TEST_P(NeatlineFound, EachCornerWithinAFractionOfAPixel) {
  const FoundCase& c = GetParam();
  const testing::MadeScan scan = makeScan(c.design);
  testing::MemoryScan raster = scan.memory();
  const std::optional<NeatlineCorners> found = findNeatline(raster);
  ASSERT_TRUE(found) << "no frame found";
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR((*found)[i].x, scan.corners[i].x, c.tolerance) << "corner " << i;
    EXPECT_NEAR((*found)[i].y, scan.corners[i].y, c.tolerance) << "corner " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    MadeScans, NeatlineFound,
    ::testing::Values(FoundCase{"square", design(0), 0.3}, FoundCase{"rotated_1", design(1), 0.3},
                      FoundCase{"rotated_2_5", design(2.5), 0.3}, FoundCase{"rotated_minus_2_5", design(-2.5), 0.3},
                      FoundCase{"rotated_3", design(3), 0.35},
                      // Scanned smaller and larger than drawn, and stretched a little along one axis.
                      FoundCase{"scaled_down", design(1, 0.7, 0.7), 0.3},
                      FoundCase{"scaled_up", design(-1, 1.6, 1.6), 0.4},
                      FoundCase{"stretched", design(2.5, 1.0, 1.012), 0.3},
                      FoundCase{"noisy", design(1, 1, 1, 25), 0.4},
                      // Larger than the overview: found on the reduced picture, refined on the full one.
                      FoundCase{"large", design(2.5, 2.2, 2.2), 0.5}),
    [](const ::testing::TestParamInfo<FoundCase>& i) { return std::string(i.param.name); });

// What has no frame, or not one the finder can be sure of, gives nothing rather than a guess.
struct NotFoundCase {
  const char* name;
  testing::MadeScan scan;
};

void PrintTo(const NotFoundCase& c, std::ostream* os) { *os << c.name; }

class NeatlineNotFound : public ::testing::TestWithParam<NotFoundCase> {};

TEST_P(NeatlineNotFound, NothingIsGuessed) {
  testing::MemoryScan raster = GetParam().scan.memory();
  EXPECT_FALSE(findNeatline(raster));
}

testing::MadeScan withoutFrame() {
  ScanDesign d = design(1);
  d.frame = false;
  return makeScan(d);
}

testing::MadeScan blank() {
  ScanDesign d = design(0);
  d.frame = false;
  d.margins = false;
  d.sheetW = d.sheetH = 1;
  return makeScan(d);
}

// A small box (a legend) is a frame of four lines, but not a sheet's.
testing::MadeScan smallBox() {
  ScanDesign d = design(0);
  d.sheetW = 200;
  d.sheetH = 150;
  return makeScan(d);
}

// Three sides on the page, the fourth cut off by the scanner's edge.
testing::MadeScan cutOff() {
  ScanDesign d = design(0);
  d.sheetH = 1100;
  return makeScan(d);
}

testing::MadeScan tiny() {
  testing::MadeScan s = makeScan(design(0));
  s.design.pixels = 8;
  s.design.lines = 8;
  s.grey.resize(64);
  return s;
}

INSTANTIATE_TEST_SUITE_P(Pages, NeatlineNotFound,
                         ::testing::Values(NotFoundCase{"photo", makePhoto(1000, 800)},
                                           NotFoundCase{"text_without_frame", withoutFrame()},
                                           NotFoundCase{"blank_paper", blank()}, NotFoundCase{"small_box", smallBox()},
                                           NotFoundCase{"frame_cut_off", cutOff()}, NotFoundCase{"tiny", tiny()}),
                         [](const ::testing::TestParamInfo<NotFoundCase>& i) { return std::string(i.param.name); });

// The full image is read only in small windows besides the one reduced picture: a scan of
// hundreds of megabytes is never read whole at full resolution.
TEST(NeatlineFinder, ReadsTheFullImageOnlyInSmallWindows) {
  const testing::MadeScan scan = makeScan(design(1, 2.2, 2.2));
  struct Counting final : GreyRaster {
    testing::MemoryScan inner;
    std::int64_t fullPixels = 0;
    explicit Counting(testing::MemoryScan s) : inner(std::move(s)) {}
    int pixels() const override { return inner.pixels(); }
    int lines() const override { return inner.lines(); }
    void read(int x, int y, int w, int h, unsigned char* b, int bw, int bh) override {
      if (bw == w && bh == h) fullPixels += std::int64_t{w} * h;
      inner.read(x, y, w, h, b, bw, bh);
    }
  } raster(scan.memory());
  ASSERT_TRUE(findNeatline(raster));
  EXPECT_LT(raster.fullPixels, std::int64_t{raster.pixels()} * raster.lines() / 50);
}

}  // namespace
}  // namespace parvell
