// Sheet outlines and GPS traverses as vector layers: the names and texts of the files here, the
// layers themselves written by the GDAL module.

#include <algorithm>
#include <cctype>

#include "gdal_loader.h"
#include "gis_export.h"
#include "gis_text.h"
#include "kml_writer.h"
#include "platform/errors.h"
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
  for (const char* ext : kShapefileLeftovers) stale.push_back(stem + ext);
}

// The widest text a Shapefile's dBASE table holds in one field, in bytes.
constexpr std::size_t kShapefileFieldBytes = 254;

// Texts cut to fit a Shapefile's fields, counted for the warning the export gives.
struct CutTexts {
  int count = 0;
  int firstLine = 0;  // the first station (line of the point set) or sheet with a cut text

  // The text cut to the field's bytes at a whole UTF-8 character, so no half letter is left.
  std::string fit(const std::string& text, int line) {
    if (text.size() <= kShapefileFieldBytes) return text;
    std::size_t end = kShapefileFieldBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    if (count++ == 0) firstLine = line;
    return text.substr(0, end);
  }

  void report(GisWarnings* warnings, std::string_view fileName, const char* what) const {
    if (count == 0 || !warnings) return;
    warnings->push_back(std::string(fileName) + ": " + std::to_string(count) + (count == 1 ? " text" : " texts") +
                        " cut to the " + std::to_string(kShapefileFieldBytes) +
                        " bytes a Shapefile field holds (the first of " + what + " " + std::to_string(firstLine) + ")");
  }
};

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

// ---- GisLayerFile ----

GisLayerFile::GisLayerFile(GisOutput output, std::string_view fileName, GisWarnings* warnings)
    : output_(output), fileName_(fileName), warnings_(warnings) {}

GisLayerFile::~GisLayerFile() = default;

void GisLayerFile::stage(const std::string& firstFile,
                         const std::function<void(const gdalw::Writers&, const StagingSink&, int)>& write) {
  const GisFormat format = gisFormatOf(output_, fileName_);
  const gdalw::Writers& gdal = gdalWriters(fileName_);
  stageFiles(firstFile, [&](const StagingSink& sink) { write(gdal, sink, vectorFormat(format)); });
}

void GisLayerFile::stageFiles(const std::string& firstFile, const std::function<void(const StagingSink&)>& write) {
  // Staged beside the first file written, which is not always the name given (a traverse's
  // Shapefile is NAME_stations.shp and NAME_traverse.shp, never NAME.shp).
  staging_ = std::make_unique<files::StagingFolder>(siblingName(fileName_, firstFile));
  const StagingSink sink(*staging_, fileName_);
  write(sink);
}

void GisLayerFile::commit() {
  if (!staging_) return;
  const GisFormat format = gisFormatOf(output_, fileName_);
  const auto [stem, extension] = stemAndExtension(files::resolve(fileName_));
  std::vector<std::string> stale;
  if (format == GisFormat::Shapefile) {
    if (output_ == GisOutput::Traverse) {
      addShapefileLeftovers(stale, stem + "_stations");
      addShapefileLeftovers(stale, stem + "_traverse");
    } else {
      addShapefileLeftovers(stale, stem);
    }
  }
  written_ = mainFiles(staging_->commit(stale), extension);
  staging_.reset();
  if (warnings_) warnings_->insert(warnings_->end(), pending_.begin(), pending_.end());
  pending_.clear();
}

// ---- GisSheetFile ----

void GisSheetFile::complete(const std::vector<SheetOutline>& sheets) {
  const GisFormat format = gisFormatOf(GisOutput::SheetOutlines, fileName());
  CutTexts cut;
  std::vector<gdalw::SheetRow> rows;
  for (const SheetOutline& s : sheets) {
    std::string code = utf8Text(s.code, isXml(format));
    if (format == GisFormat::Shapefile) code = cut.fit(code, static_cast<int>(rows.size()) + 1);
    rows.push_back({std::move(code), s.extent.west, s.extent.north, s.extent.east, s.extent.south});
  }
  const std::string name = files::resolve(fileName()).filename().string();
  if (format == GisFormat::Kml) {
    // Written without GDAL (see kml_writer.h), the same on every system.
    stageFiles(name, [&](const StagingSink& sink) {
      sink.stream(name, [&](const kml::Writer::Out& out) {
        callGdal(fileName(), [&] {
          kml::writeSheets(out, {}, rows.size(), [&](std::size_t i) {
            const gdalw::SheetRow& r = rows[i];
            return kml::Sheet{r.code, {}, r.west, r.north, r.east, r.south};
          });
        });
      });
    });
    return;
  }
  stage(name, [&](const gdalw::Writers& gdal, const StagingSink& sink, int vector) {
    callGdal(fileName(), [&] { gdal.writeSheets(sink.sink(), name, vector, rows); });
  });
  cut.report(pendingWarnings(), fileName(), "sheet");
}

// ---- GisTraverseFile ----

void GisTraverseFile::complete(const std::vector<TraverseStation>& stations) {
  const GisFormat format = gisFormatOf(GisOutput::Traverse, fileName());
  // Only the stations a line placed: a repeat of the one before (a line without a position,
  // the closing station) would be a second point on top of the first.
  std::vector<gdalw::StationRow> rows;
  CutTexts cut;
  for (const TraverseStation& s : stations) {
    if (!s.placed) continue;
    std::string ser = utf8Text(s.ser, isXml(format));
    std::string detail = utf8Text(s.detail, isXml(format));
    if (format == GisFormat::Shapefile) {
      ser = cut.fit(ser, s.seq);
      detail = cut.fit(detail, s.seq);
    }
    rows.push_back({s.seq, s.x, s.y, std::move(ser), std::move(detail)});
  }
  if (rows.empty()) throw RunError(Fault::Export, 0, kNoPointsMessage);
  // Named pairs, not a structured binding: clang before 16 cannot capture one in a lambda.
  const std::pair<std::string, std::string> names = stemAndExtension(files::resolve(fileName()));
  const std::string& stem = names.first;
  const std::string& extension = names.second;
  const std::string first = oneLayerAFile(format) ? stem + "_stations" + extension : stem + extension;
  if (format == GisFormat::Kml) {
    // Written without GDAL (see kml_writer.h), the same on every system.
    std::vector<kml::Station> kmlStations;
    kmlStations.reserve(rows.size());
    for (const gdalw::StationRow& r : rows) kmlStations.push_back({r.seq, r.x, r.y, r.ser, r.detail});
    stageFiles(first, [&](const StagingSink& sink) {
      sink.stream(first, [&](const kml::Writer::Out& out) {
        callGdal(fileName(), [&] { kml::writeTraverse(out, kmlStations); });
      });
    });
    return;
  }
  stage(first, [&](const gdalw::Writers& gdal, const StagingSink& sink, int vector) {
    auto write = [&](const std::string& name, int layers) {
      callGdal(fileName(), [&] { gdal.writeTraverse(sink.sink(), name, vector, layers, rows); });
    };
    if (oneLayerAFile(format)) {
      write(stem + "_stations" + extension, gdalw::StationsLayer);
      write(stem + "_traverse" + extension, gdalw::TraverseLayer);
    } else {
      write(stem + extension, gdalw::StationsLayer | gdalw::TraverseLayer);
    }
  });
  cut.report(pendingWarnings(), siblingName(fileName(), stem + "_stations" + extension), "line");
}

WrittenFiles writeSheetLayer(const std::vector<SheetOutline>& sheets, std::string_view fileName,
                             GisWarnings* warnings) {
  GisSheetFile file(fileName, warnings);
  file.complete(sheets);
  file.commit();
  return file.written();
}

WrittenFiles writeTraverseLayers(const std::vector<TraverseStation>& stations, std::string_view fileName,
                                 GisWarnings* warnings) {
  GisTraverseFile file(fileName, warnings);
  file.complete(stations);
  file.commit();
  return file.written();
}

}  // namespace parvell
