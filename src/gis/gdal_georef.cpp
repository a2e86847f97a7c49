// The GDAL module's part of georeferencing a scan: the old series' datum shifted through PROJ,
// the scan read as grey levels for the corner finder, and the one-pass warp to a GeoTIFF.

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <gdalwarper.h>
#include <ogr_api.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <proj.h>
#include <vrtdataset.h>

#include "gdal_errors.h"
#include "gdal_setup.h"
#include "gdal_writers.h"

namespace parvell::gdalw {

namespace {

// ---- the datum ----

struct ContextCloser {
  void operator()(PJ_CONTEXT* c) const { proj_context_destroy(c); }
};
struct PjCloser {
  void operator()(PJ* p) const { proj_destroy(p); }
};
using ContextPtr = std::unique_ptr<PJ_CONTEXT, ContextCloser>;
using PjPtr = std::unique_ptr<PJ, PjCloser>;

// A PROJ context that finds the same proj.db as GDAL's own (on Windows the one beside the
// program, which the module's setup points GDAL at).
ContextPtr projContext() {
  ensureRegistered();
  ContextPtr ctx(proj_context_create());
  if (!ctx) throw std::runtime_error("PROJ cannot be started");
  char** paths = OSRGetPROJSearchPaths();
  if (paths && paths[0]) proj_context_set_search_paths(ctx.get(), CSLCount(paths), paths);
  CSLDestroy(paths);
  // No grid is ever fetched from the network.
  proj_context_set_enable_network(ctx.get(), 0);
  return ctx;
}

std::string pjText(const char* text) { return text ? text : ""; }

// The transformation an operation is, named as the EPSG registry names it: of a chain (the axis
// swaps PROJ puts around it for longitude-first order), the step that is not a mere conversion.
DatumShift describe(PJ_CONTEXT* ctx, const PJ* op) {
  const PJ* named = op;
  PjPtr step;
  if (proj_get_type(op) == PJ_TYPE_CONCATENATED_OPERATION) {
    for (int i = 0; i < proj_concatoperation_get_step_count(ctx, op); ++i) {
      PjPtr s(proj_concatoperation_get_step(ctx, op, i));
      if (s && proj_get_type(s.get()) != PJ_TYPE_CONVERSION) {
        step = std::move(s);
        named = step.get();
        break;
      }
    }
  }
  DatumShift d{pjText(proj_get_name(named)), "", proj_coordoperation_get_accuracy(ctx, op)};
  const std::string auth = pjText(proj_get_id_auth_name(named, 0));
  const std::string code = pjText(proj_get_id_code(named, 0));
  if (!auth.empty() && !code.empty()) d.code = auth + ":" + code;
  return d;
}

DatumShift shiftKalianpur(std::vector<double>& lonLat, bool toWgs84) {
  if (lonLat.size() % 2 != 0) throw std::runtime_error("a longitude without its latitude");
  ContextPtr ctx = projContext();
  PjPtr kalianpur(proj_create(ctx.get(), "EPSG:4146"));
  PjPtr wgs84(proj_create(ctx.get(), "EPSG:4326"));
  if (!kalianpur || !wgs84) throw std::runtime_error("PROJ's database has no Kalianpur 1975 or WGS 84");
  PjPtr op(proj_create_crs_to_crs_from_pj(ctx.get(), kalianpur.get(), wgs84.get(), nullptr, nullptr));
  if (!op) throw std::runtime_error("PROJ has no transformation from Kalianpur 1975 to WGS 84");
  // Longitude first, whatever the axis order the authority gives.
  PjPtr lonFirst(proj_normalize_for_visualization(ctx.get(), op.get()));
  if (!lonFirst) throw std::runtime_error("PROJ has no transformation from Kalianpur 1975 to WGS 84");
  std::vector<double> out(lonLat.size());
  DatumShift used{"", "", -1.0};
  for (std::size_t i = 0; i < lonLat.size(); i += 2) {
    PJ_COORD c = proj_coord(lonLat[i], lonLat[i + 1], 0, 0);
    proj_errno_reset(lonFirst.get());
    c = proj_trans(lonFirst.get(), toWgs84 ? PJ_FWD : PJ_INV, c);
    if (proj_errno(lonFirst.get()) != 0 || !std::isfinite(c.lp.lam) || !std::isfinite(c.lp.phi)) {
      throw std::runtime_error("PROJ cannot shift the point " + std::to_string(lonLat[i]) + " " +
                               std::to_string(lonLat[i + 1]));
    }
    // A ballpark transformation keeps the coordinates as they are: a map shifted by nothing
    // would be 200 to 300 m off without a word. Refused instead.
    PjPtr last(proj_trans_get_last_used_operation(lonFirst.get()));
    const PJ* named = last ? last.get() : lonFirst.get();
    if (proj_coordoperation_has_ballpark_transformation(ctx.get(), named)) {
      throw std::runtime_error(
          "PROJ has only a ballpark transformation (no shift at all) from Kalianpur 1975 to "
          "WGS 84 at " +
          std::to_string(lonLat[i]) + " " + std::to_string(lonLat[i + 1]));
    }
    if (used.name.empty()) used = describe(ctx.get(), named);
    out[i] = c.lp.lam;
    out[i + 1] = c.lp.phi;
  }
  lonLat = std::move(out);
  return used;
}

// ---- the scan ----

// The drivers a scan is read by: the formats scanners and cameras write. Never VRT or another
// format that names further files or servers inside it.
const char* const kScanDrivers[] = {"GTiff", "JPEG", "PNG", nullptr};
// A scan of an A0 sheet at 600 dpi is about 20,000 x 28,000 pixels; anything much larger is not a
// scan, and its size alone would hold a run for minutes.
constexpr int kMaxScanSide = 100'000;
constexpr std::int64_t kMaxScanPixels = std::int64_t{2} << 30;

// The bands that make the picture: the colour bands of an RGB(A) scan, else the first band
// (a grey scan, or one with a palette, whose entries then give the grey levels).
struct ScanBands {
  std::vector<int> bands;
  bool palette = false;
};

ScanBands pictureBands(GDALDataset& ds) {
  ScanBands b;
  const int n = ds.GetRasterCount();
  if (n >= 3 && ds.GetRasterBand(1)->GetColorInterpretation() == GCI_RedBand) {
    b.bands = {1, 2, 3};
  } else {
    b.bands = {1};
    b.palette = ds.GetRasterBand(1)->GetColorTable() != nullptr;
  }
  return b;
}

DatasetPtr openScanDataset(const std::string& path, ErrorTrap& trap) {
  ensureRegistered();
  DatasetPtr ds(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, kScanDrivers,
                                  nullptr, nullptr));
  if (!ds) trap.fail("not a scan GDAL can read (TIFF, JPEG or PNG)");
  const int pixels = ds->GetRasterXSize(), lines = ds->GetRasterYSize();
  if (ds->GetRasterCount() < 1 || pixels < 1 || lines < 1) trap.fail("the file holds no image");
  if (pixels > kMaxScanSide || lines > kMaxScanSide || std::int64_t{pixels} * lines > kMaxScanPixels) {
    throw std::runtime_error("the image is larger than a scan (" + std::to_string(pixels) + " x " +
                             std::to_string(lines) + " pixels)");
  }
  return ds;
}

struct Scan {
  DatasetPtr ds;
  ScanBands bands;
  std::vector<unsigned char> grey;  // the palette's grey levels, when it has one
};

void* openScan(const std::string& path, ScanSize& size) {
  ErrorTrap trap;
  auto scan = std::make_unique<Scan>();
  scan->ds = openScanDataset(path, trap);
  scan->bands = pictureBands(*scan->ds);
  if (scan->bands.palette) {
    const GDALColorTable* table = scan->ds->GetRasterBand(1)->GetColorTable();
    scan->grey.assign(256, 255);
    for (int i = 0; i < std::min(256, table->GetColorEntryCount()); ++i) {
      const GDALColorEntry* e = table->GetColorEntry(i);
      scan->grey[static_cast<std::size_t>(i)] = static_cast<unsigned char>((e->c1 + e->c2 + e->c3) / 3);
    }
  }
  size = {scan->ds->GetRasterXSize(), scan->ds->GetRasterYSize()};
  return scan.release();
}

void readScan(void* handle, int x, int y, int w, int h, unsigned char* buffer, int bufferPixels, int bufferLines) {
  auto* scan = static_cast<Scan*>(handle);
  ErrorTrap trap;
  const int pixels = scan->ds->GetRasterXSize(), lines = scan->ds->GetRasterYSize();
  if (w < 1 || h < 1 || x < 0 || y < 0 || x > pixels - w || y > lines - h || bufferPixels < 1 || bufferLines < 1) {
    throw std::runtime_error("a window outside the scan");
  }
  const std::size_t count = static_cast<std::size_t>(bufferPixels) * static_cast<std::size_t>(bufferLines);
  const int n = static_cast<int>(scan->bands.bands.size());
  std::vector<unsigned char> bands(count * static_cast<std::size_t>(n));
  GDALRasterIOExtraArg extra;
  INIT_RASTERIO_EXTRA_ARG(extra);
  // Averaged, not sampled: a frame line one pixel wide would fall between the samples of a
  // reduced picture, and the corner finder would see no frame.
  extra.eResampleAlg = scan->bands.palette ? GRIORA_NearestNeighbour : GRIORA_Average;
  std::vector<int> list = scan->bands.bands;
  if (scan->ds->RasterIO(GF_Read, x, y, w, h, bands.data(), bufferPixels, bufferLines, GDT_Byte, n, list.data(), 0, 0,
                         0, &extra) != CE_None) {
    trap.fail("cannot read the image");
  }
  if (scan->bands.palette) {
    for (std::size_t i = 0; i < count; ++i) buffer[i] = scan->grey[bands[i]];
  } else if (n == 1) {
    std::copy(bands.begin(), bands.end(), buffer);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      buffer[i] = static_cast<unsigned char>((bands[i] + bands[count + i] + bands[2 * count + i] + 1) / 3);
    }
  }
}

void closeScan(void* scan) { delete static_cast<Scan*>(scan); }

// ---- the warp ----

struct Progress {
  const ScanWarp* warp;
  double from, span;
  bool stopped = false;
};

int CPL_STDCALL reportProgress(double done, const char*, void* arg) {
  auto* p = static_cast<Progress*>(arg);
  if (!p->warp->progress) return TRUE;
  if (!p->warp->progress(p->warp->context, p->from + p->span * std::clamp(done, 0.0, 1.0))) {
    p->stopped = true;
    return FALSE;
  }
  return TRUE;
}

// Each edge of the neatline in steps, so that the box of the output holds the edges' bends in
// a projected system too.
constexpr int kEdgeSteps = 32;

// The warp's threads: the kernel's arithmetic on a few cores (the reading and writing stay on
// one thread), as many as the machine has up to four, or as GDAL's own GDAL_NUM_THREADS says
// (1: none besides this one).
int warpThreads() {
  int threads = std::min(CPLGetNumCPUs(), 4);
  if (const char* asked = CPLGetConfigOption("GDAL_NUM_THREADS", nullptr)) {
    if (!EQUAL(asked, "ALL_CPUS")) threads = std::min(threads, std::atoi(asked));
  }
  return std::max(threads, 1);
}

// A GDAL transformer that owns what it is made of, destroyed with it.
struct TransformerCloser {
  void operator()(void* t) const {
    if (t) GDALDestroyTransformer(t);
  }
};
using TransformerPtr = std::unique_ptr<void, TransformerCloser>;

bool warpScan(const ScanWarp& warp) {
  ErrorTrap trap;
  DatasetPtr src = openScanDataset(warp.scanPath, trap);
  const ScanBands bands = pictureBands(*src);
  const int bandCount = static_cast<int>(bands.bands.size());
  const GDALDataType type = src->GetRasterBand(1)->GetRasterDataType();
  const int srcPixels = src->GetRasterXSize(), srcLines = src->GetRasterYSize();

  OGRSpatialReference wgs84, out;
  wgs84.importFromEPSG(4326);
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  if (out.importFromEPSG(warp.epsg) != OGRERR_NONE) trap.fail("no coordinate system EPSG:" + std::to_string(warp.epsg));
  out.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);

  // The scan with its four control points: a virtual dataset in memory over the bands already
  // open (never a file, nor a name GDAL would open again), so that GDAL's own transformer, the one
  // gdalwarp uses, fits the first-order polynomial through them and can be shared by the threads.
  std::unique_ptr<VRTDataset> vrt(static_cast<VRTDataset*>(GDALDataset::FromHandle(VRTCreate(srcPixels, srcLines))));
  if (!vrt) trap.fail("cannot read the image");
  for (int b = 0; b < bandCount; ++b) {
    vrt->AddBand(type, nullptr);
    auto* band = static_cast<VRTSourcedRasterBand*>(vrt->GetRasterBand(b + 1));
    GDALRasterBand* from = src->GetRasterBand(bands.bands[static_cast<std::size_t>(b)]);
    if (band->AddSimpleSource(from) != CE_None) trap.fail("cannot read the image");
    if (bands.palette) band->SetColorTable(from->GetColorTable());
  }
  GDAL_GCP gcps[4];
  GDALInitGCPs(4, gcps);
  for (int i = 0; i < 4; ++i) {
    gcps[i].dfGCPPixel = warp.gcps[4 * i];
    gcps[i].dfGCPLine = warp.gcps[4 * i + 1];
    gcps[i].dfGCPX = warp.gcps[4 * i + 2];
    gcps[i].dfGCPY = warp.gcps[4 * i + 3];
  }
  const CPLErr set = vrt->SetGCPs(4, gcps, &wgs84);
  GDALDeinitGCPs(4, gcps);
  if (set != CE_None) trap.fail("cannot set the control points");

  CPLStringList transformOptions;
  transformOptions.SetNameValue("MAX_GCP_ORDER", "1");
  char* wkt = nullptr;
  out.exportToWkt(&wkt);
  transformOptions.SetNameValue("DST_SRS", wkt);
  CPLFree(wkt);
  TransformerPtr exact(
      GDALCreateGenImgProjTransformer2(GDALDataset::ToHandle(vrt.get()), nullptr, transformOptions.List()));
  if (!exact) trap.fail("the four corners do not make a fit (do three of them lie on a line?)");

  // The output: the box of the neatline in the output's system, at about the scan's own
  // resolution (the neatline's length in pixels along each axis).
  std::vector<double> ex, ey, ez;
  for (int e = 0; e < 4; ++e) {
    const double* a = warp.gcps + 4 * e;
    const double* b = warp.gcps + 4 * ((e + 1) % 4);
    for (int s = 0; s < kEdgeSteps; ++s) {
      const double f = static_cast<double>(s) / kEdgeSteps;
      ex.push_back(a[2] + (b[2] - a[2]) * f);
      ey.push_back(a[3] + (b[3] - a[3]) * f);
      ez.push_back(0);
    }
  }
  std::vector<int> fine(ex.size(), TRUE);
  if (warp.epsg != 4326) {
    std::unique_ptr<OGRCoordinateTransformation> project(OGRCreateCoordinateTransformation(&wgs84, &out));
    if (!project || !project->Transform(static_cast<int>(ex.size()), ex.data(), ey.data(), ez.data(), fine.data())) {
      trap.fail("the sheet cannot be projected to EPSG:" + std::to_string(warp.epsg));
    }
  }
  if (std::find(fine.begin(), fine.end(), FALSE) != fine.end()) trap.fail("the sheet cannot be projected");
  const auto [minX, maxX] = std::minmax_element(ex.begin(), ex.end());
  const auto [minY, maxY] = std::minmax_element(ey.begin(), ey.end());
  auto length = [&](int a, int b) {
    return std::hypot(warp.gcps[4 * a] - warp.gcps[4 * b], warp.gcps[4 * a + 1] - warp.gcps[4 * b + 1]);
  };
  const double across = std::max(1.0, (length(0, 1) + length(3, 2)) / 2);
  const double down = std::max(1.0, (length(0, 3) + length(1, 2)) / 2);
  const double size = std::min((*maxX - *minX) / across, (*maxY - *minY) / down);
  if (!(size > 0)) trap.fail("the corners give a sheet without size");
  const double pixels = std::ceil((*maxX - *minX) / size), lines = std::ceil((*maxY - *minY) / size);
  if (pixels > kMaxScanSide || lines > kMaxScanSide) trap.fail("the output would be larger than any scan");
  double geo[6] = {*minX, size, 0, *maxY, 0, -size};
  GDALSetGenImgProjTransformerDstGeoTransform(exact.get(), geo);

  GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
  if (!gtiff) trap.fail("GDAL has no GeoTIFF driver");
  CPLStringList options;
  options.AddString("TILED=YES");
  options.AddString("BIGTIFF=IF_NEEDED");
  options.AddString("ALPHA=YES");
  if (bandCount == 3) options.AddString("PHOTOMETRIC=RGB");
  DatasetPtr dst(gtiff->Create(warp.outPath.c_str(), static_cast<int>(pixels), static_cast<int>(lines), bandCount + 1,
                               type, options.List()));
  if (!dst) trap.fail("cannot create the file");
  dst->SetGeoTransform(geo);
  dst->SetSpatialRef(&out);
  dst->GetRasterBand(bandCount + 1)->SetColorInterpretation(GCI_AlphaBand);
  if (bands.palette) dst->GetRasterBand(1)->SetColorTable(src->GetRasterBand(1)->GetColorTable());

  // Transparent outside the neatline: the polygon through the corners, in scan pixels, is the
  // warp's cutline, so nothing outside it is drawn and the alpha band is 0 there.
  OGRLinearRing ring;
  for (int i = 0; i < 4; ++i) ring.addPoint(warp.gcps[4 * i], warp.gcps[4 * i + 1]);
  ring.closeRings();
  auto* cutline = new OGRPolygon;
  cutline->addRing(&ring);

  GDALWarpOptions* wo = GDALCreateWarpOptions();
  wo->hSrcDS = GDALDataset::ToHandle(vrt.get());
  wo->hDstDS = GDALDataset::ToHandle(dst.get());
  wo->nBandCount = bandCount;
  wo->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int) * bandCount));
  wo->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int) * bandCount));
  for (int b = 0; b < bandCount; ++b) {
    wo->panSrcBands[b] = b + 1;
    wo->panDstBands[b] = b + 1;
  }
  wo->nDstAlphaBand = bandCount + 1;
  wo->eResampleAlg = bands.palette ? GRA_NearestNeighbour : GRA_Bilinear;
  wo->eWorkingDataType = type;
  wo->dfWarpMemoryLimit = 256.0 * 1024 * 1024;
  wo->hCutline = cutline;
  wo->papszWarpOptions = CSLSetNameValue(wo->papszWarpOptions, "INIT_DEST", "0");
  wo->papszWarpOptions = CSLSetNameValue(wo->papszWarpOptions, "SKIP_NOSOURCE", "NO");
  wo->papszWarpOptions = CSLSetNameValue(wo->papszWarpOptions, "NUM_THREADS", std::to_string(warpThreads()).c_str());
  // The exact transform at every eighth of a pixel's error, as gdalwarp does by default.
  void* approx = GDALCreateApproxTransformer(GDALGenImgProjTransform, exact.release(), 0.125);
  GDALApproxTransformerOwnsSubtransformer(approx, TRUE);
  TransformerPtr transformer(approx);
  wo->pTransformerArg = transformer.get();
  wo->pfnTransformer = GDALApproxTransform;
  Progress progress{&warp, 0.0, 0.85};
  wo->pfnProgress = reportProgress;
  wo->pProgressArg = &progress;

  CPLErr result;
  {
    GDALWarpOperation operation;
    result = operation.Initialize(wo);
    if (result == CE_None)
      result = operation.ChunkAndWarpImage(0, 0, static_cast<int>(pixels), static_cast<int>(lines));
  }
  wo->pTransformerArg = nullptr;
  GDALDestroyWarpOptions(wo);  // the cutline with it
  if (progress.stopped) return false;
  if (result != CE_None) trap.fail("cannot warp the scan");

  // Overviews halving down to a few hundred pixels, inside the file, so that QGIS draws the whole
  // sheet at once. On this thread: GDAL computes them on threads only through its global pool,
  // which outlives the run, and a process forked after it (the tests' dying runs) would wait for
  // threads it does not have.
  std::vector<int> levels;
  for (int f = 2; pixels / f >= 256 || lines / f >= 256; f *= 2) levels.push_back(f);
  if (!levels.empty()) {
    Progress overviews{&warp, 0.85, 0.15};
    const CPLErr built = dst->BuildOverviews(bands.palette ? "NEAREST" : "AVERAGE", static_cast<int>(levels.size()),
                                             levels.data(), 0, nullptr, reportProgress, &overviews);
    if (built != CE_None) {
      if (overviews.stopped) return false;
      trap.fail("cannot write the overviews");
    }
  }
  dst.reset();
  trap.check("cannot write the file");
  if (warp.progress) warp.progress(warp.context, 1.0);
  return true;
}

}  // namespace

// What the module's entry table (gdal_module.cpp) holds of this file.
DatumShift shiftKalianpurDatum(std::vector<double>& lonLat, bool toWgs84) { return shiftKalianpur(lonLat, toWgs84); }
void* openScanFile(const std::string& path, ScanSize& size) { return openScan(path, size); }
void readScanWindow(void* scan, int x, int y, int w, int h, unsigned char* buffer, int bufferPixels, int bufferLines) {
  readScan(scan, x, y, w, h, buffer, bufferPixels, bufferLines);
}
void closeScanFile(void* scan) { closeScan(scan); }
bool warpScanFile(const ScanWarp& warp) { return warpScan(warp); }

std::string crsWktOf(int epsg) {
  ensureRegistered();
  OGRSpatialReference srs;
  if (srs.importFromEPSG(epsg) != OGRERR_NONE)
    throw std::runtime_error("no coordinate system EPSG:" + std::to_string(epsg));
  const char* const options[] = {"FORMAT=WKT2_2018", "MULTILINE=NO", nullptr};
  char* wkt = nullptr;
  if (srs.exportToWkt(&wkt, options) != OGRERR_NONE || !wkt) {
    CPLFree(wkt);
    throw std::runtime_error("cannot write EPSG:" + std::to_string(epsg) + " as WKT");
  }
  std::string text(wkt);
  CPLFree(wkt);
  return text;
}

}  // namespace parvell::gdalw
