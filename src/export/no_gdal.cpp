// The exports of a build made without GDAL: every one says so. gisFormatOf refuses first, so
// the tools stop before they read or write anything.

#include "gis_export.h"

namespace parvell {

bool gisExportsBuiltIn() { return false; }

// Never reached: gisFormatOf refuses every name in this build first.
void loadGisWriters(std::string_view) {}

WrittenFiles writeSheetLayer(const std::vector<SheetOutline>&, std::string_view fileName) {
  gisFormatOf(GisOutput::SheetOutlines, fileName);
  return {};
}

WrittenFiles writeTraverseLayers(const std::vector<TraverseStation>&, std::string_view fileName) {
  gisFormatOf(GisOutput::Traverse, fileName);
  return {};
}

std::unique_ptr<SceneSink> openGeoTiffSink(std::string_view fileName) {
  gisFormatOf(GisOutput::Scene, fileName);
  return {};
}

}  // namespace parvell
