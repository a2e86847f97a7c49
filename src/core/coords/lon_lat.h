#pragma once

namespace parvell {

// A point on WGS 84 in decimal degrees, longitude first as GIS files hold it.
struct LonLat {
  double lon;
  double lat;
};

}  // namespace parvell
