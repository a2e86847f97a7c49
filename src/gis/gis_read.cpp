// Points of GIS files through the GDAL module.

#include <filesystem>
#include <iterator>
#include <string>

#include "gdal_loader.h"
#include "gis_export.h"
#include "gis_input.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/native_file.h"

namespace parvell {

std::string localGisInput(std::string_view fileName) {
  const std::filesystem::path native = files::resolve(fileName);
  std::error_code ec;
  const std::filesystem::path full = files::absolutePath(native, ec);
  auto refuse = [&](const std::string& why) {
    RunError e(Fault::Export, 0, "Cannot read " + std::string(fileName) + ": " + why);
    e.setPlace({std::string(fileName), native.string(), 0});
    throw e;
  };
  if (ec) files::failOn(io::InvalidFilename, fileName);
  // GDAL reads a path that starts so as one of its virtual file systems (a URL, an archive).
  const std::string text = full.generic_string();
  if (text.rfind("/vsi", 0) == 0) refuse("not a local file");
  switch (files::pathKindOf(full)) {
    case files::PathKind::None: files::failOn(io::FileNotFound, fileName);
    case files::PathKind::Folder: files::failOn(io::AccessDenied, fileName);
    case files::PathKind::Other: refuse("not a regular file");
    case files::PathKind::Regular: break;
  }
  return full.string();
}

void readGdalPoints(std::string_view fileName, const PointSource& source, const GisPointTaker& take) {
  // The file layer says what is wrong with a name as it does for every input ("File not
  // found", "File access denied") before GDAL is asked about its content, and only a local
  // regular file is opened at all.
  const std::string path = localGisInput(fileName);
  const files::ByteReader probe(fileName);
  const gdalw::Writers& gdal = gdalReaders(fileName);
  const int kind = source.gpx == GpxPointKind::Tracks   ? gdalw::GpxTrackPoints
                   : source.gpx == GpxPointKind::Routes ? gdalw::GpxRoutePoints
                                                        : gdalw::GpxWaypoints;
  const std::vector<std::string> nameFields(std::begin(kPointNameFields), std::end(kPointNameFields));
  const gdalw::PointSink sink{
      const_cast<GisPointTaker*>(&take), [](void* context, const gdalw::PointRow& row) {
        return (*static_cast<const GisPointTaker*>(context))({row.x, row.y, row.name}, row.line);
      }};
  try {
    gdal.readPoints(path, kind, source.layer, nameFields, sink);
  } catch (const RunError&) {
    throw;  // what the taker raised, as it raised it
  } catch (const std::exception& e) {
    passOnInterrupt();
    throw RunError(Fault::Export, 0, "Cannot read " + std::string(fileName) + ": " + e.what());
  }
}

}  // namespace parvell
