#pragma once
// The two series a Survey of India sheet belongs to, and the datum each is drawn on.
//
// The Open Series Maps are drawn on WGS 84; the old degree sheets on the Everest 1830 spheroid of
// the Indian datum (Kalianpur 1975 in PROJ's database, EPSG:4146). The grid is the same: a sheet's
// corners are the same numbers in both, but in the old series they are Kalianpur longitudes and
// latitudes, 150 to 350 m from the WGS 84 point of the same numbers.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "coords/lon_lat.h"
#include "sheets/sheet_extent.h"

namespace parvell {

enum class SheetSeries {
  Osm,  // Open Series Map, WGS 84
  Old,  // the old degree sheets, Kalianpur 1975
};

// "osm" or "old" in any letter case; empty for any other text.
std::optional<SheetSeries> sheetSeriesNamed(std::string_view name);

// The EPSG code of the geographic system a series is drawn on: 4326 or 4146.
int seriesDatumEpsg(SheetSeries series);

// A sheet as a series has it: its box in the series' own datum.
struct SeriesSheet {
  std::string code;  // as given, trimmed
  SheetExtent extent;
  SheetSeries series;
};

// The sheet a code names (a degree code or an Open Series Map number at any level) in the
// series asked for, or by default in the code's own series: an OSM number in the Open Series, a
// degree code in the old one. A text that names no sheet raises "Range check error".
SeriesSheet seriesSheetOf(std::string_view code, std::optional<SheetSeries> series);

// The corners of a box in the order north-west, north-east, south-east, south-west.
std::array<LonLat, 4> cornersOf(const SheetExtent& e);

}  // namespace parvell
