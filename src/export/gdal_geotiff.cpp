// An imported scene as a GeoTIFF, written by GDAL from the lines the import reads.

#include <algorithm>

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include "gdal_support.h"
#include "gis_export.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace parvell {

namespace {

// GDAL's block cache while a scene is written. The lines pass through it once, in order, and are
// never read back: a small cache hands the same few megabytes of memory from strip to strip,
// where GDAL's default (a share of the machine's memory) would take fresh pages for the whole
// scene; measured on a 144 MB scene, the GeoTIFF costs less than half the time this way.
constexpr GIntBig kSceneCacheBytes = 8 << 20;

struct DatasetCloser {
  void operator()(GDALDataset* ds) const { GDALClose(ds); }
};

class GeoTiffSink final : public SceneSink {
 public:
  explicit GeoTiffSink(std::string_view fileName) : shown_(fileName), staging_(fileName) {}
  ~GeoTiffSink() override {
    ds_.reset();
    if (previousCache_ > 0) GDALSetCacheMax64(previousCache_);
  }

  void start(std::int32_t pixels, std::int32_t lines) override {
    if (pixels <= 0 || lines <= 0) trap_.fail(shown_, "a scene without pixels makes no GeoTIFF");
    gdal::ensureRegistered();
    previousCache_ = GDALGetCacheMax64();
    GDALSetCacheMax64(std::min(previousCache_, kSceneCacheBytes));
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    if (!driver) trap_.fail(shown_, "GDAL has no GeoTIFF driver");
    CPLStringList options;
    // Each band a run of strips of its own: the lines of a band go out as they come, with no
    // interleaving of pixels, which is the fastest layout to write whole bands in.
    options.AddString("INTERLEAVE=BAND");
    // A scene of more than 4 GB needs BigTIFF; GDAL tells from the size.
    options.AddString("BIGTIFF=IF_NEEDED");

    const std::string path = staging_.staged(staging_.target().filename().string()).string();
    ds_.reset(driver->Create(path.c_str(), pixels, lines, 4, GDT_Byte, options.List()));
    if (!ds_) trap_.fail(shown_, "cannot create the file");
    pixels_ = pixels;
  }

  void writeLines(std::int64_t first, std::int64_t count, const unsigned char* data, std::int64_t lineStride,
                  std::int64_t bandStride) override {
    if (!ds_) return;
    // One call for the four bands, straight from the import's buffer: GDAL steps through it by
    // the strides given, so nothing is copied into a layout of ours first.
    const CPLErr e = ds_->RasterIO(GF_Write, 0, static_cast<int>(first), pixels_, static_cast<int>(count),
                                   const_cast<unsigned char*>(data), pixels_, static_cast<int>(count), GDT_Byte,
                                   4, nullptr, 1, lineStride, bandStride, nullptr);
    if (e != CE_None) trap_.fail(shown_, "cannot write the image");
  }

  void complete(const RdcInfo& info, std::string_view title) override {
    if (!ds_) trap_.fail(shown_, "no image was written");
    double transform[6] = {info.minX, (info.maxX - info.minX) / info.columns, 0,
                           info.maxY, 0, -(info.maxY - info.minY) / info.rows};
    OGRSpatialReference srs;
    srs.importFromEPSG(4326);
    if (ds_->SetGeoTransform(transform) != CE_None || ds_->SetSpatialRef(&srs) != CE_None) {
      trap_.fail(shown_, "cannot georeference the image");
    }
    ds_->SetMetadataItem("TIFFTAG_IMAGEDESCRIPTION", gdal::utf8Text(title).c_str());
    ds_.reset();
    trap_.check(shown_, "cannot write the file");
  }

  void commit() override { staging_.commit(); }

 private:
  std::string shown_;
  files::StagingFolder staging_;
  gdal::ErrorTrap trap_;
  std::unique_ptr<GDALDataset, DatasetCloser> ds_;
  int pixels_ = 0;
  GIntBig previousCache_ = 0;
};

}  // namespace

std::unique_ptr<SceneSink> openGeoTiffSink(std::string_view fileName) {
  checkGisTarget(GisOutput::Scene, fileName);
  return std::make_unique<GeoTiffSink>(fileName);
}

}  // namespace parvell
