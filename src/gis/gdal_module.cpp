// The GDAL module: sheet outlines and traverses as vector layers through OGR, scenes as GeoTIFF.
// See gdal_writers.h for why it stands apart.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <cpl_vsi_virtual.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>
#include <sqlite3.h>

#include "gdal_errors.h"
#include "gdal_setup.h"
#include "gdal_writers.h"

namespace parvell::gdalw {

#ifdef _WIN32
namespace {

// On Windows GDAL's and PROJ's data (the drivers' support files, proj.db) travel with the program,
// under share\ in the program's folder, where the module lies too, wherever it was installed: they
// are pointed at before GDAL looks for them, so neither a missing default nor another
// installation's files are used.
void useDataBesideProgram() {
  char exe[4096];
  if (!CPLGetExecPath(exe, sizeof exe)) return;
  const std::string folder = CPLGetPath(exe);
  const std::string gdalData = folder + "\\share\\gdal";
  const std::string projData = folder + "\\share\\proj";
  VSIStatBufL st;
  if (VSIStatL(gdalData.c_str(), &st) == 0) CPLSetConfigOption("GDAL_DATA", gdalData.c_str());
  if (VSIStatL(projData.c_str(), &st) == 0) {
    const char* const paths[] = {projData.c_str(), nullptr};
    OSRSetPROJSearchPaths(paths);
  }
}

}  // namespace
#endif

namespace {

// The widest text a Shapefile's dBASE table holds in one field.
constexpr int kShapefileMaxWidth = 254;
// GeoJSON's coordinates: nine decimals of a degree are a tenth of a millimetre on the ground,
// finer than any position the tools compute from their inputs.
constexpr const char* kGeoJsonPrecision = "COORDINATE_PRECISION=9";
// GDAL's block cache while a scene is written. The lines pass through it once, in order, and are
// never read back: a small cache hands the same few megabytes of memory from strip to strip,
// where GDAL's default (a share of the machine's memory) would take fresh pages for the whole
// scene; measured on a 144 MB scene, the GeoTIFF costs less than half the time this way.
constexpr GIntBig kSceneCacheBytes = 8 << 20;

// A folder of GDAL's memory file system holding one writer's files, emptied and gone with the
// object. GDAL writes there, so a full disk meets the bytes only when the program writes them
// through its own file layer (see FileSink).
class MemoryFolder {
 public:
  MemoryFolder() : path_("/vsimem/parvell-" + std::to_string(counter_++)) { VSIMkdir(path_.c_str(), 0700); }
  ~MemoryFolder() { VSIRmdirRecursive(path_.c_str()); }
  MemoryFolder(const MemoryFolder&) = delete;
  MemoryFolder& operator=(const MemoryFolder&) = delete;

  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Hands every file of the folder to sink, in name order.
  void deliver(const FileSink& sink) const {
    std::vector<std::string> names;
    char** list = VSIReadDir(path_.c_str());
    for (char** n = list; n && *n; ++n) {
      if (std::string(*n) != "." && std::string(*n) != "..") names.emplace_back(*n);
    }
    CSLDestroy(list);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      vsi_l_offset size = 0;
      const GByte* data = VSIGetMemFileBuffer(file(name).c_str(), &size, FALSE);
      if (!data && size != 0) continue;  // a folder, which no writer of ours makes
      static const unsigned char kNothing = 0;
      sink.put(sink.context, name, data ? data : &kNothing, static_cast<std::size_t>(size));
    }
  }

 private:
  static inline std::atomic<unsigned long> counter_{0};
  std::string path_;
};

// libkml wraps a text holding markup characters in a CDATA section without looking for "]]>"
// inside it, which ends the section early and leaves a file no XML reader opens. The texts
// reach libkml with "]]>" (and the marker itself) spelled with a private-use character, which
// XML holds anywhere and libkml leaves alone; the file it wrote then gets each back as the
// place asks: "]]]]><![CDATA[>" inside a CDATA section, "]]&gt;" outside.
constexpr const char* kMarker = "\xEE\x80\x80";  // U+E000
constexpr std::size_t kMarkerBytes = 3;

std::string hideCdataEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 3, "]]>") == 0) {
      out.append(kMarker).push_back('a');
      i += 3;
    } else if (text.compare(i, kMarkerBytes, kMarker) == 0) {
      out.append(kMarker).push_back('b');
      i += kMarkerBytes;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string restoreCdataEnds(const std::string& xml) {
  std::string out;
  out.reserve(xml.size());
  bool inCdata = false;
  for (std::size_t i = 0; i < xml.size();) {
    if (!inCdata && xml.compare(i, 9, "<![CDATA[") == 0) {
      inCdata = true;
      out.append("<![CDATA[");
      i += 9;
    } else if (inCdata && xml.compare(i, 3, "]]>") == 0) {
      inCdata = false;
      out.append("]]>");
      i += 3;
    } else if (xml.compare(i, kMarkerBytes, kMarker) == 0 && i + kMarkerBytes < xml.size()) {
      const char what = xml[i + kMarkerBytes];
      if (what == 'a') out.append(inCdata ? "]]]]><![CDATA[>" : "]]&gt;");
      else out.append(kMarker);
      i += kMarkerBytes + 1;
    } else {
      out.push_back(xml[i++]);
    }
  }
  return out;
}

// Rewrites a file of the memory file system with the CDATA ends restored.
void restoreCdataEndsIn(const std::string& path) {
  vsi_l_offset size = 0;
  const GByte* data = VSIGetMemFileBuffer(path.c_str(), &size, FALSE);
  if (!data) return;
  const std::string fixed = restoreCdataEnds(std::string(reinterpret_cast<const char*>(data), size));
  VSILFILE* f = VSIFOpenL(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write the file");
  const bool ok = VSIFWriteL(fixed.data(), 1, fixed.size(), f) == fixed.size();
  if (VSIFCloseL(f) != 0 || !ok) throw std::runtime_error("cannot write the file");
}

GDALDriver* driverFor(int format) {
  ensureRegistered();
  auto* drivers = GetGDALDriverManager();
  switch (format) {
    case GeoPackage: return drivers->GetDriverByName("GPKG");
    case GeoJson: return drivers->GetDriverByName("GeoJSON");
    // LIBKML keeps every attribute in the placemark's data; the plain KML writer is the
    // fallback where GDAL was built without it.
    case Kml: {
      GDALDriver* libkml = drivers->GetDriverByName("LIBKML");
      return libkml ? libkml : drivers->GetDriverByName("KML");
    }
    case Shapefile: return drivers->GetDriverByName("ESRI Shapefile");
    case Gpx: return drivers->GetDriverByName("GPX");
  }
  return nullptr;
}

struct FieldSpec {
  const char* name;
  OGRFieldType type;
  int width = 0;  // 0: the format's own choice
};

// One vector file of an export.
class VectorFile {
 public:
  VectorFile(int format, const std::string& name) : format_(format), path_(folder_.file(name)) {
    GDALDriver* driver = driverFor(format);
    if (!driver) trap_.fail("GDAL has no driver for this format");
    libkml_ = std::string(driver->GetDescription()) == "LIBKML";
    ds_.reset(driver->Create(path_.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!ds_) trap_.fail("cannot create the file");
    srs_.importFromEPSG(4326);
    srs_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    transaction_ = format == GeoPackage && ds_->StartTransaction() == OGRERR_NONE;
  }

  bool libkml() const { return libkml_; }
  int format() const { return format_; }

  // Sets a text field, in the spelling the writer needs (see hideCdataEnds).
  void setText(OGRFeature& feature, const char* field, const std::string& text) const {
    feature.SetField(field, libkml_ ? hideCdataEnds(text).c_str() : text.c_str());
  }

  OGRLayer* layer(const char* name, OGRwkbGeometryType type, const std::vector<FieldSpec>& fields) {
    CPLStringList options;
    if (format_ == GeoJson) {
      options.AddString("RFC7946=YES");
      options.AddString(kGeoJsonPrecision);
    }
    if (format_ == Shapefile) options.AddString("ENCODING=UTF-8");
    OGRLayer* l = ds_->CreateLayer(name, &srs_, type, options.List());
    if (!l) trap_.fail(std::string("cannot make the layer ") + name);
    for (const FieldSpec& f : fields) {
      OGRFieldDefn defn(f.name, f.type);
      if (f.width > 0) defn.SetWidth(f.width);
      if (l->CreateField(&defn) != OGRERR_NONE) trap_.fail(std::string("cannot make the field ") + f.name);
    }
    return l;
  }

  void add(OGRLayer* layer, OGRFeature& feature) {
    if (layer->CreateFeature(&feature) != OGRERR_NONE) trap_.fail("cannot write a feature");
  }

  // Completes the file (GDAL reports a failed write here at the latest) and hands it to sink.
  void close(const FileSink& sink) {
    if (transaction_ && ds_->CommitTransaction() != OGRERR_NONE) trap_.fail("cannot write the file");
    ds_.reset();
    trap_.check("cannot write the file");
    if (libkml_) restoreCdataEndsIn(path_);
    folder_.deliver(sink);
  }

 private:
  ErrorTrap trap_;       // first in, last out: it sees the dataset close
  MemoryFolder folder_;  // outlives the dataset, which writes into it as it closes
  int format_;
  std::string path_;
  DatasetPtr ds_;
  OGRSpatialReference srs_;
  bool libkml_ = false;
  bool transaction_ = false;
};

// A string field as wide as its longest value, for formats of fixed widths (Shapefile); others
// take any length.
FieldSpec textField(const char* name, int format, std::size_t longest) {
  if (format != Shapefile) return {name, OFTString};
  return {name, OFTString, static_cast<int>(std::clamp<std::size_t>(longest, 1, kShapefileMaxWidth))};
}

std::size_t longest(const std::vector<StationRow>& stations, std::string StationRow::*field) {
  std::size_t n = 0;
  for (const auto& s : stations) n = std::max(n, (s.*field).size());
  return n;
}

// One polygon per sheet (its box, corners W N, E N, E S, W S) in a layer "sheets" with the field
// "code" and the extra fields, which fill sets for the sheet of that index.
void writeSheetBoxes(const FileSink& sink, const std::string& name, int format, std::size_t count,
                     const std::function<const SheetRow&(std::size_t)>& sheet, std::vector<FieldSpec> extra,
                     const std::function<void(VectorFile&, OGRFeature&, std::size_t)>& fill) {
  VectorFile file(format, name);
  std::size_t widest = 0;
  for (std::size_t i = 0; i < count; ++i) widest = std::max(widest, sheet(i).code.size());
  std::vector<FieldSpec> fields;
  // LIBKML names a placemark by its "name" field: the code, as the sheet is labelled on a map.
  if (file.libkml()) fields.push_back({"name", OFTString});
  fields.push_back(textField("code", format, widest));
  fields.insert(fields.end(), extra.begin(), extra.end());
  OGRLayer* layer = file.layer("sheets", wkbPolygon, fields);
  for (std::size_t i = 0; i < count; ++i) {
    const SheetRow& s = sheet(i);
    OGRFeature feature(layer->GetLayerDefn());
    if (file.libkml()) file.setText(feature, "name", s.code);
    file.setText(feature, "code", s.code);
    fill(file, feature, i);
    OGRLinearRing ring;
    ring.addPoint(s.west, s.north);
    ring.addPoint(s.east, s.north);
    ring.addPoint(s.east, s.south);
    ring.addPoint(s.west, s.south);
    ring.closeRings();
    OGRPolygon box;
    box.addRing(&ring);
    feature.SetGeometry(&box);
    // The outline in green over a faint green fill, so the map beneath shows through.
    if (format == Kml) feature.SetStyleString("PEN(c:#00A000,w:2px);BRUSH(fc:#00FF0033)");
    file.add(layer, feature);
  }
  file.close(sink);
}

void writeSheets(const FileSink& sink, const std::string& name, int format, const std::vector<SheetRow>& rows) {
  writeSheetBoxes(
      sink, name, format, rows.size(), [&](std::size_t i) -> const SheetRow& { return rows[i]; }, {},
      [](VectorFile&, OGRFeature&, std::size_t) {});
}

void writeSheetIndex(const FileSink& sink, const std::string& name, int format,
                     const std::vector<SheetIndexRow>& rows) {
  std::size_t osmWidest = 0, levelWidest = 0;
  for (const auto& r : rows) {
    osmWidest = std::max(osmWidest, r.osm.size());
    levelWidest = std::max(levelWidest, r.level.size());
  }
  writeSheetBoxes(
      sink, name, format, rows.size(), [&](std::size_t i) -> const SheetRow& { return rows[i].sheet; },
      {textField("osm", format, osmWidest), textField("level", format, levelWidest)},
      [&](VectorFile& file, OGRFeature& feature, std::size_t i) {
        file.setText(feature, "osm", rows[i].osm);
        file.setText(feature, "level", rows[i].level);
      });
}

void addStations(VectorFile& file, const std::vector<StationRow>& stations) {
  if (file.format() == Gpx) {
    // GPX has its own schema. A receiver lists and shows a waypoint by its name: that is the
    // point's own name (its Ser where it has none), and the Ser goes in the comment, so an import
    // of the file brings the names back.
    OGRLayer* layer = file.layer("waypoints", wkbPoint, {});
    for (const StationRow& s : stations) {
      OGRFeature feature(layer->GetLayerDefn());
      file.setText(feature, "name", s.detail.empty() ? s.ser : s.detail);
      file.setText(feature, "cmt", s.ser);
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
  fields.push_back(textField("ser", file.format(), longest(stations, &StationRow::ser)));
  fields.push_back(textField("detail", file.format(), longest(stations, &StationRow::detail)));
  OGRLayer* layer = file.layer("stations", wkbPoint, fields);
  for (const StationRow& s : stations) {
    OGRFeature feature(layer->GetLayerDefn());
    if (file.libkml()) {
      file.setText(feature, "name", s.ser);
      file.setText(feature, "description", s.detail);
    }
    feature.SetField("seq", s.seq);
    file.setText(feature, "ser", s.ser);
    file.setText(feature, "detail", s.detail);
    OGRPoint point(s.x, s.y);
    feature.SetGeometry(&point);
    file.add(layer, feature);
  }
}

void addTraverse(VectorFile& file, const std::vector<StationRow>& stations) {
  OGRLineString line;
  for (const StationRow& s : stations) line.addPoint(s.x, s.y);
  const bool gpx = file.format() == Gpx;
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
    if (file.format() == Kml) feature.SetStyleString("PEN(c:#0000FF,w:3px)");
    feature.SetGeometry(&line);
  }
  file.add(layer, feature);
}

void writeTraverse(const FileSink& sink, const std::string& name, int format, int layers,
                   const std::vector<StationRow>& stations) {
  VectorFile file(format, name);
  if (layers & StationsLayer) addStations(file, stations);
  if (layers & TraverseLayer) addTraverse(file, stations);
  file.close(sink);
}

// GDAL's block cache held small for as long as it lives.
class SmallCache {
 public:
  SmallCache() : previous_(GDALGetCacheMax64()) { GDALSetCacheMax64(std::min(previous_, kSceneCacheBytes)); }
  ~SmallCache() { GDALSetCacheMax64(previous_); }
  SmallCache(const SmallCache&) = delete;
  SmallCache& operator=(const SmallCache&) = delete;

 private:
  GIntBig previous_;
};

// ---- Files GDAL reads and writes itself, watched by the program ----
//
// GDAL opens an input, and writes a GeoTIFF straight into its part file (a scene's size once, not
// a copy too), at kWatchedPrefix + the native path. The file system behind the prefix is GDAL's
// own for the native path, with two checks: a read after the run was interrupted reads nothing
// (EINTR), so GDAL's own passes over a file (a GeoJSON's first pass, a KML's parse) stop within a
// read; and each write first asks the program how much of it the disk takes, so the program's test
// disk that fills up is met by GDAL's writes as a real full disk (ENOSPC), and what GDAL writes
// counts with the program's own writes.
constexpr const char* kWatchedPrefix = "/vsiparvell_watched";
std::atomic<std::size_t (*)(std::size_t)> meterWrites{nullptr};

class WatchedHandle final : public VSIVirtualHandle {
 public:
  explicit WatchedHandle(VSIVirtualHandle* inner) : inner_(inner) {}
  ~WatchedHandle() override { delete inner_; }
  WatchedHandle(const WatchedHandle&) = delete;
  WatchedHandle& operator=(const WatchedHandle&) = delete;

  int Seek(vsi_l_offset offset, int whence) override { return inner_->Seek(offset, whence); }
  vsi_l_offset Tell() override { return inner_->Tell(); }
  size_t Read(void* buffer, size_t size, size_t count) override {
    if (interrupted()) {
      errno = EINTR;
      return 0;
    }
    return inner_->Read(buffer, size, count);
  }
  size_t Write(const void* buffer, size_t size, size_t count) override {
    std::size_t (*const allow)(std::size_t) = meterWrites.load();
    if (!allow || size == 0 || count == 0) return inner_->Write(buffer, size, count);
    const size_t wanted = size * count;
    const size_t allowed = allow(wanted);
    if (allowed >= wanted) return inner_->Write(buffer, size, count);
    // What fits goes on the disk, then the disk is full.
    const size_t whole = allowed / size;
    const size_t put = whole > 0 ? inner_->Write(buffer, size, whole) : 0;
    errno = ENOSPC;
    return put;
  }
  int Eof() override { return inner_->Eof(); }
  int Flush() override { return inner_->Flush(); }
  int Close() override { return inner_->Close(); }
  int Truncate(vsi_l_offset size) override { return inner_->Truncate(size); }

 private:
  VSIVirtualHandle* inner_;
};

class WatchedFiles final : public VSIFilesystemHandler {
 public:
  VSIVirtualHandle* Open(const char* name, const char* access, bool setError, CSLConstList options) override {
    const std::string native = nativeOf(name);
    VSIVirtualHandle* inner =
        VSIFileManager::GetHandler(native.c_str())->Open(native.c_str(), access, setError, options);
    return inner ? new WatchedHandle(inner) : nullptr;
  }
  int Stat(const char* name, VSIStatBufL* stat, int flags) override {
    return VSIStatExL(nativeOf(name).c_str(), stat, flags);
  }
  int Unlink(const char* name) override { return VSIUnlink(nativeOf(name).c_str()); }
  // A Shapefile's side files are looked for in its folder.
  char** ReadDirEx(const char* folder, int maxFiles) override {
    return VSIReadDirEx(nativeOf(folder).c_str(), maxFiles);
  }

 private:
  static std::string nativeOf(const char* name) {
    const std::size_t n = std::strlen(kWatchedPrefix);
    return std::strncmp(name, kWatchedPrefix, n) == 0 ? std::string(name + n) : std::string(name);
  }
};

// The name by which GDAL reaches the file at the native (absolute) path through the checks above.
std::string watchedPath(const std::string& native) {
  static std::once_flag once;
  std::call_once(once, [] { VSIFileManager::InstallHandler(kWatchedPrefix, new WatchedFiles); });
  return kWatchedPrefix + native;
}

// A GeoTIFF being written, with the block cache held small meanwhile.
class GeoTiff {
 public:
  GeoTiff(const std::string& native, int pixels, int lines, std::size_t (*allow)(std::size_t)) : pixels_(pixels) {
    meterWrites.store(allow);
    const std::string path = watchedPath(native);
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    if (!driver) trap_.fail("GDAL has no GeoTIFF driver");
    CPLStringList options;
    // Each band a run of strips of its own: the lines of a band go out as they come, with no
    // interleaving of pixels, which is the fastest layout to write whole bands in.
    options.AddString("INTERLEAVE=BAND");
    // Four bands of measurements, not a colour image: left to itself, GDAL writes four Byte
    // bands as RGB plus alpha, and GIS programs then draw the near-infrared band as a mask.
    options.AddString("PHOTOMETRIC=MINISBLACK");
    options.AddString("ALPHA=NO");
    // A scene of more than 4 GB needs BigTIFF; GDAL tells from the size.
    options.AddString("BIGTIFF=IF_NEEDED");
    ds_.reset(driver->Create(path.c_str(), pixels, lines, 4, GDT_Byte, options.List()));
    if (!ds_) trap_.fail("cannot create the file");
    for (int b = 1; b <= 4; ++b) {
      GDALRasterBand* band = ds_->GetRasterBand(b);
      band->SetColorInterpretation(b == 1 ? GCI_GrayIndex : GCI_Undefined);
      band->SetDescription(("B" + std::to_string(b)).c_str());
    }
  }

  void write(std::int64_t first, std::int64_t count, const unsigned char* data, std::int64_t lineStride,
             std::int64_t bandStride) {
    // One call for the four bands, straight from the import's buffer: GDAL steps through it by
    // the strides given, so nothing is copied into a layout of ours first.
    checkInterrupt();
    GDALRasterIOExtraArg extra;
    INIT_RASTERIO_EXTRA_ARG(extra);
    extra.pfnProgress = progressUntilInterrupted;
    const CPLErr e = ds_->RasterIO(GF_Write, 0, static_cast<int>(first), pixels_, static_cast<int>(count),
                                   const_cast<unsigned char*>(data), pixels_, static_cast<int>(count), GDT_Byte, 4,
                                   nullptr, 1, lineStride, bandStride, &extra);
    checkInterrupt();
    if (e != CE_None) trap_.fail("cannot write the image");
  }

  void finish(const double* transform, const std::string& description) {
    double t[6];
    std::copy(transform, transform + 6, t);
    OGRSpatialReference srs;
    srs.importFromEPSG(4326);
    if (ds_->SetGeoTransform(t) != CE_None || ds_->SetSpatialRef(&srs) != CE_None) {
      trap_.fail("cannot georeference the image");
    }
    ds_->SetMetadataItem("TIFFTAG_IMAGEDESCRIPTION", description.c_str());
    ds_.reset();
    trap_.check("cannot write the file");
  }

 private:
  // In this order: the dataset closes first, while the small cache and the trap are still there.
  ErrorTrap trap_;
  int pixels_;
  bool registered_ = (ensureRegistered(), true);
  SmallCache cache_;
  DatasetPtr ds_;
};

void* createGeoTiff(const std::string& path, int pixels, int lines, std::size_t (*allow)(std::size_t)) {
  return new GeoTiff(path, pixels, lines, allow);
}

void writeGeoTiffLines(void* tiff, std::int64_t first, std::int64_t count, const unsigned char* data,
                       std::int64_t lineStride, std::int64_t bandStride) {
  static_cast<GeoTiff*>(tiff)->write(first, count, data, lineStride, bandStride);
}

void finishGeoTiff(void* tiff, const double* transform, const std::string& description) {
  std::unique_ptr<GeoTiff> t(static_cast<GeoTiff*>(tiff));
  t->finish(transform, description);
}

void discardGeoTiff(void* tiff) { delete static_cast<GeoTiff*>(tiff); }

}  // namespace

// gdal_points.cpp
void readPoints(const std::string& path, int gpxPoints, const std::string& layer,
                const std::vector<std::string>& nameFields, const PointSink& sink);
// gdal_area.cpp
void readArea(const std::string& path, AreaData& area);
// gdal_georef.cpp
DatumShift shiftKalianpurDatum(std::vector<double>& lonLat, bool toWgs84);
void* openScanFile(const std::string& path, ScanSize& size);
void readScanWindow(void* scan, int x, int y, int w, int h, unsigned char* buffer, int bufferPixels, int bufferLines);
void closeScanFile(void* scan);
bool warpScanFile(const ScanWarp& warp);
std::string crsWktOf(int epsg);

namespace {

// What the program said to ask whether its run is interrupted (nothing before it said).
std::atomic<bool (*)()> askInterrupted{nullptr};

void watchInterrupts(bool (*ask)()) { askInterrupted.store(ask); }

constexpr Writers kWriters{writeSheets,     writeTraverse,       createGeoTiff, writeGeoTiffLines,
                           finishGeoTiff,   discardGeoTiff,      readPoints,    readArea,
                           writeSheetIndex, shiftKalianpurDatum, openScanFile,  readScanWindow,
                           closeScanFile,   warpScanFile,        crsWktOf,      watchInterrupts};

}  // namespace

// The drivers of the formats the tools read, and only those.
const char* const kInputDrivers[] = {"GPKG", "ESRI Shapefile", "KML", "LIBKML", "GeoJSON", "GPX", nullptr};

void ensureRegistered() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Made first, the driver manager reads GDAL's configuration files; what they set is then
    // overridden: no plugin is loaded from any folder, whatever the environment or a gdalrc says.
    GetGDALDriverManager();
    CPLSetConfigOption("GDAL_DRIVER_PATH", "disable");
    CPLSetConfigOption("GDAL_PYTHON_DRIVER_PATH", "disable");
#ifdef _WIN32
    useDataBesideProgram();
#endif
    GDALAllRegister();
    // The creation options are this module's own, fixed in the code: checking them against each
    // driver's list (an XML text parsed again for every layer) only costs time.
    CPLSetConfigOption("GDAL_VALIDATE_CREATION_OPTIONS", "NO");
  });
}

bool interrupted() {
  bool (*const ask)() = askInterrupted.load(std::memory_order_relaxed);
  return ask != nullptr && ask();
}

void checkInterrupt() {
  if (interrupted()) throw std::runtime_error("interrupted");
}

int progressUntilInterrupted(double, const char*, void*) { return interrupted() ? FALSE : TRUE; }

namespace {
// The time the queries of the GeoPackage being read may run to, and whether they ran past it.
thread_local std::chrono::steady_clock::time_point queryDeadline;
thread_local bool queryTimeUp = false;
}  // namespace

void checkQueryTime() {
  if (queryTimeUp) {
    queryTimeUp = false;
    throw std::runtime_error("its queries ran for more than " + std::to_string(kMaxQuerySeconds) + " s");
  }
}

void checkLimit(std::int64_t count, std::int64_t limit, const char* what) {
  if (count > limit) throw std::runtime_error("it holds more than " + std::to_string(limit) + " " + what);
}

namespace {

bool endsWithNoCase(const std::string& text, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return text.size() >= n && EQUAL(text.c_str() + text.size() - n, tail);
}

// The bytes of the files in a folder of a virtual file system (a KMZ's members), counted down to
// a few levels.
std::int64_t bytesIn(const std::string& folder, int depth) {
  std::int64_t total = 0;
  char** names = VSIReadDir(folder.c_str());
  for (int i = 0; names && names[i]; ++i) {
    const std::string member = folder + "/" + names[i];
    VSIStatBufL st;
    if (VSIStatL(member.c_str(), &st) != 0) continue;
    if (VSI_ISDIR(st.st_mode)) {
      if (depth > 0) total += bytesIn(member, depth - 1);
    } else {
      total += static_cast<std::int64_t>(st.st_size);
    }
    if (total > kMaxKmlBytes) break;
  }
  CSLDestroy(names);
  return total;
}

}  // namespace

GDALDataset* openInput(const std::string& path) {
  ensureRegistered();
  if (endsWithNoCase(path, ".kml")) {
    VSIStatBufL st;
    if (VSIStatL(path.c_str(), &st) == 0) checkLimit(st.st_size, kMaxKmlBytes, "bytes of KML");
  } else if (endsWithNoCase(path, ".kmz")) {
    checkLimit(bytesIn("/vsizip/" + path, 3), kMaxKmlBytes, "bytes of KML unpacked");
  }
  // A GeoPackage is read by SQLite, whose progress handler sees an interrupt; every other format
  // through the watched file system, whose reads do.
  const std::string opened = endsWithNoCase(path, ".gpkg") ? path : watchedPath(path);
  GDALDataset* ds = GDALDataset::Open(opened.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                                      kInputDrivers, nullptr, nullptr);
  // What GDAL said of the file names it as the user gave it, not by the watched name.
  if (opened != path && CPLGetLastErrorType() != CE_None) {
    std::string said = CPLGetLastErrorMsg();
    for (std::size_t at; (at = said.find(opened)) != std::string::npos;) said.replace(at, opened.size(), path);
    CPLErrorSetState(CPLGetLastErrorType(), CPLGetLastErrorNo(), said.c_str());
  }
  if (ds && EQUAL(ds->GetDriver()->GetDescription(), "GPKG")) {
    if (auto* db = static_cast<sqlite3*>(ds->GetInternalHandle("SQLITE_HANDLE"))) {
      queryDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(kMaxQuerySeconds);
      queryTimeUp = false;
      sqlite3_progress_handler(
          db, 100000,
          [](void*) -> int {
            if (std::chrono::steady_clock::now() > queryDeadline) queryTimeUp = true;
            return queryTimeUp || interrupted() ? 1 : 0;
          },
          nullptr);
    }
  }
  return ds;
}

}  // namespace parvell::gdalw

extern "C" const parvell::gdalw::Writers* PARVELL_GDAL_ENTRY() { return &parvell::gdalw::kWriters; }
