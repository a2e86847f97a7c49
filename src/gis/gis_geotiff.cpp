// An imported scene as a GeoTIFF, written by the GDAL module from the lines the import reads.

#include <filesystem>
#include <vector>

#include "gdal_loader.h"
#include "gis_export.h"
#include "gis_text.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/native_file.h"

namespace parvell {

namespace {

class GeoTiffSink final : public SceneSink {
 public:
  GeoTiffSink(std::string_view fileName, const gdalw::Writers& gdal)
      : shown_(fileName), gdal_(gdal), staging_(fileName) {}
  ~GeoTiffSink() override {
    if (tiff_) gdal_.discardGeoTiff(tiff_);
  }

  void start(std::int32_t pixels, std::int32_t lines) override {
    if (pixels <= 0 || lines <= 0) failGisWrite(shown_, "a scene without pixels makes no GeoTIFF");
    // GDAL writes the image itself, straight into its part file in the staging folder, which the
    // commit puts in place: the disk needs room for one GeoTIFF, not two. Its writes are metered
    // by the file layer, so the tests' disk that fills up meets them as it meets every output.
    const std::string path = staging_.staged(staging_.target().filename().string()).string();
    tiff_ = callGdal(shown_, [&] { return gdal_.createGeoTiff(path, pixels, lines, &files::writeAllowance); });
  }

  void writeLines(std::int64_t first, std::int64_t count, const unsigned char* data, std::int64_t lineStride,
                  std::int64_t bandStride) override {
    if (!tiff_) return;
    callGdal(shown_, [&] { gdal_.writeGeoTiffLines(tiff_, first, count, data, lineStride, bandStride); });
  }

  void complete(const RdcInfo& info, std::string_view title) override {
    if (!tiff_) failGisWrite(shown_, "no image was written");
    const double transform[6] = {info.minX, (info.maxX - info.minX) / info.columns, 0, info.maxY,
                                 0,         -(info.maxY - info.minY) / info.rows};
    void* tiff = tiff_;
    tiff_ = nullptr;  // finished or failed, the module has let go of it
    callGdal(shown_, [&] { gdal_.finishGeoTiff(tiff, transform, utf8Text(title)); });
    // A side file GDAL may have made beside the image (its .aux.xml) describes what GDAL kept of
    // the writing, not the scene: it is never put in place.
    const std::string name = staging_.target().filename().string();
    for (const char* side : kGeoTiffLeftovers) {
      const std::filesystem::path stray = staging_.staged(name + side);
      if (files::pathExists(stray)) files::unlinkQuietly(stray);
    }
  }

  // Overviews, statistics or a mask an earlier scene of this name was given describe that scene,
  // not this one: a viewer would show them over the new bands. They go in the same set.
  std::vector<files::SetEntry> entries() override {
    const std::string name = staging_.target().filename().string();
    std::vector<std::string> stale;
    for (const char* side : kGeoTiffLeftovers) stale.push_back(name + side);
    return staging_.entries(stale);
  }

 private:
  std::string shown_;
  const gdalw::Writers& gdal_;
  files::StagingFolder staging_;
  void* tiff_ = nullptr;
};

}  // namespace

std::unique_ptr<SceneSink> openGeoTiffSink(std::string_view fileName) {
  checkGisTarget(GisOutput::Scene, fileName);
  return std::make_unique<GeoTiffSink>(fileName, gdalWriters(fileName));
}

}  // namespace parvell
