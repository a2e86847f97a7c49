// The GDAL module's reader of points: the waypoints, track or route points of a GPX file and
// the point features of any vector format, in WGS 84. See gdal_writers.h.

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "gdal_setup.h"
#include "gdal_writers.h"

namespace parvell::gdalw {

namespace {

// While alive, GDAL prints nothing; its last failure is what a read reports.
class QuietErrors {
 public:
  QuietErrors() {
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
  }
  ~QuietErrors() { CPLPopErrorHandler(); }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

  bool failed() const { return CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal; }
  [[noreturn]] void fail(const std::string& what) const {
    const std::string message = failed() ? CPLGetLastErrorMsg() : "";
    throw std::runtime_error(message.empty() ? what : what + " (" + message + ")");
  }
};

struct DatasetCloser {
  void operator()(GDALDataset* ds) const { GDALClose(ds); }
};

const char* gpxLayerOf(int gpxPoints) {
  switch (gpxPoints) {
    case GpxTrackPoints: return "track_points";
    case GpxRoutePoints: return "route_points";
    default: return "waypoints";
  }
}

std::string layerNames(GDALDataset& ds) {
  std::string names;
  for (OGRLayer* l : ds.GetLayers()) names += (names.empty() ? "" : ", ") + std::string(l->GetName());
  return names.empty() ? "none" : names;
}

struct Position {
  double x, y;
  std::int64_t line;  // 0 for a point of no line
};

// The positions of the points of a geometry, those inside collections (a KML MultiGeometry, a
// GeoJSON GeometryCollection) among them; with lines, also the vertices of its lines (a KML
// LineString or gx:Track), in their order, each line numbered after lineCount. Empty points have
// none.
void collectPoints(const OGRGeometry& geometry, bool lines, std::int64_t& lineCount, std::vector<Position>& points) {
  const OGRwkbGeometryType type = wkbFlatten(geometry.getGeometryType());
  if (type == wkbPoint) {
    const OGRPoint& p = *geometry.toPoint();
    if (!p.IsEmpty()) points.push_back({p.getX(), p.getY(), 0});
  } else if (type == wkbMultiPoint || type == wkbGeometryCollection || type == wkbMultiLineString) {
    for (const OGRGeometry* part : *geometry.toGeometryCollection()) {
      if (part) collectPoints(*part, lines, lineCount, points);
    }
  } else if (type == wkbLineString && lines) {
    const OGRLineString& line = *geometry.toLineString();
    ++lineCount;
    for (int i = 0; i < line.getNumPoints(); ++i) points.push_back({line.getX(i), line.getY(i), lineCount});
  }
}

struct LayerRead {
  const std::vector<std::string>& nameFields;
  bool lines;
  // A Shapefile without its .prj says nothing of its coordinates: they are taken as WGS 84
  // longitude and latitude only while every one of them could be that, never a UTM easting
  // read as degrees.
  bool shapefile;
  const PointSink& sink;
  const QuietErrors& errors;
  std::int64_t points = 0, lineCount = 0;
};

// The points of one layer, handed to the sink as each feature is read; false once the sink
// wants no more.
bool readLayer(OGRLayer& layer, LayerRead& read) {
  OGRSpatialReference wgs84;
  wgs84.importFromEPSG(4326);
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> toWgs84;
  // A layer without a coordinate system is taken as WGS 84, as GeoJSON and GPX define theirs.
  const OGRSpatialReference* srs = layer.GetSpatialRef();
  if (srs && !srs->IsSame(&wgs84)) {
    toWgs84.reset(OGRCreateCoordinateTransformation(srs, &wgs84));
    if (!toWgs84) read.errors.fail(std::string("cannot reproject the layer ") + layer.GetName() + " to WGS 84");
  }
  const bool unplaced = read.shapefile && !srs;
  int nameField = -1;
  for (const std::string& name : read.nameFields) {
    nameField = layer.GetLayerDefn()->GetFieldIndex(name.c_str());  // in any letter case
    if (nameField >= 0) break;
  }
  layer.ResetReading();
  std::int64_t features = 0;
  std::vector<Position> points;
  PointRow row{};
  for (auto& feature : layer) {
    checkLimit(++features, kMaxInputFeatures, "features");
    checkInterrupt();
    const OGRGeometry* geometry = feature->GetGeometryRef();
    if (!geometry) continue;
    points.clear();
    collectPoints(*geometry, read.lines, read.lineCount, points);
    row.name = nameField >= 0 && feature->IsFieldSetAndNotNull(nameField) ? feature->GetFieldAsString(nameField) : "";
    for (const Position& p : points) {
      checkLimit(++read.points, kMaxInputVertices, "points");
      row.x = p.x;
      row.y = p.y;
      row.line = p.line;
      if (unplaced && (std::fabs(row.x) > 180 || std::fabs(row.y) > 90)) {
        throw std::runtime_error(
            "no coordinate system (.prj missing), and its coordinates are no longitude and "
            "latitude (x " +
            std::to_string(row.x) + ", y " + std::to_string(row.y) + ")");
      }
      // A point the transformation cannot place has no position: the import names it.
      if (toWgs84 && !toWgs84->Transform(1, &row.x, &row.y)) row.x = row.y = std::numeric_limits<double>::quiet_NaN();
      if (!read.sink.put(read.sink.context, row)) return false;
    }
  }
  if (read.errors.failed()) {
    checkQueryTime();
    read.errors.fail(std::string("cannot read the layer ") + layer.GetName());
  }
  return true;
}

}  // namespace

void readPoints(const std::string& path, int gpxPoints, const std::string& layerName,
                const std::vector<std::string>& nameFields, const PointSink& sink) {
  ensureRegistered();
  const QuietErrors errors;
  std::unique_ptr<GDALDataset, DatasetCloser> ds(openInput(path));
  if (!ds) errors.fail("GDAL cannot open it as a vector file");
  // What the drivers that did not take the file said while GDAL asked each of them is no fault.
  CPLErrorReset();
  std::vector<OGRLayer*> layers;
  if (!layerName.empty()) {
    OGRLayer* layer = ds->GetLayerByName(layerName.c_str());
    if (!layer) throw std::runtime_error("it has no layer " + layerName + " (its layers: " + layerNames(*ds) + ")");
    layers.push_back(layer);
  } else if (std::string(ds->GetDriver()->GetDescription()) == "GPX") {
    // A GPX file holds its waypoints, routes and tracks apart; one kind is taken at a time.
    if (OGRLayer* layer = ds->GetLayerByName(gpxLayerOf(gpxPoints))) layers.push_back(layer);
  } else {
    for (OGRLayer* layer : ds->GetLayers()) layers.push_back(layer);
  }
  const std::string driver = ds->GetDriver()->GetDescription();
  // A track of a format without GPX's kinds of points (KML, GeoJSON...) is a line: its vertices
  // are the points asked for with the track points.
  LayerRead read{nameFields, gpxPoints == GpxTrackPoints && driver != "GPX", driver == "ESRI Shapefile", sink, errors};
  for (OGRLayer* layer : layers) {
    if (!readLayer(*layer, read)) return;
  }
}

}  // namespace parvell::gdalw
