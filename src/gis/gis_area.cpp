// Sheets of a study area: the boundary file read through the GDAL module, the sheets as an
// index layer written through it. The question itself is the core's (sheets/sheets_in_area.h).

#include <filesystem>

#include "gdal_loader.h"
#include "gis_export.h"
#include "gis_input.h"
#include "gis_text.h"
#include "gpkg_writer.h"
#include "kml_writer.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace parvell {

namespace {

// Pairs a flat lon, lat, lon, lat list into points, so 6 values give 3. The test on i + 1 keeps
// the read inside the vector: a last value without a partner is dropped, and an empty list gives
// no points.
std::vector<LonLat> pointsOf(const std::vector<double>& xy) {
  std::vector<LonLat> points;
  points.reserve(xy.size() / 2);
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) points.push_back({xy[i], xy[i + 1]});
  return points;
}

}  // namespace

void GisSheetIndexFile::complete(const std::vector<AreaSheet>& sheets, SheetLevel level) {
  const GisFormat format = gisFormatOf(GisOutput::SheetOutlines, fileName());
  const std::string name = files::resolve(fileName()).filename().string();
  if (format == GisFormat::GeoPackage) {
    // Written without GDAL (see gpkg_writer.h).
    const std::string levelName = sheetLevelName(level);
    stageFiles(name, [&](const StagingSink& sink) {
      callGdal(fileName(), [&] {
        gpkg::writeSheetIndex(
            sheets.size(),
            [&](std::size_t i) {
              const AreaSheet& s = sheets[i];
              return gpkg::SheetFeature{s.code,         s.osm,         levelName,     s.extent.west,
                                        s.extent.north, s.extent.east, s.extent.south};
            },
            [&](const unsigned char* data, std::size_t size) {
              sink.sink().put(sink.sink().context, name, data, size);
            });
      });
    });
    return;
  }
  if (format == GisFormat::Kml) {
    // Written without GDAL (see kml_writer.h), the same on every system.
    const std::string levelName = sheetLevelName(level);
    stageFiles(name, [&](const StagingSink& sink) {
      sink.stream(name, [&](const kml::Writer::Out& out) {
        callGdal(fileName(), [&] {
          kml::writeSheets(out, {"osm", "level"}, sheets.size(), [&](std::size_t i) {
            const AreaSheet& s = sheets[i];
            // Codes and numbers are our own ASCII texts: nothing to make XML of.
            return kml::Sheet{s.code, {s.osm, levelName}, s.extent.west, s.extent.north, s.extent.east, s.extent.south};
          });
        });
      });
    });
    return;
  }
  const bool xml = format == GisFormat::Kml;
  std::vector<gdalw::SheetIndexRow> rows;
  rows.reserve(sheets.size());
  for (const AreaSheet& s : sheets) {
    // Codes and numbers are our own ASCII texts; no field of a Shapefile needs cutting.
    rows.push_back({{utf8Text(s.code, xml), s.extent.west, s.extent.north, s.extent.east, s.extent.south},
                    s.osm,
                    sheetLevelName(level)});
  }
  stage(name, [&](const gdalw::Writers& gdal, const StagingSink& sink, int vector) {
    callGdal(fileName(), [&] { gdal.writeSheetIndex(sink.sink(), name, vector, rows); });
  });
}

GisFormat checkSheetIndexTarget(std::string_view fileName) {
  const GisFormat format = gisFormatOf(GisOutput::SheetOutlines, fileName);
  checkGisTargetFiles(GisOutput::SheetOutlines, fileName);
  if (format != GisFormat::GeoPackage && format != GisFormat::Kml) loadGisWriters(fileName);
  return format;
}

WrittenFiles writeSheetIndexLayer(const std::vector<AreaSheet>& sheets, SheetLevel level, std::string_view fileName,
                                  GisWarnings* warnings) {
  // If complete() throws, file is destroyed uncommitted and an earlier output stays as it was.
  GisSheetIndexFile file(fileName, warnings);
  file.complete(sheets, level);
  file.commit();
  return file.written();
}

AreaShapes readAreaFile(std::string_view fileName) {
  const std::filesystem::path native = files::resolve(fileName);
  // Raises for a missing file, a folder, a FIFO or device, a name that is no local file.
  const std::string path = localGisInput(fileName);
  const gdalw::Writers& gdal = gdalReaders(fileName);
  gdalw::AreaData data;
  try {
    gdal.readArea(path, data);
  } catch (const std::exception& e) {
    passOnInterrupt();
    RunError unreadable(Fault::Export, 0, e.what());
    unreadable.setPlace({std::string(fileName), native.string(), 0});
    throw unreadable;
  }
  AreaShapes area;
  for (const auto& polygon : data.polygons) {
    std::vector<std::vector<LonLat>> rings;
    for (const auto& ring : polygon) rings.push_back(pointsOf(ring));
    area.polygons.push_back(std::move(rings));
  }
  for (const auto& line : data.lines) area.lines.push_back(pointsOf(line));
  area.points = pointsOf(data.points);
  return area;
}

}  // namespace parvell
