#include "imagery/corner_fit.h"

#include <cmath>
#include <numbers>

namespace parvell {

namespace {

constexpr double kMeanEarthRadius = 6371008.8;

// Solves the 3 x 3 system m x = b by Cramer's rule; false when m is singular.
bool solve3(const double m[3][3], const double b[3], double x[3]) {
  auto det = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(m);
  if (!(std::abs(d) > 1e-12)) return false;
  for (int c = 0; c < 3; ++c) {
    double t[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) t[i][j] = j == c ? b[i] : m[i][j];
    }
    x[c] = det(t) / d;
  }
  return true;
}

}  // namespace

CornerFit fitCorners(const NeatlineCorners& pixels, const std::array<LonLat, 4>& map) {
  CornerFit fit;
  // Centred on the points' mean, so that the normal equations stay well conditioned for a scan
  // of tens of thousands of pixels.
  double cx = 0, cy = 0;
  for (const PixelPoint& p : pixels) {
    cx += p.x / 4;
    cy += p.y / 4;
  }
  double m[3][3] = {};
  double bl[3] = {}, bp[3] = {};
  for (int i = 0; i < 4; ++i) {
    const double row[3] = {1, pixels[i].x - cx, pixels[i].y - cy};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[r][c] += row[r] * row[c];
      bl[r] += row[r] * map[i].lon;
      bp[r] += row[r] * map[i].lat;
    }
  }
  double a[3], b[3];
  if (!solve3(m, bl, a) || !solve3(m, bp, b)) return fit;
  const double jd = a[1] * b[2] - a[2] * b[1];
  if (!(std::abs(jd) > 0)) return fit;
  double squaresPx = 0, squaresM = 0;
  for (int i = 0; i < 4; ++i) {
    const double x = pixels[i].x - cx, y = pixels[i].y - cy;
    const double dlon = a[0] + a[1] * x + a[2] * y - map[i].lon;
    const double dlat = b[0] + b[1] * x + b[2] * y - map[i].lat;
    // The same residual in pixels: the fit's inverse Jacobian applied to it.
    fit.dx[i] = (b[2] * dlon - a[2] * dlat) / jd;
    fit.dy[i] = (-b[1] * dlon + a[1] * dlat) / jd;
    const double rad = std::numbers::pi / 180;
    const double east = dlon * rad * kMeanEarthRadius * std::cos(map[i].lat * rad);
    const double north = dlat * rad * kMeanEarthRadius;
    fit.metres[i] = std::hypot(east, north);
    squaresPx += fit.dx[i] * fit.dx[i] + fit.dy[i] * fit.dy[i];
    squaresM += fit.metres[i] * fit.metres[i];
  }
  fit.rmsPixels = std::sqrt(squaresPx / 4);
  fit.rmsMetres = std::sqrt(squaresM / 4);
  fit.valid = true;
  return fit;
}

}  // namespace parvell
