// The exports of a build made without GDAL: every one says so. gisFormatOf refuses first, so
// the tools stop before they read or write anything.

#include "gis_export.h"
#include "gis_georef.h"
#include "platform/errors.h"

namespace parvell {

bool gisExportsBuiltIn() { return false; }

// Never reached: gisFormatOf refuses every name in this build first.
void loadGisWriters(std::string_view) {}

GisLayerFile::GisLayerFile(GisOutput output, std::string_view fileName, GisWarnings* warnings)
    : output_(output), fileName_(fileName), warnings_(warnings) {}
GisLayerFile::~GisLayerFile() = default;
void GisLayerFile::commit() {}
void GisLayerFile::stage(const std::string&,
                         const std::function<void(const gdalw::Writers&, const StagingSink&, int)>&) {
  gisFormatOf(output_, fileName_);
}
void GisSheetFile::complete(const std::vector<SheetOutline>&) { gisFormatOf(GisOutput::SheetOutlines, fileName()); }
void GisTraverseFile::complete(const std::vector<TraverseStation>&) { gisFormatOf(GisOutput::Traverse, fileName()); }

WrittenFiles writeSheetLayer(const std::vector<SheetOutline>&, std::string_view fileName, GisWarnings*) {
  gisFormatOf(GisOutput::SheetOutlines, fileName);
  return {};
}

WrittenFiles writeTraverseLayers(const std::vector<TraverseStation>&, std::string_view fileName, GisWarnings*) {
  gisFormatOf(GisOutput::Traverse, fileName);
  return {};
}

void GisSheetIndexFile::complete(const std::vector<AreaSheet>&, SheetLevel) {
  gisFormatOf(GisOutput::SheetOutlines, fileName());
}

GisFormat checkSheetIndexTarget(std::string_view fileName) {
  return checkGisTarget(GisOutput::SheetOutlines, fileName);
}

WrittenFiles writeSheetIndexLayer(const std::vector<AreaSheet>&, SheetLevel, std::string_view fileName, GisWarnings*) {
  gisFormatOf(GisOutput::SheetOutlines, fileName);
  return {};
}

// A boundary file is read, not written: said so, with the reason.
AreaShapes readAreaFile(std::string_view fileName) {
  throw RunError(Fault::Export, 0,
                 "Cannot read " + std::string(fileName) +
                     ": this build of Parvell reads no GIS files (it was made "
                     "without GDAL)");
}

std::unique_ptr<SceneSink> openGeoTiffSink(std::string_view fileName) {
  gisFormatOf(GisOutput::Scene, fileName);
  return {};
}

}  // namespace parvell

namespace parvell {

// CSV files are read by the program itself (gis_points.cpp); every other format needs GDAL.
void readGdalPoints(std::string_view, const PointSource&, const GisPointTaker&) {
  throw RunError(Fault::Export, 0, kNoGdalImports);
}

}  // namespace parvell

namespace parvell {

namespace {
constexpr const char* kNoGdalScans = "This build of Parvell has no georeferencing (it was made without GDAL)";
}

DatumShiftUsed shiftKalianpur(std::vector<LonLat>&, bool) { throw RunError(Fault::Export, 0, kNoGdalScans); }

ScanFile::ScanFile(std::string_view fileName) : name_(fileName) { throw RunError(Fault::Export, 0, kNoGdalScans); }
ScanFile::~ScanFile() = default;
void ScanFile::read(int, int, int, int, unsigned char*, int, int) { throw RunError(Fault::Export, 0, kNoGdalScans); }

WrittenFiles writeGeoref(std::string_view, const GeorefPlan&, std::string_view, Gauge&, const std::atomic<bool>*) {
  throw RunError(Fault::Export, 0, kNoGdalScans);
}

}  // namespace parvell
