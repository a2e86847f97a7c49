// Sheets of an area against GDAL's and GeographicLib's own tools: boundary files that ogr2ogr
// makes (a GeoPackage, a Shapefile in UTM 43N) or that are written as text (KML, GPX), the
// --to layer read back by ogrinfo, and UTM positions against GeoConvert.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "coords/utm.h"
#include "gis_export.h"
#include "shell_run.h"
#include "temp_drives.h"

namespace parvell {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::TempDrives;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The first word of each line: the codes a sheets-in run listed.
std::vector<std::string> codesOf(const std::string& out) {
  std::vector<std::string> codes;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) codes.push_back(line.substr(0, line.find(' ')));
  return codes;
}

// A district-like triangle: its bounding box holds 58A/1, 58A/2, 58A/5 and 58A/6, the triangle
// itself not 58A/5 (its corner 76.25 E 11.75 N lies beyond the long side).
const char* const kTriangle = R"({"type": "FeatureCollection", "features": [
 {"type": "Feature", "properties": {"name": "block"}, "geometry": {"type": "Polygon",
  "coordinates": [[[76.05, 11.55], [76.45, 11.55], [76.05, 11.95], [76.05, 11.55]]]}}]})";
const std::vector<std::string> kTriangleSheets = {"58A/1", "58A/2", "58A/6"};

class SheetsArea : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
    ASSERT_TRUE(testing::toolRuns("ogr2ogr")) << "gdal-bin is not installed";
    drives.put("c/temp/triangle.geojson", kTriangle);
  }
  fs::path temp(const std::string& name) const { return drives.temp() / name; }
  CliRun sheetsIn(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--drives", drives.root().string(), "sheets-in"});
    return testing::runCli(args);
  }
  void ogr2ogr(const std::string& options, const std::string& out) const {
    testing::runShellChecked("ogr2ogr " + options + " " + testing::shellQuoted(temp(out)) + " " +
                             testing::shellQuoted(temp("triangle.geojson")));
  }
  TempDrives drives;
};

TEST_F(SheetsArea, BoundaryFilesOfEveryKind) {
  ogr2ogr("-f GPKG", "triangle.gpkg");
  // In UTM 43N: read back in its own system and reprojected.
  ogr2ogr("-f \"ESRI Shapefile\" -t_srs EPSG:32643", "triangle_utm.shp");
  ASSERT_TRUE(has(testing::runShellChecked("ogrinfo -ro -so -al " + testing::shellQuoted(temp("triangle_utm.shp"))),
                  "UTM zone 43N"));
  // A river as KML, a track as GPX: the lines, not their bounding boxes (58A, 58B/E/F's box).
  drives.put("c/temp/river.kml", R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document><Placemark><name>river</name>
<LineString><coordinates>76.2,10.2 76.9,10.8 77.8,11.7</coordinates></LineString></Placemark></Document></kml>
)");
  drives.put("c/temp/walk.gpx", R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1"><trk><name>walk</name><trkseg>
<trkpt lat="11.8" lon="76.1"></trkpt><trkpt lat="11.8" lon="76.3"></trkpt><trkpt lat="11.6" lon="76.3"></trkpt>
</trkseg></trk></gpx>
)");
  struct Case {
    std::string file, level;
    std::vector<std::string> codes;
  };
  const std::vector<Case> cases = {
      {"triangle.gpkg", "15min", kTriangleSheets},
      {"triangle_utm.shp", "15min", kTriangleSheets},
      {"triangle.geojson", "15min", kTriangleSheets},
      {"river.kml", "1deg", {"58B", "58E", "58F"}},
      // The track's points and its line: 58A/1, then along 11.8 N into 58A/5 and down into 58A/6.
      {"walk.gpx", "15min", {"58A/1", "58A/5", "58A/6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CliRun r = sheetsIn({"c:\\temp\\" + c.file, "--level", c.level});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(codesOf(r.out), c.codes) << r.out;
    EXPECT_EQ(r.err, "");
  }
  // A line: code, OSM number, extent as sheet prints it.
  EXPECT_EQ(sheetsIn({"c:\\temp\\triangle.gpkg"}).out,
            "58A/1 C43E1 76 12 76.25 11.75\n58A/2 C43E2 76 11.75 76.25 11.5\n58A/6 C43E6 76.25 11.75 76.5 11.5\n");
}

TEST_F(SheetsArea, FilesThatCannotBeReadAreNamed) {
  drives.put("c/temp/notes.txt", "not a map\n");
  drives.put("c/temp/broken.gpkg", "SQLite format 3\0garbage");
  struct Case {
    std::string file, err;
  };
  const auto named = [&](const std::string& file, const std::string& message) {
    return "parvell-cli: c:\\temp\\" + file + " (" + temp(file).string() + "): " + message;
  };
  for (const Case& c : {Case{"missing.gpkg", named("missing.gpkg", "File not found")},
                        Case{"notes.txt", named("notes.txt", "not a vector file GDAL can read (") + "`" +
                                              temp("notes.txt").string() + "' not recognized"},
                        Case{"broken.gpkg", named("broken.gpkg", "not a vector file GDAL can read (")}}) {
    SCOPED_TRACE(c.file);
    const CliRun r = sheetsIn({"c:\\temp\\" + c.file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(has(r.err, c.err)) << r.err;
  }
}

// A Shapefile without its .prj: read as WGS 84 longitude and latitude while its coordinates could
// be that, refused, saying why, when they cannot (a UTM boundary that lost its .prj).
TEST_F(SheetsArea, AShapefileWithoutItsPrj) {
  ogr2ogr("-f \"ESRI Shapefile\"", "lonlat.shp");
  fs::remove(temp("lonlat.prj"));
  const CliRun degrees = sheetsIn({"c:\\temp\\lonlat.shp", "--level", "15min"});
  EXPECT_EQ(degrees.status, 0) << degrees.err;
  EXPECT_EQ(codesOf(degrees.out), kTriangleSheets);
  ogr2ogr("-f \"ESRI Shapefile\" -t_srs EPSG:32643", "utm.shp");
  fs::remove(temp("utm.prj"));
  const CliRun utm = sheetsIn({"c:\\temp\\utm.shp", "--level", "15min"});
  EXPECT_EQ(utm.status, 1);
  EXPECT_TRUE(has(utm.err, "no coordinate system (.prj missing), and its coordinates are no longitude and latitude"))
      << utm.err;
}

TEST_F(SheetsArea, ToWritesALayerOgrinfoReadsWithItsThreeFields) {
  ogr2ogr("-f GPKG", "triangle.gpkg");
  for (const char* out : {"sheets.gpkg", "sheets.geojson", "sheets.kml", "sheets.shp"}) {
    SCOPED_TRACE(out);
    const CliRun r = sheetsIn({"c:\\temp\\triangle.gpkg", "--to", std::string("c:\\temp\\") + out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(codesOf(r.out), kTriangleSheets);
    const std::string info = testing::runShellChecked("ogrinfo -ro -al " + testing::shellQuoted(temp(out)));
    EXPECT_TRUE(has(info, "Feature Count: 3")) << info;
    EXPECT_TRUE(has(info, "code (String) = 58A/6")) << info;
    EXPECT_TRUE(has(info, "osm (String) = C43E6")) << info;
    EXPECT_TRUE(has(info, "level (String) = 15min")) << info;
    // RFC 7946 turns a GeoJSON ring the other way round, KML adds heights; the others keep the
    // sheet's own ring.
    if (std::string(out) == "sheets.gpkg" || std::string(out) == "sheets.shp") {
      EXPECT_TRUE(has(info, "((76.25 11.75,76.5 11.75,76.5 11.5,76.25 11.5,76.25 11.75))")) << info;
    }
  }
  // No area: the whole index at a level, an index layer for a desktop GIS.
  const CliRun r = sheetsIn({"--level", "1deg", "--to", "c:\\temp\\index.gpkg"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string info = testing::runShellChecked("ogrinfo -ro -so -al " + testing::shellQuoted(temp("index.gpkg")));
  EXPECT_TRUE(has(info, "Feature Count: 832")) << info;
  EXPECT_TRUE(has(info, "osm: String")) << info;
}

// The index and the outlines as KML, written by the program itself: GDAL reads every placemark
// with its name (the code, as the sheet is labelled on a map) and the fields the layer carried
// through GDAL's writer, and the whole 15' index comes back whole.
TEST_F(SheetsArea, KmlKeepsEachSheetsNameAndFields) {
  const CliRun index = sheetsIn({"--level", "15min", "--to", "c:\\temp\\index.kml"});
  ASSERT_EQ(index.status, 0) << index.err;
  const std::string summary = testing::runShellChecked("ogrinfo -ro -so -al " +
                                                       testing::shellQuoted(temp("index.kml")));
  EXPECT_TRUE(has(summary, "Feature Count: 13312")) << summary;
  for (const char* field : {"Name: String", "code: String", "osm: String", "level: String"}) {
    EXPECT_TRUE(has(summary, field)) << field;
  }
  const CliRun few = sheetsIn({"76", "11.75", "76.3", "11.9", "--to", "c:\\temp\\few.kml"});
  ASSERT_EQ(few.status, 0) << few.err;
  const std::string info = testing::runShellChecked("ogrinfo -ro -al " + testing::shellQuoted(temp("few.kml")));
  for (const char* part : {"Name (String) = 58A/1\n", "code (String) = 58A/1\n", "osm (String) = C43E1\n",
                           "Name (String) = 58A/5\n", "osm (String) = C43E5\n", "level (String) = 15min\n",
                           "POLYGON ((76 12,76.25 12.0,76.25 11.75,76.0 11.75,76 12))"}) {
    EXPECT_TRUE(has(info, part)) << part << " in " << info;
  }
  // Sheet outlines: the code as name and field, the codes as typed (series 39 among them).
  drives.put("c/temp/soi.txt", "58A/1\r\n39P/16\r\n");
  const CliRun soi = testing::runCli({"--drives", drives.root().string(), "soi2mif", "--to", "c:\\temp\\soi.kml"});
  ASSERT_EQ(soi.status, 0) << soi.err;
  const std::string outlines = testing::runShellChecked("ogrinfo -ro -al " + testing::shellQuoted(temp("soi.kml")));
  for (const char* part : {"Feature Count: 2", "Name (String) = 39P/16\n", "code (String) = 39P/16\n",
                           "POLYGON ((71.75 28.25,72.0 28.25,72 28,71.75 28.0,71.75 28.25))"}) {
    EXPECT_TRUE(has(outlines, part)) << part << " in " << outlines;
  }
}

// The GeoPackage index layer is written without GDAL: GDAL must read it as it reads its own, use
// its spatial index, and keep index and count right when it edits the layer later.
TEST_F(SheetsArea, AGeoPackageIndexReadsAsGdalsOwnAndStaysRightThroughAnEdit) {
  // Sheets with Open Series Map numbers all: a Shapefile reads an empty text back as none.
  for (const char* out : {"ours.gpkg", "theirs.shp"}) {
    const CliRun r = sheetsIn({"74", "8", "78", "12", "--to", std::string("c:\\temp\\") + out});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  testing::runShellChecked("ogr2ogr -f GPKG -nln sheets -nlt POLYGON " + testing::shellQuoted(temp("theirs.gpkg")) +
                           " " + testing::shellQuoted(temp("theirs.shp")));
  auto ogrinfo = [&](const std::string& options, const std::string& file, const std::string& layer = "") {
    return testing::runShellChecked("ogrinfo " + options + " " + testing::shellQuoted(temp(file)) + " " + layer);
  };
  // The features, from the first on: the same fids, fields and rings (the Shapefile's field
  // widths, listed before them, differ).
  auto features = [&](const std::string& file) {
    const std::string all = ogrinfo("-ro -al", file);
    return all.substr(std::min(all.size(), all.find("OGRFeature")));
  };
  const std::string ours = features("ours.gpkg"), theirs = features("theirs.gpkg");
  EXPECT_TRUE(has(ours, "OGRFeature(sheets):256\n  code (String) = 58H/16\n  osm (String) = C43X16")) << ours.size();
  std::size_t same = 0;
  while (same < std::min(ours.size(), theirs.size()) && ours[same] == theirs[same]) ++same;
  EXPECT_EQ(ours.size(), theirs.size());
  EXPECT_EQ(same, ours.size()) << "first difference: " << ours.substr(same > 80 ? same - 80 : 0, 160);
  EXPECT_TRUE(has(ogrinfo("-ro -sql \"SELECT HasSpatialIndex('sheets', 'geom')\"", "ours.gpkg"), "(Integer) = 1"));
  EXPECT_TRUE(has(ogrinfo("-ro -so -spat 76.1 11.1 76.3 11.3", "ours.gpkg", "sheets"), "Feature Count: 4"));
  // An edit through GDAL runs the layer's triggers with GDAL's own functions.
  ogrinfo("-sql \"DELETE FROM sheets WHERE code = '58A/4'\"", "ours.gpkg");
  EXPECT_TRUE(has(ogrinfo("-ro -so", "ours.gpkg", "sheets"), "Feature Count: 255"));
  EXPECT_TRUE(
      has(ogrinfo("-ro -sql \"SELECT count(*) AS n FROM rtree_sheets_geom\"", "ours.gpkg"), "n (Integer) = 255"));
  EXPECT_TRUE(has(ogrinfo("-ro -so -spat 76.1 11.1 76.3 11.3", "ours.gpkg", "sheets"), "Feature Count: 3"));
}

// UTM positions across the index's zones against GeographicLib's own GeoConvert.
struct UtmPoint {
  const char* lat;
  const char* lon;
};
const std::vector<UtmPoint> kUtmPoints = {
    {"28.64", "77.17"},    // Delhi, 43R
    {"11.9", "76.3"},      // 58A/5, 43P
    {"8.51", "76.95"},     // Thiruvananthapuram, 43P
    {"34.08", "74.8"},     // Srinagar, 43S
    {"23.03", "72.58"},    // Ahmedabad, 43Q
    {"26.2", "91.75"},     // Guwahati, 46R
    {"11.62", "92.72"},    // Port Blair, 46P
    {"24.81", "93.94"},    // Imphal, 46R
    {"22.57", "88.36"},    // Kolkata, 45Q
    {"27.9", "69.5"},      // 42R, the western series
    {"12.0000001", "78"},  // a zone's edge, 44P
};

std::string geoConvert(const std::string& options, const std::string& input) {
  std::string out = testing::runShellChecked("GeoConvert " + options + " --input-string " + testing::shellWord(input));
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

class UtmAgainstGeoConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!utmBuiltIn()) GTEST_SKIP() << kNoUtmMessage;
    ASSERT_TRUE(testing::toolRuns("GeoConvert")) << "geographiclib-tools is not installed";
  }
};

TEST_F(UtmAgainstGeoConvert, SheetAtTakesAndPrintsUtm) {
  for (const UtmPoint& p : kUtmPoints) {
    const std::string latLon = std::string(p.lat) + " " + p.lon;
    SCOPED_TRACE(latLon);
    // The UTM line of a lat/lon point: GeoConvert's -u to a tenth of a metre.
    const CliRun direct = testing::runCli({"sheet-at", p.lat, p.lon});
    ASSERT_EQ(direct.status, 0) << direct.err;
    const std::string last = direct.out.substr(direct.out.rfind("UTM "));
    std::istringstream ours(last.substr(4)), theirs(geoConvert("-u -p 3", latLon));
    std::string zoneOurs, zoneTheirs;
    double eOurs, nOurs, eTheirs, nTheirs;
    ours >> zoneOurs >> eOurs >> nOurs;
    theirs >> zoneTheirs >> eTheirs >> nTheirs;
    for (char& c : zoneTheirs) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(zoneOurs, zoneTheirs);
    EXPECT_LE(std::fabs(eOurs - eTheirs), 0.05 + 1e-9) << last;
    EXPECT_LE(std::fabs(nOurs - nTheirs), 0.05 + 1e-9) << last;

    // A UTM position (to the metre, as receivers show it), with its hemisphere and with its band
    // letter, gives the same lines as the lat/lon it stands for, by GeoConvert's reckoning.
    const std::string utm = geoConvert("-u", latLon);                        // "43n 712114 3170028"
    const std::string band(1, geoConvert("-m", latLon)[utm.find(' ') - 1]);  // "43RGM..." -> R
    const std::string standsFor = geoConvert("-g -p 9", utm);                // "lat lon"
    const std::string lat = standsFor.substr(0, standsFor.find(' '));
    const std::string lon = standsFor.substr(standsFor.find(' ') + 1);
    const CliRun expected = testing::runCli({"sheet-at", lat, lon});
    ASSERT_EQ(expected.status, 0) << expected.err;
    const std::string zone = utm.substr(0, utm.find(' ') - 1);
    const std::string rest = utm.substr(utm.find(' '));
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"sheet-at", zone + "N" + rest},
             {"sheet-at", zone + band + rest},
             {"sheet-at", zone + "n", rest.substr(1, rest.rfind(' ') - 1), rest.substr(rest.rfind(' ') + 1)}}) {
      SCOPED_TRACE(args[1]);
      const CliRun r = testing::runCli(args);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, expected.out);
    }
  }
}

TEST_F(UtmAgainstGeoConvert, ABandLetterThatContradictsTheNorthingIsAnError) {
  // 3170000 m north in zone 43 is band R; Q lies south of it, S north.
  for (const char* bad : {"43Q 712345 3170000", "43P 712345 3170000", "43X 712345 3170000"}) {
    SCOPED_TRACE(bad);
    const CliRun r = testing::runCli({"sheet-at", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(has(r.err, std::string("\"") + bad + "\" is not a UTM position (band ")) << r.err;
    EXPECT_TRUE(has(r.err, "which lies in band R")) << r.err;
  }
  // GeoConvert agrees on the band.
  EXPECT_EQ(geoConvert("-m", "43n 712345 3170000").substr(0, 3), "43R");
}

}  // namespace
}  // namespace parvell
