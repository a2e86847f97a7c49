#pragma once
// A QGIS georeferencer control-points file (NAME.points): the GCPs a scan was warped by, for
// users who go on refining them in QGIS.
//
// Its form is the one QGIS writes: a first line "#CRS: " and the map coordinates' system as WKT,
// then the header "mapX,mapY,sourceX,sourceY,enable,dX,dY,residual" and a line per point: the map
// position, the pixel position with the line counted negative (QGIS's image coordinates grow
// upwards), 1 for an enabled point, and the residual in pixels.

#include <array>
#include <string>
#include <vector>

#include "coords/lon_lat.h"
#include "imagery/corner_fit.h"
#include "imagery/neatline_finder.h"

namespace parvell {

inline constexpr const char* kQgisPointsHeader = "mapX,mapY,sourceX,sourceY,enable,dX,dY,residual";

// The file's lines (without line ends) for the four corners, their map positions in the system
// crsWkt describes, and the fit's residuals.
std::vector<std::string> qgisPointsLines(const std::string& crsWkt, const NeatlineCorners& pixels,
                                         const std::array<LonLat, 4>& map, const CornerFit& fit);

}  // namespace parvell
