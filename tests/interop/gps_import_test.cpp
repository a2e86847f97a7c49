// gps import of the formats GDAL reads: files the tests write by hand (GPX, KML, GeoJSON), one
// ogr2ogr reprojects (a Shapefile in UTM), and the exports of gps mif --to read back whole.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_run.h"
#include "gis_export.h"
#include "shell_run.h"
#include "temp_drives.h"
#include "util/dms.h"
#include "util/numbers.h"
#include "util/text.h"

namespace parvell {
namespace {

namespace fs = std::filesystem;
using testing::TempDrives;

// One record of gps1.csv as the readers take it apart.
struct Record {
  // Latitude comes before longitude here, as in a line of gps1.csv, while Expected lists longitude
  // first; expectRecords pairs x with lon and y with lat.
  std::string ser;
  double y = 0, x = 0;
  std::string detail, ang, dist;
};

// Works on its own copy of the line: every nextField call cuts the first field off, so the calls
// must stay in column order and whatever is left after five of them is the distance. "SET-1,
// 12~0~0, 76~0~0, A,," gives SET-1, y 12, x 76, detail "A" and two empty texts. Only the detail is
// trimmed here.
Record parse(std::string line) {
  Record r;
  r.ser = nextField(line);
  r.y = dmsToDecimal(nextField(line));
  r.x = dmsToDecimal(nextField(line));
  r.detail = trimBlanks(nextField(line));
  r.ang = nextField(line);
  r.dist = line;
  return r;
}

// GoogleTest builds a fresh fixture for each test, so no test sees the files of another. Within
// one test the drives persist, which is why the loops below remove or rewrite gps1.csv themselves.
class GpsImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp also keeps the test body from running, so a build without the exports
    // reports these tests as skipped, not failed.
    if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  }
  // Puts the drives option and the gps command in front of the given arguments, so a test passes
  // only what follows gps. The list is taken by value, which leaves the caller's own vector
  // unchanged.
  testing::CliRun gps(std::vector<std::string> args) {
    args.insert(args.begin(), {"--drives", drives.root().string(), "gps"});
    return testing::runCli(args);
  }
  // The records of gps1.csv.
  std::vector<Record> records() const {
    // Splits the file at each CRLF, stepping over both bytes. Text after the last CRLF is not
    // returned, so a last record written without its line end shows up as a count one too small in
    // expectRecords.
    std::vector<Record> out;
    const std::string text = drives.get("c/temp/gps1.csv");
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      out.push_back(parse(text.substr(start, end - start)));
    }
    return out;
  }
  TempDrives drives;
};

// One point a test expects: its position and name.
struct Expected {
  // Longitude first, the order of KML and GeoJSON coordinates, so the expected values can be
  // compared by eye with the inputs. GPX attributes in this file are written latitude first.
  double lon, lat;
  std::string name;
};

// Checks the whole set, not just the imported part: serials must run from SET-1 without a gap, so
// the import has to start from an empty set. Angle and distance must be empty, since the imported
// points carry neither.
void expectRecords(const std::vector<Record>& got, const std::vector<Expected>& want, double tolerance) {
  // Stops before the loop could index past the shorter vector. The assertion leaves only this
  // function; the calling test goes on to its next statement or case.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].ser, "SET-" + std::to_string(i + 1));
    EXPECT_NEAR(got[i].x, want[i].lon, tolerance);
    EXPECT_NEAR(got[i].y, want[i].lat, tolerance);
    EXPECT_EQ(got[i].detail, want[i].name);
    EXPECT_EQ(got[i].ang, "");
    EXPECT_EQ(got[i].dist, "");
  }
}

// A thousandth of a second of arc, in degrees.
constexpr double kMilliSecond = 0.001 / 3600;

// The exports of a set of 50 stations, imported into an empty set: the same positions (within a
// thousandth of a second) and the same names, GPX among them (its waypoints are named by the
// Detail, which a receiver shows).
TEST_F(GpsImport, ExportedSetsComeBackWhole) {
  std::string set;
  std::vector<Expected> stations;
  // Latitudes run from about -19.01 to 29.38 and change sign between stations 20 and 21, so both
  // hemispheres are covered. Longitudes stay between 70 and 77, because a longitude of 0 or less
  // would be left out on import.
  for (int i = 1; i <= 50; ++i) {
    const double lat = -20 + i * 0.987654321;
    const double lon = 70 + i * 0.123456789;
    const DmsTexts y = dmsTexts(lat), x = dmsTexts(lon);
    // Every seventh name ends in a byte above 127, the single-byte form of an accented e. The name
    // has to survive the trip through the exported format and return as that same one byte.
    const std::string name = "Station " + std::to_string(i) + (i % 7 == 0 ? " Relev\xE9" : "");
    set += "SET-" + std::to_string(i) + ", " + y.degrees + "~" + y.minutes + "~" + y.seconds + ", " + x.degrees + "~" +
           x.minutes + "~" + x.seconds + ", " + name + ",,\r\n";
    // The expected position is worked out from the texts written to the set, not from lat and lon,
    // so what the seconds lose in being written as text does not count against the tolerance.
    stations.push_back({dmsToDecimal(x.degrees + "~" + x.minutes + "~" + x.seconds),
                        dmsToDecimal(y.degrees + "~" + y.minutes + "~" + y.seconds), name});
  }
  struct Case {
    const char* exported;
    const char* imported;  // formats of one layer a file hold the stations apart
  };
  for (const Case& c : {Case{"r.gpx", "r.gpx"}, Case{"r.kml", "r.kml"}, Case{"r.geojson", "r_stations.geojson"},
                        Case{"r.gpkg", "r.gpkg"}, Case{"r.shp", "r_stations.shp"}}) {
    SCOPED_TRACE(c.exported);
    // Written again for each format, because the previous pass removed the set and then filled it
    // by its own import.
    drives.put("c/temp/gps1.csv", set);
    // Nothing but the extension of the file name tells the command which format to write.
    ASSERT_EQ(gps({"mif", "--to", std::string("c:\\temp\\") + c.exported}).status, 0);
    // Without this the import would add its points to the 50 stations already there, and both the
    // count and the serials would be wrong.
    fs::remove(drives.temp() / "gps1.csv");
    const testing::CliRun r = gps({"import", std::string("c:\\temp\\") + c.imported});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("Imported 50 points from c:\\temp\\") + c.imported + "\n");
    EXPECT_EQ(r.err, "");
    expectRecords(records(), stations, kMilliSecond);
  }
}

// Four waypoints, a route of two points and a track whose segments hold 2, 1 and 3 points, so each
// kind gives a different count. The names bring a comma, a line break and a character outside
// ASCII; one waypoint lies west of Greenwich.
const char* const kGpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
  <wpt lat="12.5" lon="76.75"><name>Well</name></wpt>
  <wpt lat="12.6" lon="76.85"><name>Gate, north
side</name></wpt>
  <wpt lat="51.48" lon="-0.1"><name>Greenwich west</name></wpt>
  <wpt lat="-12.25" lon="130.5"><name>Darwin &#8364;</name></wpt>
  <rte><name>r</name>
    <rtept lat="10.1" lon="77.1"><name>R1</name></rtept>
    <rtept lat="10.2" lon="77.2"><name>R2</name></rtept>
  </rte>
  <trk><name>t</name>
    <trkseg><trkpt lat="11.1" lon="78.1"/><trkpt lat="11.2" lon="78.2"/></trkseg>
    <trkseg><trkpt lat="11.3" lon="78.3"/></trkseg>
    <trkseg><trkpt lat="11.4" lon="78.4"/><trkpt lat="11.5" lon="78.5"/><trkpt lat="11.6" lon="78.6"/></trkseg>
  </trk>
</gpx>
)";

// Imports the same file once per set of options and compares the points, the count printed and all
// of stderr. Leaving out a waypoint is a warning only: the exit status stays 0 and the count
// printed is that of the points taken, 3 of 4.
TEST_F(GpsImport, GpxWaypointsTracksAndRoutesEachOnRequest) {
  struct Case {
    std::vector<std::string> options;
    std::vector<Expected> points;
    const char* err;
  };
  // A comma or line break inside a name would break up the record, so each becomes a blank: "Gate,
  // north" has its comma replaced beside an existing blank, hence the two blanks. The euro sign
  // &#8364; arrives as the single byte 0x80. Darwin is the file's fourth waypoint but becomes
  // SET-3, as serials count only the points kept.
  const std::vector<Case> cases = {
      {{},
       {{76.75, 12.5, "Well"}, {76.85, 12.6, "Gate  north side"}, {130.5, -12.25, "Darwin \x80"}},
       "parvell-cli: warning: Left out point 3 (Greenwich west): its longitude -0.100000 is 0 or less, which a "
       "record cannot hold as a fix\n"},
      {{"--tracks"},
       {{78.1, 11.1, ""}, {78.2, 11.2, ""}, {78.3, 11.3, ""}, {78.4, 11.4, ""}, {78.5, 11.5, ""}, {78.6, 11.6, ""}},
       ""},
      {{"--routes"}, {{77.1, 10.1, "R1"}, {77.2, 10.2, "R2"}}, ""},
      {{"--layer", "route_points"}, {{77.1, 10.1, "R1"}, {77.2, 10.2, "R2"}}, ""},
      // The layers as GDAL names them; a route's and a track's points are those of its lines.
      {{"--layer", "routes"}, {{77.1, 10.1, "R1"}, {77.2, 10.2, "R2"}}, ""},
      {{"--layer", "waypoints"},
       {{76.75, 12.5, "Well"}, {76.85, 12.6, "Gate  north side"}, {130.5, -12.25, "Darwin \x80"}},
       "parvell-cli: warning: Left out point 3 (Greenwich west): its longitude -0.100000 is 0 or less, which a "
       "record cannot hold as a fix\n"},
      {{"--layer", "track_points"},
       {{78.1, 11.1, ""}, {78.2, 11.2, ""}, {78.3, 11.3, ""}, {78.4, 11.4, ""}, {78.5, 11.5, ""}, {78.6, 11.6, ""}},
       ""},
      {{"--layer", "tracks"},
       {{78.1, 11.1, ""}, {78.2, 11.2, ""}, {78.3, 11.3, ""}, {78.4, 11.4, ""}, {78.5, 11.5, ""}, {78.6, 11.6, ""}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "waypoints" : c.options[0] + " " + c.options.back());
    // Each case needs an empty set to start at SET-1. On the first pass there is nothing to
    // remove, which fs::remove accepts without an error.
    fs::remove(drives.temp() / "gps1.csv");
    drives.put("c/temp/day.gpx", kGpx);
    std::vector<std::string> args = {"import", "c:\\temp\\day.gpx"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const testing::CliRun r = gps(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Imported " + std::to_string(c.points.size()) + " points from c:\\temp\\day.gpx\n");
    EXPECT_EQ(r.err, c.err);
    expectRecords(records(), c.points, kMilliSecond);
  }
}

// Only the two Point placemarks count; the road between them adds nothing without --tracks. The
// altitude of 900 in the first one has no place in a record and must not disturb the position.
TEST_F(GpsImport, KmlPlacemarksOfAFolder) {
  drives.put("c/temp/p.kml", R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document><name>survey</name>
  <Folder><name>Wells</name>
    <Placemark><name>North well</name><Point><coordinates>76.5,12.25,900</coordinates></Point></Placemark>
    <Placemark><name>South well</name><Point><coordinates>76.6,12.15</coordinates></Point></Placemark>
    <Placemark><name>Road</name><LineString><coordinates>76.5,12.25 76.6,12.15</coordinates></LineString></Placemark>
  </Folder>
</Document></kml>
)");
  const testing::CliRun r = gps({"import", "c:\\temp\\p.kml"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Imported 2 points from c:\\temp\\p.kml\n");
  expectRecords(records(), {{76.5, 12.25, "North well"}, {76.6, 12.15, "South well"}}, kMilliSecond);
}

// A Shapefile in UTM zone 43 N (what ogr2ogr makes of a GeoJSON in WGS 84) comes back in degrees.
// Points inside a KML MultiGeometry or a GeoJSON GeometryCollection are points; with --tracks the
// vertices of a gx:Track and a LineString are too. A file of lines only says how to take them.
TEST_F(GpsImport, CollectionsTracksAndLinesOfKmlAndGeoJson) {
  // One placemark of each kind: two points in a MultiGeometry, a gx:Track and a LineString. The
  // coordinates of gx:coord are parted by blanks, those of the other elements by commas.
  const std::string kml = R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2" xmlns:gx="http://www.google.com/kml/ext/2.2"><Document>
<Placemark><name>pair</name><MultiGeometry><Point><coordinates>76.1,12.1</coordinates></Point>
<Point><coordinates>76.2,12.2</coordinates></Point></MultiGeometry></Placemark>
<Placemark><name>walk</name><gx:Track><when>2026-01-01T00:00:00Z</when><when>2026-01-01T00:01:00Z</when>
<gx:coord>77.1 13.1 0</gx:coord><gx:coord>77.2 13.2 0</gx:coord></gx:Track></Placemark>
<Placemark><name>road</name><LineString><coordinates>78.1,14.1 78.2,14.2</coordinates></LineString></Placemark>
</Document></kml>
)";
  // A single feature with a Point, a MultiPoint and a LineString nested in one collection. All the
  // points taken from it get the feature's name, "set".
  const std::string geojson =
      R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "set"},
      "geometry": {"type": "GeometryCollection", "geometries": [{"type": "Point", "coordinates": [79.1, 15.1]},
      {"type": "MultiPoint", "coordinates": [[79.2, 15.2], [79.3, 15.3]]},
      {"type": "LineString", "coordinates": [[79.4, 15.4], [79.5, 15.5]]}]}}]})";
  const std::string lines = R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document><Placemark><name>road</name>
<LineString><coordinates>78.1,14.1 78.2,14.2 78.3,14.3</coordinates></LineString></Placemark></Document></kml>
)";
  struct Case {
    const char* file;
    std::string bytes;
    bool tracks;
    std::vector<Expected> points;
    std::string err;
  };
  // Points are expected in file order. The same bytes are imported with and without --tracks, so
  // the difference between the two lists is just the vertices of lines and tracks: 2 against 6 for
  // the KML, 3 against 5 for the GeoJSON.
  const std::vector<Case> cases = {
      {"c.kml", kml, false, {{76.1, 12.1, "pair"}, {76.2, 12.2, "pair"}}, ""},
      {"c.kml",
       kml,
       true,
       {{76.1, 12.1, "pair"},
        {76.2, 12.2, "pair"},
        {77.1, 13.1, "walk"},
        {77.2, 13.2, "walk"},
        {78.1, 14.1, "road"},
        {78.2, 14.2, "road"}},
       ""},
      {"c.geojson", geojson, false, {{79.1, 15.1, "set"}, {79.2, 15.2, "set"}, {79.3, 15.3, "set"}}, ""},
      {"c.geojson",
       geojson,
       true,
       {{79.1, 15.1, "set"}, {79.2, 15.2, "set"}, {79.3, 15.3, "set"}, {79.4, 15.4, "set"}, {79.5, 15.5, "set"}},
       ""},
      {"l.kml",
       lines,
       false,
       {},
       "parvell-cli: warning: c:\\temp\\l.kml holds 3 points of tracks and lines: add --tracks\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.tracks ? " --tracks" : ""));
    fs::remove(drives.temp() / "gps1.csv");
    drives.put(std::string("c/temp/") + c.file, c.bytes);
    std::vector<std::string> args = {"import", std::string("c:\\temp\\") + c.file};
    if (c.tracks) args.push_back("--tracks");
    const testing::CliRun r = gps(args);
    EXPECT_EQ(r.err, c.err);
    // An import that finds no point to take ends with status 1, even though what it prints is a
    // warning.
    EXPECT_EQ(r.status, c.points.empty() ? 1 : 0);
    // The set was removed above and a case without points is not expected to create it, so there
    // is no file to read then.
    if (!c.points.empty()) expectRecords(records(), c.points, kMilliSecond);
  }
}

// Thinned, each line of a KML or GeoJSON is a segment of its own, as a GPX track's segment is:
// its first and last points are kept, never only the first and last of the whole file.
TEST_F(GpsImport, ThinnedLinesKeepTheEndsOfEachLine) {
  // Lines of 5, 3 and 3 points. The last two share one placemark and so one name, which means the
  // ends at 77.3 and 78.1 are kept only if segments are told apart by line and not by placemark or
  // name.
  const std::string kml = R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document>
<Placemark><name>north</name><LineString><coordinates>76.1,12.1 76.2,12.2 76.3,12.3 76.4,12.4 76.5,12.5</coordinates>
</LineString></Placemark>
<Placemark><name>south</name><MultiGeometry><LineString><coordinates>77.1,11.1 77.2,11.2 77.3,11.3</coordinates>
</LineString><LineString><coordinates>78.1,10.1 78.2,10.2 78.3,10.3</coordinates></LineString></MultiGeometry>
</Placemark></Document></kml>
)";
  drives.put("c/temp/lines.kml", kml);
  // A step of 100 is longer than any of the lines, so nothing between their ends survives: 11
  // points become 6. Taken as one run, the file would keep just 76.1 and 78.3.
  const testing::CliRun r = gps({"import", "c:\\temp\\lines.kml", "--tracks", "--every", "100"});
  ASSERT_EQ(r.status, 0) << r.err;
  expectRecords(records(),
                {{76.1, 12.1, "north"},
                 {76.5, 12.5, "north"},
                 {77.1, 11.1, "south"},
                 {77.3, 11.3, "south"},
                 {78.1, 10.1, "south"},
                 {78.3, 10.3, "south"}},
                kMilliSecond);
}

TEST_F(GpsImport, ShapefileInUtmIsReprojected) {
  // A missing ogr2ogr fails the test here, unlike a build without GIS exports, which skips it.
  ASSERT_TRUE(testing::toolRuns("ogr2ogr")) << "gdal-bin is not installed";
  const fs::path source = drives.put("c/temp/wgs.geojson", R"({"type": "FeatureCollection", "features": [
 {"type": "Feature", "properties": {"Name": "Temple"}, "geometry": {"type": "Point", "coordinates": [75.123456, 12.654321]}},
 {"type": "Feature", "properties": {"Name": "Tank"}, "geometry": {"type": "MultiPoint", "coordinates": [[74.5, 13.5], [76.0, 11.0]]}}
]})");
  // A Shapefile holds one type of shape, so the Point and the MultiPoint of the source are both
  // written as MULTIPOINT. EPSG:32643 is UTM zone 43 N on WGS 84, in metres. The target comes
  // before the source in the arguments of ogr2ogr.
  testing::runShellChecked("ogr2ogr -f \"ESRI Shapefile\" -nlt MULTIPOINT -t_srs EPSG:32643 " +
                           testing::shellQuoted(drives.temp() / "utm.shp") + " " + testing::shellQuoted(source));
  // Proves that the input really is projected; were it still in degrees, the import would pass
  // without reprojecting anything.
  EXPECT_NE(drives.get("c/temp/utm.prj").find("UTM_Zone_43N"), std::string::npos);
  const testing::CliRun r = gps({"import", "c:\\temp\\utm.shp"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Imported 3 points from c:\\temp\\utm.shp\n");
  // The two points of the Tank feature become two records with the same name.
  expectRecords(records(), {{75.123456, 12.654321, "Temple"}, {74.5, 13.5, "Tank"}, {76.0, 11.0, "Tank"}},
                kMilliSecond);
}

// A Shapefile without its .prj: its points read as WGS 84 longitude and latitude while they could
// be that; a UTM one that lost its .prj is refused, saying why, rather than read as degrees.
TEST_F(GpsImport, AShapefileWithoutItsPrj) {
  ASSERT_TRUE(testing::toolRuns("ogr2ogr")) << "gdal-bin is not installed";
  const fs::path source = drives.put("c/temp/wgs.geojson", R"({"type": "FeatureCollection", "features": [
 {"type": "Feature", "properties": {"Name": "Temple"}, "geometry": {"type": "Point", "coordinates": [75.5, 12.5]}}]})");
  // One pass keeps the degrees of the source, the other projects them to metres, where the point
  // lies near 554000 east and 1.38 million north, far outside any longitude or latitude.
  for (const char* srs : {"", " -t_srs EPSG:32643"}) {
    SCOPED_TRACE(srs);
    testing::runShellChecked(std::string("ogr2ogr -f \"ESRI Shapefile\"") + srs + " " +
                             testing::shellQuoted(drives.temp() / "noprj.shp") + " " + testing::shellQuoted(source));
    fs::remove(drives.temp() / "noprj.prj");
    // Clears the set that the first pass imports, so that the check below for a missing gps1.csv
    // means something in the second.
    fs::remove(drives.temp() / "gps1.csv");
    const testing::CliRun r = gps({"import", "c:\\temp\\noprj.shp"});
    if (*srs == '\0') {
      ASSERT_EQ(r.status, 0) << r.err;
      expectRecords(records(), {{75.5, 12.5, "Temple"}}, kMilliSecond);
      EXPECT_EQ(r.err,
                "parvell-cli: warning: c:\\temp\\noprj.shp: no coordinate system (.prj missing): read as WGS 84 "
                "longitude and latitude\n");
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("no coordinate system (.prj missing), and its coordinates are no longitude and latitude"),
                std::string::npos)
          << r.err;
      // A refused file must not even leave an empty set behind.
      EXPECT_FALSE(drives.exists("c/temp/gps1.csv"));
    }
    // ogr2ogr does not replace an existing layer unless told to, so the second pass needs the name
    // free. The .prj is already gone, and fs::remove accepts an extension that was never written.
    for (const char* ext : {".shp", ".shx", ".dbf", ".cpg"}) fs::remove(drives.temp() / (std::string("noprj") + ext));
  }
}

TEST_F(GpsImport, LayersByName) {
  // 36 seconds are a hundredth of a degree, so the second station is expected at 76.01, 12.01.
  drives.put("c/temp/gps1.csv", "SET-1, 12~0~0, 76~0~0, A,,\r\nSET-2, 12~0~36, 76~0~36, B,,\r\n");
  ASSERT_EQ(gps({"mif", "--to", "c:\\temp\\r.gpkg"}).status, 0);
  fs::remove(drives.temp() / "gps1.csv");
  testing::CliRun r = gps({"import", "c:\\temp\\r.gpkg", "--layer", "stations"});
  ASSERT_EQ(r.status, 0) << r.err;
  expectRecords(records(), {{76, 12, "A"}, {76.01, 12.01, "B"}}, kMilliSecond);
  // A line layer has no points; a layer the file lacks is named with those it has.
  r = gps({"import", "c:\\temp\\r.gpkg", "--layer", "traverse"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "No points found in c:\\temp\\r.gpkg\n");
  // Asking for an unknown layer is an error on stderr that lists the layers there are, while a
  // layer without points is reported on stdout; both end with status 1.
  r = gps({"import", "c:\\temp\\r.gpkg", "--layer", "wells"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Cannot read c:\\temp\\r.gpkg: it has no layer wells (its layers: stations, traverse)\n");
  // Still the two stations of the first import: neither of the failed ones added to the set or
  // emptied it.
  EXPECT_EQ(records().size(), 2u);
}

// Each file is imported into a set that already has one line, and that line must come back byte
// for byte, whether the import finds no points, finds too many or cannot read the file.
TEST_F(GpsImport, FilesThatGiveNoRecordsLeaveTheSetAsItWas) {
  const std::string set = "SET-1, 12~0~0, 76~0~0, A,,\r\n";
  std::string many = R"({"type": "FeatureCollection", "features": [)";
  // 1200 points from longitude 76 to 76.1199 in steps of 0.0001, all different. With the line
  // already in the set that makes 1201, over the limit of 999, and the import takes none of them
  // instead of filling the set up.
  for (int i = 0; i < 1200; ++i) {
    many += std::string(i ? "," : "") +
            R"({"type": "Feature", "properties": {}, "geometry": {"type": "Point", "coordinates": [)" +
            std::to_string(76 + i / 10000.0) + ", 12]}}";
  }
  many += "]}";
  struct Case {
    const char* file;
    std::string bytes;
    const char* out;
    const char* err;  // the start of stderr
  };
  const std::vector<Case> cases = {
      {"lines.geojson",
       R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {}, "geometry": {"type": "LineString", "coordinates": [[76, 12], [77, 13]]}}]})",
       "No points found in c:\\temp\\lines.geojson\n", ""},
      {"many.geojson", many, "",
       "c:\\temp\\many.geojson holds 1200 points; with the 1 lines of the set that is more than the 999 "
       "lines a set can hold, so none was added (take fewer with --thin METRES, --every N or --first N)\n"},
      // The program's own GPX reader names the file and the line, as every reader of its own does.
      {"bad.gpx", "this is no GPX file\n", "", "parvell-cli: c:\\temp\\bad.gpx ("},
      {"empty.kml", "", "", "Cannot read c:\\temp\\empty.kml: GDAL cannot open it as a vector file ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    drives.put("c/temp/gps1.csv", set);
    drives.put(std::string("c/temp/") + c.file, c.bytes);
    const testing::CliRun r = gps({"import", std::string("c:\\temp\\") + c.file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix. The tail of a reader's message is left open, and a case with an empty err does not
    // check stderr at all.
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    EXPECT_EQ(drives.get("c/temp/gps1.csv"), set);
  }
  // The reason names the file it could not read.
  drives.put("c/temp/bad.gpx", "this is no GPX file\n");
  // Run apart from the table because the reason holds the host path of the temporary folder, which
  // is known only at run time; the table checks the c:\temp form that comes before it.
  const testing::CliRun r = gps({"import", "c:\\temp\\bad.gpx"});
  EXPECT_NE(r.err.find((drives.temp() / "bad.gpx").string()), std::string::npos) << r.err;
}

}  // namespace
}  // namespace parvell
