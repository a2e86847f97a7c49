// Georeferencing a scan, and the old series' datum, through the GDAL module.

#include "gis_georef.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "gdal_loader.h"
#include "gis_input.h"
#include "imagery/qgis_points.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace parvell {

namespace {

// What the datum shift is called in its errors: it reads and writes no file.
constexpr const char* kDatumName = "Kalianpur 1975";

}  // namespace

DatumShiftUsed shiftKalianpur(std::vector<LonLat>& points, bool toWgs84) {
  const gdalw::Writers& gdal = gdalReaders(kDatumName);
  std::vector<double> flat;
  for (const LonLat& p : points) {
    flat.push_back(p.lon);
    flat.push_back(p.lat);
  }
  gdalw::DatumShift used;
  try {
    used = gdal.shiftKalianpur(flat, toWgs84);
  } catch (const std::exception& e) {
    throw RunError(Fault::Export, 0,
                   std::string("Cannot shift ") + (toWgs84 ? "Kalianpur 1975 to WGS 84" : "WGS 84 to Kalianpur 1975") +
                       ": " + e.what());
  }
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {flat[2 * i], flat[2 * i + 1]};
  return {used.name, used.code, used.accuracy};
}

ScanFile::ScanFile(std::string_view fileName) : name_(fileName) {
  path_ = localGisInput(fileName);
  // The file layer says what is wrong with the name first ("File access denied" for one that
  // cannot be read), as for every input.
  { const files::ByteReader probe(fileName); }
  gdal_ = &gdalReaders(fileName);
  gdalw::ScanSize size{};
  try {
    scan_ = gdal_->openScan(path_, size);
  } catch (const std::exception& e) {
    throw RunError(Fault::Export, 0, "Cannot read " + name_ + ": " + e.what());
  }
  pixels_ = size.pixels;
  lines_ = size.lines;
}

ScanFile::~ScanFile() {
  if (scan_) gdal_->closeScan(scan_);
}

void ScanFile::read(int x, int y, int w, int h, unsigned char* buffer, int bufferPixels, int bufferLines) {
  try {
    gdal_->readScan(scan_, x, y, w, h, buffer, bufferPixels, bufferLines);
  } catch (const std::exception& e) {
    throw RunError(Fault::Export, 0, "Cannot read " + name_ + ": " + e.what());
  }
}

namespace {

// The warp's progress on the gauge, and its stop: the user's Cancel or an interrupt. Nothing
// thrown crosses GDAL: a failure of the gauge is kept and raised again once the warp is back.
struct WarpProgress {
  Gauge& gauge;
  const std::atomic<bool>* cancel;
  std::exception_ptr failure;
  static bool report(void* context, double done) {
    auto* self = static_cast<WarpProgress*>(context);
    try {
      self->gauge.setProgress(static_cast<int>(done * 95));
    } catch (...) {
      self->failure = std::current_exception();
      return false;
    }
    if (files::interruptSignal() != 0) return false;
    return !(self->cancel && self->cancel->load());
  }
};

}  // namespace

WrittenFiles writeGeoref(std::string_view scan, const GeorefPlan& plan, std::string_view output, Gauge& gauge,
                         const std::atomic<bool>* cancel) {
  const std::string scanPath = localGisInput(scan);
  { const files::ByteReader probe(scan); }
  checkGisTarget(GisOutput::Scene, output);
  // The scan itself as the output would put the warped copy in place of the only original, and
  // leave its .points file naming pixels of a picture that is gone.
  {
    std::error_code same;
    if (std::filesystem::equivalent(files::resolve(output), std::filesystem::path(scanPath), same)) {
      failGisWrite(output, "it is the scan itself; give another name with --to");
    }
  }
  const std::string pointsName = georefPointsFile(scan, output);
  const gdalw::Writers& gdal = gdalWriters(output);
  const std::string shown(output);
  std::string wkt;
  try {
    wkt = gdal.crsWkt(seriesDatumEpsg(plan.sheet.series));
  } catch (const std::exception& e) {
    failGisWrite(pointsName, e.what());
  }

  files::StagingFolder staging(output);
  const std::string name = staging.target().filename().string();
  // GDAL writes in a folder of its own inside the staging folder; its file is then copied through
  // the file layer (see GeoTiffSink for why).
  const std::filesystem::path work = staging.staged(".gdal");
  std::error_code ec;
  if (!std::filesystem::create_directory(work, ec)) files::failOn(io::AccessDenied, shown);
  gdalw::ScanWarp warp{scanPath, (work / name).string(), {}, plan.epsg, nullptr, nullptr};
  for (int i = 0; i < 4; ++i) {
    warp.gcps[4 * i] = plan.pixels[static_cast<std::size_t>(i)].x;
    warp.gcps[4 * i + 1] = plan.pixels[static_cast<std::size_t>(i)].y;
    warp.gcps[4 * i + 2] = plan.wgs84Corners[static_cast<std::size_t>(i)].lon;
    warp.gcps[4 * i + 3] = plan.wgs84Corners[static_cast<std::size_t>(i)].lat;
  }
  WarpProgress progress{gauge, cancel, nullptr};
  warp.context = &progress;
  warp.progress = &WarpProgress::report;
  gauge.setProgress(0);
  bool done = false;
  try {
    done = gdal.warpScan(warp);
  } catch (const std::exception& e) {
    // A scan that opened for the corners but not for the warp (changed meanwhile) is a read.
    const std::string what = e.what();
    if (what.rfind("not a scan", 0) == 0 || what.rfind("the image", 0) == 0 || what.rfind("the file holds", 0) == 0) {
      throw RunError(Fault::Export, 0, "Cannot read " + std::string(scan) + ": " + what);
    }
    callGdal(shown, [&]() -> void { throw; });
  }
  if (progress.failure) std::rethrow_exception(progress.failure);
  if (!done) {
    if (files::interruptSignal() != 0) throw RunError(Fault::Interrupted, 0, faultMessage(Fault::Interrupted));
    return {};
  }
  try {
    files::ByteReader in(files::NativePath{work / name});
    files::FileWriter out(files::NativePath{staging.staged(name)});
    std::vector<unsigned char> buffer(1 << 20);
    while (const std::size_t n = in.readSome(buffer.data(), buffer.size())) out.write(buffer.data(), n);
    out.commit();
  } catch (const RunError& e) {
    if (e.fault() == Fault::Io) files::failOnAs(e, shown);
    throw;
  }
  std::filesystem::remove_all(work, ec);
  try {
    files::FileWriter points(files::NativePath{staging.staged(fileNamePart(pointsName))});
    for (const std::string& line : qgisPointsLines(wkt, plan.pixels, plan.seriesCorners, plan.fit)) {
      points.writeLine(line);
    }
    points.commit();
  } catch (const RunError& e) {
    if (e.fault() == Fault::Io) files::failOnAs(e, pointsName);
    throw;
  }
  gauge.setProgress(100);
  std::vector<std::string> stale;
  for (const char* side : kGeoTiffLeftovers) stale.push_back(name + side);
  return staging.commit(stale);
}

}  // namespace parvell
