#include "gps/station_preview.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "draw/drawing_kit.h"
#include "util/text.h"

namespace parvell {

namespace {

// The labels: Arial (the kit's font code 2), 2 % of the image's shorter side high.
constexpr int kLabelFontCode = 2;
constexpr const char* kLabelFont = "Arial";
constexpr double kLabelSize = 2;

// The span, in degrees, that a flat direction is drawn with when the other one is flat too.
constexpr double kFlatSpan = 0.01;

// The part of the fraction plane that can show on the image: the image itself and one image size
// all round it. Anything beyond cannot reach the image, labels included.
constexpr double kWindowLow = -1.0;
constexpr double kWindowHigh = 2.0;

bool inWindow(double f) { return f >= kWindowLow && f <= kWindowHigh; }  // false for NaN

// The fraction from the left: east on the right, as on a map.
double eastwardFraction(double low, double high, double span, double flatSpan, double x) {
  if (span != 0) return (x - low) / span;
  return 0.5 + (x - high) / flatSpan;
}

// The fraction from the top: north up.
double southwardFraction(double high, double span, double flatSpan, double y) {
  if (span != 0) return (high - y) / span;
  return 0.5 + (high - y) / flatSpan;
}

// Liang-Barsky: cuts the segment to the window; false when no part of it lies inside.
bool clipToWindow(PreviewPoint& a, PreviewPoint& b) {
  if (!std::isfinite(a.fx) || !std::isfinite(a.fy) || !std::isfinite(b.fx) || !std::isfinite(b.fy)) return false;
  const double dx = b.fx - a.fx, dy = b.fy - a.fy;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.fx - kWindowLow, kWindowHigh - a.fx, a.fy - kWindowLow, kWindowHigh - a.fy};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  const PreviewPoint start = a;
  if (t1 < 1.0) b = {start.fx + t1 * dx, start.fy + t1 * dy};
  if (t0 > 0.0) a = {start.fx + t0 * dx, start.fy + t0 * dy};
  return true;
}

}  // namespace

PreviewPoint previewPoint(const FixExtent& e, double x, double y) {
  const double spanX = e.highX - e.lowX;
  const double spanY = e.highY - e.lowY;
  const double flatX = spanY != 0 ? std::fabs(spanY) : kFlatSpan;
  const double flatY = spanX != 0 ? std::fabs(spanX) : kFlatSpan;
  return {eastwardFraction(e.lowX, e.highX, spanX, flatX, x), southwardFraction(e.highY, spanY, flatY, y)};
}

void plotStation(GpsPreview& preview, const FixExtent& extent, ColourCode colour, std::string_view label, double x,
                 double y) {
  if (!preview.canvas) return;
  const PreviewPoint p = previewPoint(extent, x, y);
  if (!inWindow(p.fx) || !inWindow(p.fy)) return;
  Canvas& c = *preview.canvas;
  const int w = preview.width, h = preview.height;
  drawBox(c, w, h, p.fx - 0.005, p.fy - 0.0075, p.fx + 0.005, p.fy + 0.0075, colour, 0, colour, 1);
  if (!preview.labels || w <= 0 || h <= 0) return;
  const std::string text = str32(label);
  // Measured in the font placeText draws it in.
  c.font.name = kLabelFont;
  c.font.height = scalePercent(std::min(w, h), kLabelSize);
  c.font.bold = c.font.italic = false;
  c.font.angle = 0;
  const TextExtent size = c.textExtent(text);
  const double width = static_cast<double>(size.width) / w, height = static_cast<double>(size.height) / h;
  // Just right of and below the marker's top left corner; but a label that would run past the
  // east edge (the easternmost station's) is drawn to the left of the marker, one that would be
  // cut at the bottom (the southernmost station's) above it, where it is cut less. The station
  // itself stays where the map puts it.
  double labelX = p.fx - 0.005 + 0.01, labelY = p.fy - 0.0075 + 0.01;
  const double westX = p.fx - 0.005 - width, northY = p.fy - 0.0075 - height;
  if (labelX + width - 1 > std::max(0.0, -westX)) labelX = westX;
  if (labelY + height - 1 > std::max(0.0, -northY)) labelY = northY;
  // The kit reads a height fraction of 1 or more as "angle.fraction": such a label would stand
  // turned near the top of the image, far from its marker, which lies beyond the bottom edge. It
  // is left out.
  if (labelY < 1.0) placeText(c, w, h, labelX, labelY, text, 0, 10, kLabelFontCode, kLabelSize);
}

void plotLeg(GpsPreview& preview, const FixExtent& extent, double x1, double y1, double x2, double y2) {
  if (!preview.canvas) return;
  PreviewPoint a = previewPoint(extent, x1, y1);
  PreviewPoint b = previewPoint(extent, x2, y2);
  if (!clipToWindow(a, b)) return;
  drawLine(*preview.canvas, preview.width, preview.height, a.fx, a.fy, b.fx, b.fy, 10, 0, 0);
}

}  // namespace parvell
