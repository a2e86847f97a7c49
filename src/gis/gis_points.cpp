// Points of GIS files into the point set: the CSV files the program reads itself, the others
// through GDAL (gis_read.cpp), then the records as ADD writes them.

#include <algorithm>
#include <cctype>

#include "gis_export.h"
#include "gis_input.h"
#include "gps/csv_points.h"
#include "gps/point_set_file.h"
#include "gps/point_set_text.h"
#include "gpx_reader.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "util/unicode_text.h"

namespace parvell {

namespace {

// The most points left out a box names one by one; the rest are counted.
constexpr std::size_t kLeftOutShown = 20;

bool hasExtension(std::string_view fileName, const char* ext) {
  const std::size_t slash = fileName.find_last_of("/\\");
  std::string last(fileName.substr(slash == std::string_view::npos ? 0 : slash + 1));
  for (char& c : last) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string e(ext);
  return last.size() > e.size() && last.compare(last.size() - e.size(), e.size(), e) == 0;
}

bool isCsv(std::string_view fileName) { return hasExtension(fileName, ".csv") || hasExtension(fileName, ".txt"); }

// The points a GPX layer, named as GDAL names the layers of a GPX file, stands for: a route's
// points are the routes' points, a track's its segments' points. Another name raises what GDAL
// says of a layer a file lacks.
GpxPointKind gpxKindOfLayer(std::string_view fileName, const std::string& layer) {
  if (layer == "waypoints") return GpxPointKind::Waypoints;
  if (layer == "routes" || layer == "route_points") return GpxPointKind::Routes;
  if (layer == "tracks" || layer == "track_points") return GpxPointKind::Tracks;
  throw RunError(Fault::Export, 0,
                 "Cannot read " + std::string(fileName) + ": it has no layer " + layer +
                     " (its layers: waypoints, routes, tracks, route_points, track_points)");
}

// The points kept, or the refusal when more were kept than a set holds (none of them was held).
std::vector<ImportedPoint> finished(PointThinner& thinner, std::string_view fileName, std::size_t linesHeld) {
  std::vector<ImportedPoint> points = thinner.finish();
  if (thinner.overflowed()) refuseTooManyPoints(thinner.placed(), linesHeld, fileName);
  return points;
}

// readGisPoints, with the count of the points left out unnamed (PointThinner::unnamed).
std::vector<ImportedPoint> readPoints(std::string_view fileName, const PointSource& source,
                                      std::vector<std::string>& leftOut, std::size_t linesHeld, std::size_t& unnamed) {
  // GPX by the program's own reader (strict numbers, every point left out named by its place),
  // a layer asked for by name too.
  if (hasExtension(fileName, ".gpx") && gpxReaderBuiltIn()) {
    // As for GDAL's readers, only the local regular file named: a FIFO, a device or a virtual
    // path is refused at once, before an open could wait for a writer.
    localGisInput(fileName);
    const GpxPointKind kind = source.layer.empty() ? source.gpx : gpxKindOfLayer(fileName, source.layer);
    GpxPoints gpx = readGpxPoints(fileName, kind, source.thinning);
    if (gpx.tooMany > 0) refuseTooManyPoints(gpx.tooMany, linesHeld, fileName);
    unnamed = gpx.unnamed;
    leftOut.insert(leftOut.end(), gpx.notes.begin(), gpx.notes.end());
    return std::move(gpx.points);
  }
  // Every point goes through the thinning as it is read: a file of millions of points is never
  // held whole, only the points kept.
  PointThinner thinner(source.thinning);
  if (!isCsv(fileName)) {
    // A line's vertices are a segment of their own, as a track's segment is; the points of no
    // line are one.
    readGdalPoints(fileName, source, [&](ImportedPoint&& point, std::int64_t line) {
      thinner.add(point, static_cast<std::size_t>(line));
      return !thinner.full();
    });
    std::vector<ImportedPoint> points = finished(thinner, fileName, linesHeld);
    unnamed = thinner.unnamed();
    // A Shapefile without its .prj is read as WGS 84 longitude and latitude (the module refuses
    // one whose coordinates cannot be that): said, since it is a guess.
    if (hasExtension(fileName, ".shp") &&
        !files::fileIsPresent(std::string(fileName.substr(0, fileName.size() - 4)) + ".prj")) {
      leftOut.push_back(std::string(fileName) +
                        ": no coordinate system (.prj missing): read as WGS 84 longitude and latitude");
    }
    // A KML or GeoJSON of tracks and lines only: said, with the option that takes their points.
    if (thinner.seen() == 0 && source.gpx == GpxPointKind::Waypoints) {
      PointSource tracks = source;
      tracks.gpx = GpxPointKind::Tracks;
      std::size_t vertices = 0;
      readGdalPoints(fileName, tracks, [&](ImportedPoint&&, std::int64_t) {
        ++vertices;
        return true;
      });
      if (vertices > 0) {
        leftOut.push_back(std::string(fileName) + " holds " + std::to_string(vertices) +
                          (vertices == 1 ? " point" : " points") + " of tracks and lines: add --tracks");
      }
    }
    return points;
  }
  files::ByteReader in(fileName);
  readCsvPieces([&in](char* buffer, std::size_t size) { return in.readSome(buffer, size); }, fileName,
                [&](ImportedPoint&& point) {
                  thinner.add(point);
                  return !thinner.full();
                },
                leftOut);
  std::vector<ImportedPoint> points = finished(thinner, fileName, linesHeld);
  unnamed = thinner.unnamed();
  return points;
}

}  // namespace

std::vector<ImportedPoint> readGisPoints(std::string_view fileName, const PointSource& source,
                                         std::vector<std::string>& leftOut, std::size_t linesHeld) {
  std::size_t unnamed = 0;
  std::vector<ImportedPoint> points = readPoints(fileName, source, leftOut, linesHeld, unnamed);
  if (unnamed > 0) leftOut.push_back(unnamedLeftOut(unnamed));
  return points;
}

PointImport importGisPoints(std::string_view fileName, const PointSource& source, std::string_view set,
                            std::string_view serial, std::size_t linesHeld, bool utf8Set) {
  std::vector<std::string> unread;
  std::size_t unnamed = 0;
  const std::vector<ImportedPoint> points = readPoints(fileName, source, unread, linesHeld, unnamed);
  PointImport import = importPoints(points, fileName, set, serial, linesHeld, utf8Set);
  import.leftOut.insert(import.leftOut.begin(), unread.begin(), unread.end());
  // After the points named, the count of those beyond.
  if (unnamed > 0) import.leftOut.push_back(unnamedLeftOut(unnamed));
  return import;
}

std::string importReport(const PointImport& import, std::string_view fileName, GisWarnings* leftOut) {
  // What is said of the file as a whole (what it holds instead: "FILE holds ... add --tracks")
  // starts with its name; every other line names a point left out.
  const bool pointsLeftOut = std::any_of(import.leftOut.begin(), import.leftOut.end(), [&](const std::string& line) {
    return line.compare(0, fileName.size(), fileName) != 0;
  });
  std::string report = import.records.empty() && !pointsLeftOut ? "No points found in " + std::string(fileName)
                                                                : importedMessage(import.records.size(), fileName);
  if (leftOut) {
    leftOut->insert(leftOut->end(), import.leftOut.begin(), import.leftOut.end());
    return report;
  }
  const std::size_t shown = std::min(import.leftOut.size(), kLeftOutShown);
  for (std::size_t i = 0; i < shown; ++i) report += "\n" + import.leftOut[i];
  if (shown < import.leftOut.size()) {
    report += "\n... and " + std::to_string(import.leftOut.size() - shown) + " more left out";
  }
  return report;
}

bool importPointsIntoSetFile(Host& host, std::string_view fileName, const PointSource& source, std::string_view set,
                             GisWarnings* leftOut) {
  // Read, appended to and written under the folder's lock: two imports at once each keep theirs.
  const files::FolderLock hold(kPointSetName);
  // A set not saved yet is an empty one: the import starts it.
  std::vector<std::string> lines;
  if (files::fileIsPresent(kPointSetName)) lines = readPointSetFile();
  const PointImport import = importGisPoints(fileName, source, set, serialAfter(lines), lines.size(), isUtf8Set(lines));
  if (!import.records.empty()) {
    // Names beyond code page 1252 make the set UTF-8, the lines it held before as well.
    if (import.utf8) lines = asUtf8Set(std::move(lines));
    lines.insert(lines.end(), import.records.begin(), import.records.end());
    if (import.utf8 && !isUtf8Set(lines)) lines.front().insert(0, kUtf8Mark);
    writePointSetFile(lines);
  }
  host.information(importReport(import, fileName, leftOut));
  return !import.records.empty();
}

}  // namespace parvell
