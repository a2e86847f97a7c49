// The GPX reader on files in the shapes receivers and other programs write: GPX 1.0 and 1.1, two
// tracks of several segments, extensions, a namespace prefix, UTF-16 and windows-1251, names in
// Devanagari and Tamil, and every position that is not a number.

#include "gpx_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"

namespace parvell {
namespace {

using Lines = std::vector<std::string>;

// Longitude comes first here, while the files mostly write lat first. Expected values in the
// tables below must be given as lon, lat: the waypoint lat="28.5245" lon="77.1855" is expected as
// {77.1855, 28.5245}.
struct Point {
  double lon, lat;
  std::string name;
};

// The count is asserted before the loop so that got.points is never indexed past its end. A failed
// ASSERT leaves only this helper: the calling test goes on to its next check.
void expectPoints(const GpxPoints& got, const std::vector<Point>& want) {
  ASSERT_EQ(got.points.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_DOUBLE_EQ(got.points[i].lon, want[i].lon) << i;
    EXPECT_DOUBLE_EQ(got.points[i].lat, want[i].lat) << i;
    EXPECT_EQ(got.points[i].name, want[i].name) << i;
  }
}

// Holds decoys a reader could take by mistake: a gpxx:name inside the first waypoint's extensions,
// and a trkpt inside the second track's extensions. The tracks case expects four points from three
// segments, so neither a second segment nor a second track may be lost, and the decoy at 1, 1 must
// not appear.
const char* kDay11 = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="receiver" xmlns="http://www.topografix.com/GPX/1/1"
     xmlns:gpxx="http://www.garmin.com/xmlschemas/GpxExtensions/v3">
  <metadata><name>day</name></metadata>
  <wpt lat="28.5245" lon="77.1855"><ele>238</ele><time>2026-11-02T08:00:00Z</time>
    <name>कुतुब मीनार</name><extensions><gpxx:WaypointExtension><gpxx:name>not this</gpxx:name>
    </gpxx:WaypointExtension></extensions></wpt>
  <wpt lat="10.7828" lon="79.1318"><name>தஞ்சாவூர்</name><desc>temple</desc></wpt>
  <rte><name>r</name><rtept lat="10.1" lon="77.1"><name>R1</name></rtept></rte>
  <trk><name>one</name>
    <trkseg><trkpt lat="12.1" lon="76.1"/><trkpt lat="12.2" lon="76.2"/></trkseg>
    <trkseg><trkpt lat="12.3" lon="76.3"><name>T3</name></trkpt></trkseg>
  </trk>
  <trk><name>two</name><trkseg><trkpt lat="12.4" lon="76.4"/></trkseg>
    <extensions><trkpt lat="1" lon="1"/></extensions></trk>
</gpx>
)";

// Every element carries the prefix g, so a reader that matches the bare text "wpt" or "trkpt"
// finds nothing. There is no route, which the last case below relies on for its hint. The waypoint
// has an elevation but no time, and the same joint note is still expected.
const char* kDay10 = R"(<?xml version="1.0"?>
<g:gpx version="1.0" xmlns:g="http://www.topografix.com/GPX/1/0">
<g:wpt lat="-12.25" lon="130.5"><g:name>Darwin</g:name><g:ele>30</g:ele></g:wpt>
<g:trk><g:trkseg><g:trkpt lat="1.5" lon="2.5"/></g:trkseg></g:trk>
</g:gpx>
)";

TEST(GpxReader, WaypointsRoutesAndEveryTrackSegment) {
  struct Case {
    const char* what;
    const char* file;
    GpxPointKind kind;
    std::vector<Point> points;
    Lines notes;
  };
  const std::vector<Case> cases = {
      {"1.1 waypoints",
       kDay11,
       GpxPointKind::Waypoints,
       {{77.1855, 28.5245, "कुतुब मीनार"}, {79.1318, 10.7828, "தஞ்சாவூர்"}},
       {"elevation and time of 1 point is not kept", "descriptions of 1 point are not kept"}},
      {"1.1 tracks, two of several segments, extensions ignored",
       kDay11,
       GpxPointKind::Tracks,
       {{76.1, 12.1, ""}, {76.2, 12.2, ""}, {76.3, 12.3, "T3"}, {76.4, 12.4, ""}},
       {}},
      {"1.1 routes", kDay11, GpxPointKind::Routes, {{77.1, 10.1, "R1"}}, {}},
      {"1.0 with a namespace prefix",
       kDay10,
       GpxPointKind::Waypoints,
       {{130.5, -12.25, "Darwin"}},
       {"elevation and time of 1 point is not kept"}},
      {"1.0 tracks", kDay10, GpxPointKind::Tracks, {{2.5, 1.5, ""}}, {}},
      {"only tracks: the hint",
       kDay10,
       GpxPointKind::Routes,
       {},
       {"day.gpx holds 1 track point in 1 track: add --tracks"}},
  };
  // Notes are compared as a whole list, so their order and an unexpected extra note both count.
  // kDay11 tracks expect none, although waypoints in the same file have an elevation and a
  // description: only the kind asked for is reported on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GpxPoints got = readGpxText(c.file, c.kind, "day.gpx");
    expectPoints(got, c.points);
    EXPECT_EQ(got.notes, c.notes);
  }
}

// What a set does not keep is said of the points kept: a description or an elevation of a point
// the thinning dropped is no loss to the set.
TEST(GpxReader, WhatIsNotKeptIsCountedOverThePointsKept) {
  std::string file = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>";
  for (int i = 0; i < 10; ++i) {
    // One digit per point gives latitudes 12.0 to 12.9. Each point carries both an elevation and a
    // description, so the counts in the notes must equal the number of points kept.
    file += "<trkpt lat=\"12." + std::to_string(i) + "\" lon=\"76\"><ele>1</ele><desc>d</desc></trkpt>";
  }
  file += "</trkseg></trk></gpx>";
  // Every 4th with the segment's ends: points 1, 4, 8 and 10.
  const GpxPoints got = readGpxText(file, GpxPointKind::Tracks, "t.gpx", {Thinning::Mode::Every, 0, 4});
  // Ten points go in. A count taken before the thinning would say 10 in both notes instead of 4.
  ASSERT_EQ(got.points.size(), 4u);
  EXPECT_EQ(got.notes, (Lines{"elevation and time of 4 points are not kept", "descriptions of 4 points are not kept"}));
}

TEST(GpxReader, TracksOnlySaysSoForWaypoints) {
  std::string file = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">";
  for (int t = 0; t < 2; ++t) {
    file += "<trk><trkseg>";
    // All points share one position, and the expected total is still 2 tracks x 5 points = 10:
    // repeated positions are counted, not merged.
    for (int i = 0; i < 5; ++i) file += "<trkpt lat=\"1\" lon=\"2\"/>";
    file += "</trkseg></trk>";
  }
  file += "<rte><rtept lat=\"1\" lon=\"2\"/></rte></gpx>";
  const GpxPoints got = readGpxText(file, GpxPointKind::Waypoints, "t.gpx");
  // Finding none of the kind asked for is no error: the result is empty, with one note for each
  // other kind present, tracks before routes.
  EXPECT_TRUE(got.points.empty());
  EXPECT_EQ(got.notes, (Lines{"t.gpx holds 10 track points in 2 tracks: add --tracks",
                              "t.gpx holds 1 route point in 1 route: add --routes"}));
}

// Numbers are read strictly: a point whose position is no decimal number, or lies off the globe,
// is left out and named by its number among the waypoints and its line.
TEST(GpxReader, PositionsThatAreNotNumbersAreLeftOutByPlace) {
  struct Case {
    std::string attributes;
    std::string note;  // empty: read
  };
  const std::vector<Case> cases = {
      {R"(lat="28,6" lon="77,2")", R"(lat "28,6" is not a number)"},
      {R"(lat="abc" lon="77.2")", R"(lat "abc" is not a number)"},
      {R"(lat="28.6S" lon="77.2")", R"(lat "28.6S" is not a number)"},
      {R"(lat="28.6" lon="")", R"(lon "" is not a number)"},
      {R"(lat="28.6" lon="nan")", R"(lon "nan" is not a number)"},
      {R"(lat="28.6" lon="1e2")", R"(lon "1e2" is not a number)"},
      {R"(lat="28.6" lon="7.7.2")", R"(lon "7.7.2" is not a number)"},
      {R"(lat="91" lon="77.2")", "lat 91 is out of range"},
      {R"(lat="28.6" lon="-180.5")", "lon -180.5 is out of range"},
      {R"(lat="28.6")", "lon is missing"},
      {R"(lat=" +28.6 " lon="-.5")", ""},
      {R"(lat="28." lon="77")", ""},
  };
  std::string file = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  for (const Case& c : cases) file += "<wpt " + c.attributes + "><name>n</name></wpt>\n";
  file += "</gpx>\n";
  const GpxPoints got = readGpxText(file, GpxPointKind::Waypoints, "bad.gpx");
  Lines want;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].note.empty()) {
      ++kept;
    } else {
      want.push_back("waypoint " + std::to_string(i + 1) + " (line " + std::to_string(i + 2) + "): " + cases[i].note);
    }
  }
  EXPECT_EQ(got.notes, want);
  ASSERT_EQ(got.points.size(), kept);
  // The first point kept is the eleventh case, " +28.6 " and "-.5": surrounding spaces, a plus
  // sign and a missing leading digit are accepted.
  EXPECT_DOUBLE_EQ(got.points[0].lat, 28.6);
  EXPECT_DOUBLE_EQ(got.points[0].lon, -0.5);
}

// The encodings expat knows and the Windows code pages; the names come out as UTF-8.
TEST(GpxReader, EncodingsOfRealFiles) {
  // Left open inside the name element, so that each file adds its name in its own encoding and
  // then the closing tags.
  const std::string body = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"55.75\" lon=\"37.62\"><name>";
  // "Москва" in windows-1251.
  const std::string cp1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + body +
                             "\xCC\xEE\xF1\xEA\xE2\xE0</name></wpt></gpx>";
  std::string utf16 = "\xFF\xFE";  // UTF-16 little-endian with its mark
  // Following each char with a zero byte is right UTF-16 only for ASCII, which is why the name
  // here is spelt Moskva. No XML declaration names the encoding, so the mark alone has to tell it.
  for (const char c : body + "Moskva</name></wpt></gpx>") {
    utf16 += c;
    utf16 += '\0';
  }
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body +
                             "W\xFCrzburg</name></wpt></gpx>";
  struct Case {
    std::string file;
    std::string name;
  };
  for (const Case& c : {Case{cp1251, "Москва"}, Case{utf16, "Moskva"}, Case{latin1, "Würzburg"}}) {
    const GpxPoints got = readGpxText(c.file, GpxPointKind::Waypoints, "e.gpx");
    ASSERT_EQ(got.points.size(), 1u);
    EXPECT_EQ(got.points[0].name, c.name);
  }
}

TEST(GpxReader, FilesThatAreNoGpxSayWhy) {
  struct Case {
    std::string file;
    std::string message;
  };
  // The kml and KOI8-R files are well-formed, so these two are refused for their root element and
  // their encoding, not for their syntax.
  const std::vector<Case> cases = {
      {"this is no GPX file\n", "Cannot read x.gpx: line 1: syntax error"},
      {"", "Cannot read x.gpx: line 1: no element found"},
      {"<kml><Placemark/></kml>", "Cannot read x.gpx: it is no GPX file (its root element is kml)"},
      {"<gpx><wpt lat=\"1\" lon=\"2\"></gpx>", "Cannot read x.gpx: line 1: mismatched tag"},
      {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?><gpx/>",
       "Cannot read x.gpx: its encoding KOI8-R is not one the GPX reader knows (UTF-8, UTF-16, ISO-8859-1, "
       "US-ASCII, windows-1250 to windows-1258)"},
  };
  for (const Case& c : cases) {
    try {
      readGpxText(c.file, GpxPointKind::Waypoints, "x.gpx");
      // Reached only when nothing was thrown. It does not stop the test, so the remaining cases
      // still run.
      ADD_FAILURE() << "no error for " << c.file;
    } catch (const RunError& e) {
      EXPECT_EQ(e.fault(), Fault::Export);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace parvell
