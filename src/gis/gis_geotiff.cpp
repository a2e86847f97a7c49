// An imported scene as a GeoTIFF, written by the GDAL module from the lines the import reads.

#include <filesystem>
#include <system_error>
#include <vector>

#include "gdal_loader.h"
#include "gis_export.h"
#include "gis_text.h"
#include "platform/errors.h"
#include "platform/files.h"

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
    // GDAL writes in a folder of its own inside the staging folder: whatever it makes there
    // (the image, any side file) is never put in place as it stands.
    std::error_code ec;
    if (!std::filesystem::create_directory(work_, ec)) files::failOn(io::AccessDenied, shown_);
    const std::string path = (work_ / staging_.target().filename()).string();
    tiff_ = callGdal(shown_, [&] { return gdal_.createGeoTiff(path, pixels, lines); });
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
    copyThroughFileLayer();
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
  // The image GDAL wrote, copied beside the target through the file layer: a full disk is "Disk
  // full" naming the file, as for every other output, and the tests' disk that fills up reaches
  // the GeoTIFF too. (Written in memory instead, a scene would take its whole size in fresh
  // memory, which costs several times the import itself.)
  void copyThroughFileLayer() {
    const std::string name = staging_.target().filename().string();
    try {
      files::ByteReader in(files::NativePath{work_ / name});
      files::FileWriter out(files::NativePath{staging_.staged(name)});
      std::vector<unsigned char> buffer(1 << 20);
      while (const std::size_t n = in.readSome(buffer.data(), buffer.size())) out.write(buffer.data(), n);
      out.commit();
    } catch (const RunError& e) {
      if (e.fault() == Fault::Io) files::failOnAs(e, shown_);
      throw;
    }
    std::error_code ec;
    std::filesystem::remove_all(work_, ec);
  }

  std::string shown_;
  const gdalw::Writers& gdal_;
  files::StagingFolder staging_;
  std::filesystem::path work_ = staging_.staged(".gdal");
  void* tiff_ = nullptr;
};

}  // namespace

std::unique_ptr<SceneSink> openGeoTiffSink(std::string_view fileName) {
  checkGisTarget(GisOutput::Scene, fileName);
  return std::make_unique<GeoTiffSink>(fileName, gdalWriters(fileName));
}

}  // namespace parvell
