#pragma once
// The four corners of a scanned sheet's neatline, found in the image.
//
// A scan is rarely square to its pixels: the paper lies a little rotated on the glass and the
// scanner stretches it a little, so the corners of the map are not at fixed places. The finder
// looks for the outermost long, straight, dark line near each edge of the image (the frame that
// bounds the map; ticks, margin text and the map's own content are short or broken), refines each
// line at full resolution to a fraction of a pixel and crosses them.

#include <array>
#include <cstdint>
#include <optional>

namespace parvell {

// A position in a scan in GDAL's convention: x from the left edge of the first column, y from the
// top edge of the first line, in pixels; the centre of the first pixel is (0.5, 0.5).
struct PixelPoint {
  double x = 0;
  double y = 0;
};

// The scan as the finder reads it: grey levels, 0 black to 255 white.
class GreyRaster {
 public:
  virtual ~GreyRaster() = default;
  virtual int pixels() const = 0;
  virtual int lines() const = 0;
  // The window x, y, w, h (inside the image) averaged into bufferPixels x bufferLines bytes.
  virtual void read(int x, int y, int w, int h, unsigned char* buffer, int bufferPixels, int bufferLines) = 0;
};

// Corners in the order north-west, north-east, south-east, south-west.
using NeatlineCorners = std::array<PixelPoint, 4>;

// The largest side of the reduced picture the lines are first looked for in; the lines are
// then refined on the full image.
inline constexpr int kNeatlineOverviewSide = 1600;
// How far the frame may be rotated from the pixels' axes, in degrees.
inline constexpr double kNeatlineMaxRotation = 3.5;

// The neatline's corners, or nothing when a frame cannot be found with confidence: no long
// straight dark line near one of the edges, lines that do not make a four-sided frame square to
// within a few degrees and at least a quarter of the image across, or a line that does not fit
// straight at full resolution. Never a guess. Raises what scan.read raises.
std::optional<NeatlineCorners> findNeatline(GreyRaster& scan);

}  // namespace parvell
