/*
 * Resolves a sheet code to its box and tags it with a series, which alone decides the datum its
 * corner numbers are in.
 */
#include "sheets/sheet_series.h"

#include "platform/errors.h"
#include "sheets/osm_number.h"
#include "util/text.h"

namespace parvell {

std::optional<SheetSeries> sheetSeriesNamed(std::string_view name) {
  std::string lower;
  for (const char c : name) lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  if (lower == "osm") return SheetSeries::Osm;
  if (lower == "old") return SheetSeries::Old;
  return std::nullopt;
}

int seriesDatumEpsg(SheetSeries series) { return series == SheetSeries::Osm ? 4326 : 4146; }

SeriesSheet seriesSheetOf(std::string_view code, std::optional<SheetSeries> series) {
  const std::string trimmed = trimBlanks(code);
  // This goes first because sheetExtentOf accepts Open Series Map numbers too and would not tell
  // which default series applies.
  if (const std::optional<SheetExtent> osm = osmExtentOf(trimmed)) {
    return {trimmed, *osm, series.value_or(SheetSeries::Osm)};
  }
  // Without this, "A58" would come back as a box of 0, 0, 0, 0.
  if (!namesSheet(trimmed)) throwFault(Fault::RangeCheck);
  return {trimmed, sheetExtentOf(trimmed), series.value_or(SheetSeries::Old)};
}

std::array<LonLat, 4> cornersOf(const SheetExtent& e) {
  return {LonLat{e.west, e.north}, LonLat{e.east, e.north}, LonLat{e.east, e.south}, LonLat{e.west, e.south}};
}

}  // namespace parvell
