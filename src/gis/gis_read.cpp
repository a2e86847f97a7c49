// Points of GIS files through the GDAL module.

#include <iterator>

#include "gdal_loader.h"
#include "gis_export.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace parvell {

std::vector<ImportedPoint> readGdalPoints(std::string_view fileName, const PointSource& source) {
  // The file layer says what is wrong with a name as it does for every input ("File not
  // found", "File access denied") before GDAL is asked about its content.
  const files::ByteReader probe(fileName);
  const gdalw::Writers& gdal = [&]() -> const gdalw::Writers& {
    try {
      return gdalWriters(fileName);
    } catch (const RunError& e) {
      // The loader speaks of the exports it serves first; this file is being read.
      const std::string what = e.what();
      const std::string written = "Cannot write ";
      if (what.compare(0, written.size(), written) != 0) throw;
      throw RunError(e.fault(), e.ioCode(), "Cannot read " + what.substr(written.size()));
    }
  }();
  const int kind = source.gpx == GpxPointKind::Tracks   ? gdalw::GpxTrackPoints
                   : source.gpx == GpxPointKind::Routes ? gdalw::GpxRoutePoints
                                                        : gdalw::GpxWaypoints;
  const std::vector<std::string> nameFields(std::begin(kPointNameFields), std::end(kPointNameFields));
  std::vector<gdalw::PointRow> rows;
  try {
    rows = gdal.readPoints(probe.path().string(), kind, source.layer, nameFields);
  } catch (const std::exception& e) {
    throw RunError(Fault::Export, 0, "Cannot read " + std::string(fileName) + ": " + e.what());
  }
  std::vector<ImportedPoint> points;
  points.reserve(rows.size());
  for (gdalw::PointRow& r : rows) points.push_back({r.x, r.y, std::move(r.name)});
  return points;
}

}  // namespace parvell
