// Sheet outlines and GPS traverses as vector layers: the names and texts of the files here, the
// layers themselves written by the GDAL module.

#include <algorithm>
#include <cctype>

#include "gdal_loader.h"
#include "gis_export.h"
#include "gis_text.h"
#include "platform/files.h"

namespace parvell {

namespace fs = std::filesystem;

namespace {

gdalw::VectorFormat vectorFormat(GisFormat format) {
  switch (format) {
    case GisFormat::GeoPackage: return gdalw::GeoPackage;
    case GisFormat::GeoJson: return gdalw::GeoJson;
    case GisFormat::Kml: return gdalw::Kml;
    case GisFormat::Shapefile: return gdalw::Shapefile;
    case GisFormat::Gpx: return gdalw::Gpx;
    case GisFormat::GeoTiff: break;
  }
  return gdalw::GeoPackage;
}

bool oneLayerAFile(GisFormat format) { return format == GisFormat::Shapefile || format == GisFormat::GeoJson; }
bool isXml(GisFormat format) { return format == GisFormat::Kml || format == GisFormat::Gpx; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The stem and extension of the target's last component: "route" and ".shp".
std::pair<std::string, std::string> stemAndExtension(const fs::path& target) {
  const std::string name = target.filename().string();
  const std::size_t dot = name.rfind('.');
  return {name.substr(0, dot), name.substr(dot)};
}

// A spatial index or projection file of an earlier Shapefile of that stem, which no longer fits
// the new one.
void addShapefileLeftovers(std::vector<std::string>& stale, const std::string& stem) {
  for (const char* ext : {".qix", ".sbn", ".sbx", ".qpj"}) stale.push_back(stem + ext);
}

// The files a reader opens, out of all an export put in place: a Shapefile's .shx, .dbf, .prj and
// .cpg go with its .shp and are not named.
WrittenFiles mainFiles(const WrittenFiles& all, const std::string& extension) {
  WrittenFiles main;
  for (const fs::path& f : all) {
    if (equalsIgnoringCase(f.extension().string(), extension)) main.push_back(f);
  }
  return main;
}

}  // namespace

bool gisExportsBuiltIn() { return true; }

void loadGisWriters(std::string_view fileName) { gdalWriters(fileName); }

WrittenFiles writeSheetLayer(const std::vector<SheetOutline>& sheets, std::string_view fileName) {
  const GisFormat format = gisFormatOf(GisOutput::SheetOutlines, fileName);
  const gdalw::Writers& gdal = gdalWriters(fileName);
  files::StagingFolder staging(fileName);
  std::vector<gdalw::SheetRow> rows;
  for (const SheetOutline& s : sheets) {
    rows.push_back({utf8Text(s.code, isXml(format)), s.extent.west, s.extent.north, s.extent.east, s.extent.south});
  }
  const std::string name = staging.target().filename().string();
  callGdal(fileName, [&] { gdal.writeSheets(staging.staged(name).string(), vectorFormat(format), rows); });
  const auto [stem, extension] = stemAndExtension(staging.target());
  std::vector<std::string> stale;
  if (format == GisFormat::Shapefile) addShapefileLeftovers(stale, stem);
  return mainFiles(staging.commit(stale), extension);
}

WrittenFiles writeTraverseLayers(const std::vector<TraverseStation>& stations, std::string_view fileName) {
  const GisFormat format = gisFormatOf(GisOutput::Traverse, fileName);
  const gdalw::Writers& gdal = gdalWriters(fileName);
  files::StagingFolder staging(fileName);
  std::vector<gdalw::StationRow> rows;
  for (const TraverseStation& s : stations) {
    rows.push_back({s.seq, s.x, s.y, utf8Text(s.ser, isXml(format)), utf8Text(s.detail, isXml(format))});
  }
  const auto [stem, extension] = stemAndExtension(staging.target());
  auto write = [&](const std::string& name, int layers) {
    callGdal(fileName, [&] { gdal.writeTraverse(staging.staged(name).string(), vectorFormat(format), layers, rows); });
  };
  std::vector<std::string> stale;
  if (oneLayerAFile(format)) {
    write(stem + "_stations" + extension, gdalw::StationsLayer);
    write(stem + "_traverse" + extension, gdalw::TraverseLayer);
    if (format == GisFormat::Shapefile) {
      addShapefileLeftovers(stale, stem + "_stations");
      addShapefileLeftovers(stale, stem + "_traverse");
    }
  } else {
    write(staging.target().filename().string(), gdalw::StationsLayer | gdalw::TraverseLayer);
  }
  return mainFiles(staging.commit(stale), extension);
}

}  // namespace parvell
