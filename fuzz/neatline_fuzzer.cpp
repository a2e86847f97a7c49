// A scan is outside input: any picture a user chooses, a photo as much as a sheet. The corner
// finder reads it as grey levels; here any small raster (its size from the first two bytes, its
// pixels the rest, repeated to fill it) must never crash it or make it read outside the picture,
// and what it finds is either nothing or four corners inside the picture that make a frame.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imagery/corner_fit.h"
#include "imagery/neatline_finder.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

class FuzzRaster final : public parvell::GreyRaster {
 public:
  FuzzRaster(int w, int h, std::vector<unsigned char> grey) : w_(w), h_(h), grey_(std::move(grey)) {}
  int pixels() const override { return w_; }
  int lines() const override { return h_; }
  void read(int x, int y, int w, int h, unsigned char* buffer, int bw, int bh) override {
    // Every window the finder asks for lies inside the picture.
    check(w >= 1 && h >= 1 && x >= 0 && y >= 0 && x + w <= w_ && y + h <= h_ && bw >= 1 && bh >= 1);
    for (int by = 0; by < bh; ++by) {
      for (int bx = 0; bx < bw; ++bx) {
        const int sx = x + static_cast<int>(static_cast<std::int64_t>(bx) * w / bw);
        const int sy = y + static_cast<int>(static_cast<std::int64_t>(by) * h / bh);
        buffer[static_cast<std::size_t>(by) * static_cast<std::size_t>(bw) + bx] =
            grey_[static_cast<std::size_t>(sy) * static_cast<std::size_t>(w_) + sx];
      }
    }
  }

 private:
  int w_, h_;
  std::vector<unsigned char> grey_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // 16 to 79 pixels a side: every path of the finder is open at these sizes (any picture up to
  // its overview's 1,600 pixels takes the same ones, and below 16 it gives up at once), and the
  // work of an input grows with its area: at up to 271 a side, as before, 40 inputs a second.
  const int w = 16 + data[0] % 64, h = 16 + data[1] % 64;
  std::vector<unsigned char> grey(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = data[2 + i % (size - 2)];
  FuzzRaster raster(w, h, std::move(grey));
  const std::optional<parvell::NeatlineCorners> found = parvell::findNeatline(raster);
  if (!found) return 0;
  for (const parvell::PixelPoint& p : *found) {
    check(std::isfinite(p.x) && std::isfinite(p.y));
    check(p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h);
  }
  // Four corners that make a frame fit a first-order transformation of a box.
  const parvell::CornerFit fit = parvell::fitCorners(
      *found,
      {parvell::LonLat{76, 12}, parvell::LonLat{76.25, 12}, parvell::LonLat{76.25, 11.75}, parvell::LonLat{76, 11.75}});
  check(fit.valid);
  return 0;
}
