#include "imagery/qgis_points.h"

#include <cmath>

#include "util/numbers.h"

namespace parvell {

std::vector<std::string> qgisPointsLines(const std::string& crsWkt, const NeatlineCorners& pixels,
                                         const std::array<LonLat, 4>& map, const CornerFit& fit) {
  std::vector<std::string> lines{"#CRS: " + crsWkt, kQgisPointsHeader};
  auto number = [](double x) { return formatReal(0, 0, x); };
  for (std::size_t i = 0; i < 4; ++i) {
    // QGIS counts the residual from where the point is to where the fit puts it, upwards positive.
    const double dx = fit.valid ? fit.dx[i] : 0, dy = fit.valid ? -fit.dy[i] : 0;
    lines.push_back(number(map[i].lon) + "," + number(map[i].lat) + "," + number(pixels[i].x) + "," +
                    number(-pixels[i].y) + ",1," + number(dx) + "," + number(dy) + "," + number(std::hypot(dx, dy)));
  }
  return lines;
}

}  // namespace parvell
