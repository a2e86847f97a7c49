#pragma once
// A scanned toposheet made a map: its neatline's corners (found in the scan or given), the
// sheet's corners from its code in its series' datum, the old series shifted to WGS 84 through
// PROJ, and the scan warped in one pass to a GeoTIFF cut to the neatline, with a QGIS .points
// file of the same control points beside it. Also the datum shift alone, for sheet and sheet-at.
//
// The parts that touch GDAL and PROJ are in the GDAL module (gdal_georef.cpp); a build without it
// has the same functions, which say so.

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coords/lon_lat.h"
#include "gis_export.h"
#include "imagery/corner_fit.h"
#include "imagery/neatline_finder.h"
#include "platform/gauge.h"
#include "sheets/sheet_series.h"

namespace parvell {

// The transformation PROJ used: "Kalianpur 1975 to WGS 84 (1)", "EPSG:1156", 22 (m).
struct DatumShiftUsed {
  std::string name, code;
  double accuracy = -1;
};

// Kalianpur 1975 longitudes and latitudes to WGS 84 (toWgs84) or back, in place, through the
// transformation PROJ picks for each point, never constants of the program's own. Raises RunError
// Fault::Export "Cannot shift Kalianpur 1975 to WGS 84: WHY" when PROJ has only a ballpark
// transformation (which shifts nothing) or cannot transform a point; the points are then as they
// were. In a build without GDAL it says that build has no datum shifts.
DatumShiftUsed shiftKalianpur(std::vector<LonLat>& points, bool toWgs84);

// A sheet's box as a GPS shows it, on WGS 84: the old series' north-west and south-east corners
// each shifted (the shift varies by centimetres across a sheet), an Open Series sheet as it is.
SheetExtent extentOnWgs84(const SeriesSheet& sheet);

// A scan opened through the GDAL module for reading its grey levels: a GeoTIFF, JPEG or PNG that
// is a local regular file (see localGisInput); anything else raises "Cannot read NAME: WHY".
class ScanFile final : public GreyRaster {
 public:
  explicit ScanFile(std::string_view fileName);
  ~ScanFile() override;
  ScanFile(const ScanFile&) = delete;
  ScanFile& operator=(const ScanFile&) = delete;
  int pixels() const override { return pixels_; }
  int lines() const override { return lines_; }
  void read(int x, int y, int w, int h, unsigned char* buffer, int bufferPixels, int bufferLines) override;
  const std::string& path() const { return path_; }

 private:
  std::string name_, path_;
  const gdalw::Writers* gdal_ = nullptr;
  void* scan_ = nullptr;
  int pixels_ = 0, lines_ = 0;
};

// What the output is drawn on: WGS 84 longitude/latitude, or the UTM zone (on WGS 84) of the
// sheet's centre.
enum class GeorefCrs { LonLat, Utm };
// "lonlat" or "utm"; empty for any other text.
std::optional<GeorefCrs> georefCrsNamed(std::string_view name);

// Everything a georeferencing decides before the warp.
struct GeorefPlan {
  SeriesSheet sheet;
  NeatlineCorners pixels;               // the neatline's corners in the scan, NW NE SE SW
  std::array<LonLat, 4> seriesCorners;  // the sheet's corners in its series' datum
  std::array<LonLat, 4> wgs84Corners;   // the same on WGS 84
  std::optional<DatumShiftUsed> shift;  // for the old series
  CornerFit fit;                        // the first-order fit's residuals
  int epsg = 4326;                      // the output's coordinate system
};

// The plan for a scan whose corners are known. The code as seriesSheetOf reads it; the shift as
// shiftKalianpur raises.
GeorefPlan planGeoref(std::string_view code, std::optional<SheetSeries> series, const NeatlineCorners& corners,
                      GeorefCrs crs);

// The output a scan gets by default: its name with _georef.tif in place of its extension.
std::string defaultGeorefOutput(std::string_view scan);
// The QGIS control points file for a scan written beside output: the scan's file name with
// .points added (where QGIS's georeferencer looks for them), in output's folder.
std::string georefPointsFile(std::string_view scan, std::string_view output);

// The scan warped by the plan to output (a .tif), cut to the neatline, with overviews, and the
// .points file beside it: both replace their earlier files together, or neither does (stale side
// files of an earlier GeoTIFF go with them). The gauge moves from 0 to 100; when cancel is set
// (checked as the gauge moves) the run stops, nothing is written and the result is empty. Raises
// as the file layer does, "Cannot read SCAN: ..." for a scan GDAL cannot read, "Cannot write
// OUTPUT: ..." for a failed warp.
WrittenFiles writeGeoref(std::string_view scan, const GeorefPlan& plan, std::string_view output, Gauge& gauge,
                         const std::atomic<bool>* cancel = nullptr);

// What the command and the window say when no frame is found.
inline constexpr const char* kCornersNotFound =
    "cannot find the neatline's four corners with confidence; give them with --corners \"X,Y X,Y X,Y X,Y\" "
    "(north-west, north-east, south-east, south-west, in pixels)";

// A reduced picture of a scan for showing it: at most maxSide pixels on its longer side, grey.
struct ScanPreview {
  int pixels = 0, lines = 0;  // of the preview
  int scanPixels = 0, scanLines = 0;
  std::vector<unsigned char> grey;
};
ScanPreview scanPreview(GreyRaster& scan, int maxSide);

// The last part of a file name, after its last "/" or "\".
std::string fileNamePart(std::string_view name);

}  // namespace parvell
