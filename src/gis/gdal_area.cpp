// The GDAL module's reader of study areas: every polygon, line and point of a vector file, in
// WGS 84 longitude/latitude, for the sheets-of-an-area question. The geometry test itself is the
// program's own (sheets/sheets_in_area.h); this only hands over vertices.

#include <cmath>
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

// While alive, GDAL's messages are kept out of the terminal; the last one explains a failure.
class QuietErrors {
 public:
  // The reset keeps a failure from before this object out of what fail and readLayer's closing
  // check see.
  QuietErrors() {
    CPLErrorReset();
    CPLPushErrorHandler(CPLQuietErrorHandler);
  }
  ~QuietErrors() { CPLPopErrorHandler(); }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

  // Takes the reason from GDAL's last error, so it has to be called before another GDAL call
  // replaces that.
  [[noreturn]] static void fail(const std::string& what) {
    const std::string reason = CPLGetLastErrorType() != CE_None ? CPLGetLastErrorMsg() : "";
    throw std::runtime_error(reason.empty() ? what : what + " (" + reason + ")");
  }
};

struct DatasetCloser {
  void operator()(GDALDataset* ds) const { GDALClose(ds); }
};

struct TransformDeleter {
  void operator()(OGRCoordinateTransformation* t) const { OGRCoordinateTransformation::DestroyCT(t); }
};
using TransformPtr = std::unique_ptr<OGRCoordinateTransformation, TransformDeleter>;

// The vertices kept from the file being read, against kMaxInputVertices.
thread_local std::int64_t verticesKept = 0;

std::vector<double> verticesOf(const OGRSimpleCurve& curve) {
  verticesKept += curve.getNumPoints();
  checkLimit(verticesKept, kMaxInputVertices, "vertices");
  std::vector<double> xy;
  xy.reserve(static_cast<std::size_t>(curve.getNumPoints()) * 2);
  for (int i = 0; i < curve.getNumPoints(); ++i) {
    xy.push_back(curve.getX(i));
    xy.push_back(curve.getY(i));
  }
  return xy;
}

// Adds a geometry already in longitude/latitude and made of straight pieces.
void addShape(const OGRGeometry& g, AreaData& area) {
  switch (wkbFlatten(g.getGeometryType())) {
    case wkbPoint: {
      const auto& p = *g.toPoint();
      checkLimit(++verticesKept, kMaxInputVertices, "vertices");
      if (!p.IsEmpty()) area.points.insert(area.points.end(), {p.getX(), p.getY()});
      return;
    }
    case wkbLineString:
    case wkbLinearRing: {
      std::vector<double> xy = verticesOf(*g.toSimpleCurve());
      if (!xy.empty()) area.lines.push_back(std::move(xy));
      return;
    }
    case wkbPolygon:
    case wkbTriangle: {
      std::vector<std::vector<double>> rings;
      for (const OGRCurve* ring : *g.toCurvePolygon()) {
        if (const auto* simple = dynamic_cast<const OGRSimpleCurve*>(ring)) rings.push_back(verticesOf(*simple));
      }
      if (!rings.empty()) area.polygons.push_back(std::move(rings));
      return;
    }
    case wkbPolyhedralSurface:
    case wkbTIN: {
      std::unique_ptr<OGRGeometry> polygons(OGRGeometryFactory::forceToMultiPolygon(g.clone()));
      if (polygons) addShape(*polygons, area);
      return;
    }
    default: break;
  }
  if (const auto* collection = dynamic_cast<const OGRGeometryCollection*>(&g)) {
    for (const OGRGeometry* part : *collection) addShape(*part, area);
  }
}

void readLayer(OGRLayer& layer, AreaData& area, bool shapefile) {
  OGRSpatialReference wgs84;
  wgs84.importFromEPSG(4326);
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  TransformPtr transform;
  if (const OGRSpatialReference* own = layer.GetSpatialRef()) {
    std::unique_ptr<OGRSpatialReference> source(own->Clone());
    source->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    if (!source->IsSame(&wgs84)) {
      transform.reset(OGRCreateCoordinateTransformation(source.get(), &wgs84));
      if (!transform) {
        QuietErrors::fail(std::string("cannot reproject the layer ") + layer.GetName() + " to WGS 84");
      }
    }
  }
  layer.ResetReading();
  std::int64_t features = 0;
  while (std::unique_ptr<OGRFeature> feature{layer.GetNextFeature()}) {
    checkLimit(++features, kMaxInputFeatures, "features");
    checkInterrupt();
    const OGRGeometry* geometry = feature->GetGeometryRef();
    if (!geometry || geometry->IsEmpty()) continue;
    // Arcs and curves as the straight pieces GDAL makes of them.
    std::unique_ptr<OGRGeometry> g(geometry->getLinearGeometry());
    if (!g) continue;
    if (transform && g->transform(transform.get()) != OGRERR_NONE) {
      QuietErrors::fail(std::string("cannot reproject a shape of the layer ") + layer.GetName() + " to WGS 84");
    }
    // A Shapefile without its .prj says nothing of its coordinates: they are taken as WGS 84
    // longitude and latitude only while every one of them could be that.
    if (!layer.GetSpatialRef() && shapefile) {
      OGREnvelope box;
      g->getEnvelope(&box);
      if (std::fabs(box.MinX) > 180 || std::fabs(box.MaxX) > 180 || std::fabs(box.MinY) > 90 ||
          std::fabs(box.MaxY) > 90) {
        QuietErrors::fail("no coordinate system (.prj missing), and its coordinates are no longitude and latitude");
      }
    }
    addShape(*g, area);
  }
  if (CPLGetLastErrorType() == CE_Failure) {
    checkQueryTime();
    QuietErrors::fail(std::string("cannot read the layer ") + layer.GetName());
  }
}

}  // namespace

void readArea(const std::string& path, AreaData& area) {
  ensureRegistered();
  verticesKept = 0;
  QuietErrors quiet;
  std::unique_ptr<GDALDataset, DatasetCloser> ds(openInput(path));
  if (!ds) QuietErrors::fail("not a vector file GDAL can read");
  const bool shapefile = std::string(ds->GetDriver()->GetDescription()) == "ESRI Shapefile";
  for (OGRLayer* layer : ds->GetLayers()) readLayer(*layer, area, shapefile);
}

}  // namespace parvell::gdalw
