// Georeferencing a scan: what every build has, with GDAL or without (the module's parts are in
// gis_georef.cpp, or say that the build has none in no_gdal.cpp).

#include <algorithm>
#include <cmath>

#include "gis_georef.h"

namespace parvell {

namespace {

// Zones are 6 degrees wide, counted from 180 west: longitude 77.5 gives floor(257.5 / 6) + 1 = 43.
// The clamp keeps longitude 180 itself, which would give 61, in zone 60.
int utmZoneOf(double longitude) { return std::clamp(static_cast<int>(std::floor((longitude + 180) / 6)) + 1, 1, 60); }

}  // namespace

std::string fileNamePart(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  // A name that ends in a separator gives an empty text.
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

SheetExtent extentOnWgs84(const SeriesSheet& sheet) {
  if (sheet.series == SheetSeries::Osm) return sheet.extent;
  const SheetExtent& e = sheet.extent;
  // The shift works in place and keeps the order, so index 0 is still north-west and index 1
  // south-east below.
  std::vector<LonLat> corners{{e.west, e.north}, {e.east, e.south}};
  shiftKalianpur(corners, true);
  return {corners[0].lon, corners[0].lat, corners[1].lon, corners[1].lat};
}

std::optional<GeorefCrs> georefCrsNamed(std::string_view name) {
  if (name == "lonlat") return GeorefCrs::LonLat;
  if (name == "utm") return GeorefCrs::Utm;
  return std::nullopt;
}

GeorefPlan planGeoref(std::string_view code, std::optional<SheetSeries> series, const NeatlineCorners& corners,
                      GeorefCrs crs) {
  GeorefPlan plan;
  plan.sheet = seriesSheetOf(code, series);
  plan.pixels = corners;
  plan.seriesCorners = cornersOf(plan.sheet.extent);
  // A copy is shifted, so seriesCorners stays in the series' datum; for any other series the copy
  // passes through unchanged.
  std::vector<LonLat> shifted(plan.seriesCorners.begin(), plan.seriesCorners.end());
  if (plan.sheet.series == SheetSeries::Old) plan.shift = shiftKalianpur(shifted, true);
  std::copy(shifted.begin(), shifted.end(), plan.wgs84Corners.begin());
  plan.fit = fitCorners(plan.pixels, plan.wgs84Corners);
  if (crs == GeorefCrs::Utm) {
    const SheetExtent& e = plan.sheet.extent;
    const int zone = utmZoneOf((e.west + e.east) / 2);
    // The zone comes from the centre of the unshifted extent: zone 43 gives 32643 north of the
    // equator or on it, 32743 south.
    plan.epsg = ((e.north + e.south) / 2 >= 0 ? 32600 : 32700) + zone;
  }
  return plan;
}

std::string defaultGeorefOutput(std::string_view scan) {
  const std::size_t slash = scan.find_last_of("/\\");
  const std::size_t dot = scan.find_last_of('.');
  // A dot in a folder's name, or one that starts the file name after a separator, begins no
  // extension: "maps.v2/sheet" becomes "maps.v2/sheet_georef.tif".
  const std::string_view stem = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1)
                                    ? scan.substr(0, dot)
                                    : scan;
  return std::string(stem) + "_georef.tif";
}

std::string georefPointsFile(std::string_view scan, std::string_view output) {
  return std::string(output.substr(
             0, output.find_last_of("/\\") == std::string_view::npos ? 0 : output.find_last_of("/\\") + 1)) +
         fileNamePart(scan) + ".points";
}

ScanPreview scanPreview(GreyRaster& scan, int maxSide) {
  ScanPreview p;
  p.scanPixels = scan.pixels();
  p.scanLines = scan.lines();
  // At least 1, so a small scan is never enlarged: 10000 by 8000 with maxSide 1000 gives 10, a
  // preview of 1000 by 800.
  const double f = std::max(1.0, static_cast<double>(std::max(p.scanPixels, p.scanLines)) / std::max(1, maxSide));
  // A very narrow scan could round to 0, so each side keeps at least one pixel.
  p.pixels = std::max(1, static_cast<int>(std::lround(p.scanPixels / f)));
  p.lines = std::max(1, static_cast<int>(std::lround(p.scanLines / f)));
  p.grey.resize(static_cast<std::size_t>(p.pixels) * static_cast<std::size_t>(p.lines));
  scan.read(0, 0, p.scanPixels, p.scanLines, p.grey.data(), p.pixels, p.lines);
  return p;
}

}  // namespace parvell
