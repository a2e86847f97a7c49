#pragma once
// How well four control points fit the first-order (affine) transformation a scan is warped by:
// the residual of each, the distance between where the fit puts its pixel and its map position.

#include <array>

#include "coords/lon_lat.h"
#include "imagery/neatline_finder.h"

namespace parvell {

struct CornerFit {
  std::array<double, 4> dx{}, dy{};     // per corner, in pixels of the scan: fitted minus given
  std::array<double, 4> metres{};       // per corner, on the ground
  double rmsPixels = 0, rmsMetres = 0;  // over the four
  bool valid = false;                   // false when three corners lie on a line (no fit)
};

// The least-squares affine fit of longitude and latitude on pixel position through the points,
// and its residuals. Metres from degrees on a sphere of the earth's mean radius: a measure for
// the eye, not a survey.
CornerFit fitCorners(const NeatlineCorners& pixels, const std::array<LonLat, 4>& map);

}  // namespace parvell
