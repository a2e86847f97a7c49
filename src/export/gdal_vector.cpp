// Sheet outlines and GPS traverses as vector layers, written by OGR.

#include <algorithm>
#include <cctype>
#include <memory>

#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "gdal_support.h"
#include "gis_export.h"
#include "platform/files.h"
#include "util/text.h"

namespace parvell {

namespace fs = std::filesystem;

namespace {

// The widest text a Shapefile's dBASE table holds in one field.
constexpr int kShapefileMaxWidth = 254;
// GeoJSON's coordinates: nine decimals of a degree are a tenth of a millimetre on the ground,
// finer than any position the tools compute from their inputs.
constexpr const char* kGeoJsonPrecision = "COORDINATE_PRECISION=9";

bool oneLayerAFile(GisFormat format) { return format == GisFormat::Shapefile || format == GisFormat::GeoJson; }
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool isXml(GisFormat format) { return format == GisFormat::Kml || format == GisFormat::Gpx; }

GDALDriver* driverFor(GisFormat format) {
  gdal::ensureRegistered();
  auto* drivers = GetGDALDriverManager();
  switch (format) {
    case GisFormat::GeoPackage: return drivers->GetDriverByName("GPKG");
    case GisFormat::GeoJson: return drivers->GetDriverByName("GeoJSON");
    // LIBKML keeps every attribute in the placemark's data; the plain KML writer is the
    // fallback where GDAL was built without it.
    case GisFormat::Kml: {
      GDALDriver* libkml = drivers->GetDriverByName("LIBKML");
      return libkml ? libkml : drivers->GetDriverByName("KML");
    }
    case GisFormat::Shapefile: return drivers->GetDriverByName("ESRI Shapefile");
    case GisFormat::Gpx: return drivers->GetDriverByName("GPX");
    case GisFormat::GeoTiff: return nullptr;
  }
  return nullptr;
}

bool usesLibkml(GDALDriver* driver) { return driver && std::string(driver->GetDescription()) == "LIBKML"; }

struct DatasetCloser {
  void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

struct FieldSpec {
  const char* name;
  OGRFieldType type;
  int width = 0;  // 0: the format's own choice
};

// One output file of an export, made in the staging folder.
class VectorFile {
 public:
  VectorFile(GisFormat format, const fs::path& path, std::string shownName, const gdal::ErrorTrap& trap,
             const char* const* datasetOptions = nullptr)
      : format_(format), shown_(std::move(shownName)), trap_(trap) {
    GDALDriver* driver = driverFor(format);
    if (!driver) trap_.fail(shown_, "GDAL has no driver for this format");
    libkml_ = usesLibkml(driver);
    ds_.reset(driver->Create(path.string().c_str(), 0, 0, 0, GDT_Unknown, const_cast<char**>(datasetOptions)));
    if (!ds_) trap_.fail(shown_, "cannot create the file");
    srs_.importFromEPSG(4326);
    srs_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    transaction_ = format == GisFormat::GeoPackage && ds_->StartTransaction() == OGRERR_NONE;
  }

  bool libkml() const { return libkml_; }

  OGRLayer* layer(const char* name, OGRwkbGeometryType type, const std::vector<FieldSpec>& fields) {
    CPLStringList options;
    if (format_ == GisFormat::GeoJson) {
      options.AddString("RFC7946=YES");
      options.AddString(kGeoJsonPrecision);
    }
    if (format_ == GisFormat::Shapefile) options.AddString("ENCODING=UTF-8");
    OGRLayer* l = ds_->CreateLayer(name, &srs_, type, options.List());
    if (!l) trap_.fail(shown_, std::string("cannot make the layer ") + name);
    for (const FieldSpec& f : fields) {
      OGRFieldDefn defn(f.name, f.type);
      if (f.width > 0) defn.SetWidth(f.width);
      if (l->CreateField(&defn) != OGRERR_NONE) trap_.fail(shown_, std::string("cannot make the field ") + f.name);
    }
    return l;
  }

  void add(OGRLayer* layer, OGRFeature& feature) {
    if (layer->CreateFeature(&feature) != OGRERR_NONE) trap_.fail(shown_, "cannot write a feature");
  }

  // Writes everything out; GDAL reports a full disk or a failed write here at the latest.
  void close() {
    if (transaction_ && ds_->CommitTransaction() != OGRERR_NONE) trap_.fail(shown_, "cannot write the file");
    ds_.reset();
    trap_.check(shown_, "cannot write the file");
  }

  std::string text(std::string_view s) const { return gdal::utf8Text(s, isXml(format_)); }

 private:
  GisFormat format_;
  std::string shown_;
  const gdal::ErrorTrap& trap_;
  DatasetPtr ds_;
  OGRSpatialReference srs_;
  bool libkml_ = false;
  bool transaction_ = false;
};

// A string field as wide as its longest value, for formats of fixed widths (Shapefile); others
// take any length.
FieldSpec textField(const char* name, GisFormat format, std::size_t longest) {
  if (format != GisFormat::Shapefile) return {name, OFTString};
  return {name, OFTString, static_cast<int>(std::clamp<std::size_t>(longest, 1, kShapefileMaxWidth))};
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

OGRPolygon boxOf(const SheetExtent& e) {
  OGRLinearRing ring;
  ring.addPoint(e.west, e.north);
  ring.addPoint(e.east, e.north);
  ring.addPoint(e.east, e.south);
  ring.addPoint(e.west, e.south);
  ring.closeRings();
  OGRPolygon polygon;
  polygon.addRing(&ring);
  return polygon;
}

std::size_t longest(const std::vector<TraverseStation>& stations, std::string TraverseStation::*field,
                    const VectorFile& file) {
  std::size_t n = 0;
  for (const auto& s : stations) n = std::max(n, file.text(s.*field).size());
  return n;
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

WrittenFiles writeSheetLayer(const std::vector<SheetOutline>& sheets, std::string_view fileName) {
  const GisFormat format = gisFormatOf(GisOutput::SheetOutlines, fileName);
  files::StagingFolder staging(fileName);
  gdal::ErrorTrap trap;
  const std::string name = staging.target().filename().string();
  {
    VectorFile file(format, staging.staged(name), std::string(fileName), trap);
    std::size_t widest = 0;
    for (const auto& s : sheets) widest = std::max(widest, file.text(s.code).size());
    std::vector<FieldSpec> fields;
    // LIBKML names a placemark by its "name" field: the code, as the sheet is labelled on a map.
    if (file.libkml()) fields.push_back({"name", OFTString});
    fields.push_back(textField("code", format, widest));
    OGRLayer* layer = file.layer("sheets", wkbPolygon, fields);
    for (const SheetOutline& s : sheets) {
      OGRFeature feature(layer->GetLayerDefn());
      const std::string code = file.text(s.code);
      if (file.libkml()) feature.SetField("name", code.c_str());
      feature.SetField("code", code.c_str());
      OGRPolygon box = boxOf(s.extent);
      feature.SetGeometry(&box);
      // The outline in green over a faint green fill, so the map beneath shows through.
      if (format == GisFormat::Kml) feature.SetStyleString("PEN(c:#00A000,w:2px);BRUSH(fc:#00FF0033)");
      file.add(layer, feature);
    }
    file.close();
  }
  std::vector<std::string> stale;
  const auto [stem, extension] = stemAndExtension(staging.target());
  if (format == GisFormat::Shapefile) addShapefileLeftovers(stale, stem);
  return mainFiles(staging.commit(stale), extension);
}

WrittenFiles writeTraverseLayers(const std::vector<TraverseStation>& stations, std::string_view fileName) {
  const GisFormat format = gisFormatOf(GisOutput::Traverse, fileName);
  files::StagingFolder staging(fileName);
  gdal::ErrorTrap trap;
  const auto [stem, extension] = stemAndExtension(staging.target());
  const std::string shown(fileName);

  auto addStations = [&](VectorFile& file) {
    if (format == GisFormat::Gpx) {
      // GPX has its own schema: a waypoint's name and description.
      OGRLayer* layer = file.layer("waypoints", wkbPoint, {});
      for (const TraverseStation& s : stations) {
        OGRFeature feature(layer->GetLayerDefn());
        feature.SetField("name", file.text(s.ser).c_str());
        feature.SetField("desc", file.text(s.detail).c_str());
        OGRPoint point(s.x, s.y);
        feature.SetGeometry(&point);
        file.add(layer, feature);
      }
      return;
    }
    std::vector<FieldSpec> fields;
    // LIBKML labels a placemark by "name" and shows "description" when it is clicked.
    if (file.libkml()) fields.insert(fields.end(), {{"name", OFTString}, {"description", OFTString}});
    fields.push_back({"seq", OFTInteger});
    fields.push_back(textField("ser", format, longest(stations, &TraverseStation::ser, file)));
    fields.push_back(textField("detail", format, longest(stations, &TraverseStation::detail, file)));
    OGRLayer* layer = file.layer("stations", wkbPoint, fields);
    for (const TraverseStation& s : stations) {
      OGRFeature feature(layer->GetLayerDefn());
      const std::string ser = file.text(s.ser);
      const std::string detail = file.text(s.detail);
      if (file.libkml()) {
        feature.SetField("name", ser.c_str());
        feature.SetField("description", detail.c_str());
      }
      feature.SetField("seq", s.seq);
      feature.SetField("ser", ser.c_str());
      feature.SetField("detail", detail.c_str());
      OGRPoint point(s.x, s.y);
      feature.SetGeometry(&point);
      file.add(layer, feature);
    }
  };

  auto addTraverse = [&](VectorFile& file) {
    OGRLineString line;
    for (const TraverseStation& s : stations) line.addPoint(s.x, s.y);
    const bool gpx = format == GisFormat::Gpx;
    std::vector<FieldSpec> fields;
    if (!gpx) fields.push_back({"stations", OFTInteger});
    OGRLayer* layer = file.layer(gpx ? "tracks" : "traverse", gpx ? wkbMultiLineString : wkbLineString, fields);
    // A line needs two points: a set with no line of its own has only the closing station.
    if (stations.size() < 2) return;
    OGRFeature feature(layer->GetLayerDefn());
    if (gpx) {
      feature.SetField("name", "traverse");
      OGRMultiLineString track;
      track.addGeometry(&line);
      feature.SetGeometry(&track);
    } else {
      feature.SetField("stations", static_cast<int>(stations.size()));
      if (format == GisFormat::Kml) feature.SetStyleString("PEN(c:#0000FF,w:3px)");
      feature.SetGeometry(&line);
    }
    file.add(layer, feature);
  };

  std::vector<std::string> stale;
  if (oneLayerAFile(format)) {
    for (const char* part : {"_stations", "_traverse"}) {
      const std::string name = stem + part + extension;
      VectorFile file(format, staging.staged(name), shown, trap);
      if (std::string(part) == "_stations") addStations(file);
      else addTraverse(file);
      file.close();
      if (format == GisFormat::Shapefile) addShapefileLeftovers(stale, stem + part);
    }
  } else {
    VectorFile file(format, staging.staged(staging.target().filename().string()), shown, trap);
    addStations(file);
    addTraverse(file);
    file.close();
  }
  return mainFiles(staging.commit(stale), extension);
}

}  // namespace parvell
