// GDAL's own tools read back what the --to exports write: ogrinfo every vector format of the
// sheet outlines and of a GPS traverse, gdalinfo and gdal_translate the GeoTIFF of a scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../core/imagery/imagery_scenes.h"
#include "cli_run.h"
#include "gis_export.h"
#include "shell_run.h"
#include "temp_drives.h"

namespace parvell {
namespace {

namespace fs = std::filesystem;
using testing::TempDrives;

// One layer of an ogrinfo -al listing: its header and features as text, its count and extent.
struct Layer {
  std::string text;
  long features = -1;
  std::string extent;  // "(76.000000, 11.000000) - (77.750000, 13.000000)"
};

std::map<std::string, Layer> ogrLayers(const fs::path& file) {
  const std::string report = testing::runShellChecked("ogrinfo -ro -al " + testing::shellQuoted(file));
  std::map<std::string, Layer> layers;
  Layer* current = nullptr;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Layer name: ", 0) == 0) {
      current = &layers[line.substr(12)];
      continue;
    }
    if (!current) continue;
    current->text += line + "\n";
    if (line.rfind("Feature Count: ", 0) == 0) current->features = std::stol(line.substr(15));
    if (line.rfind("Extent: ", 0) == 0) current->extent = line.substr(8);
  }
  return layers;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every file left in a folder: an export must leave no staging folder or part file behind.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class GisExport : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
    ASSERT_TRUE(testing::toolRuns("ogrinfo")) << "gdal-bin is not installed";
  }
  TempDrives drives;
};

// The sheet list: a blank line (skipped, as for soi.MIF), codes with blanks around them and in
// lower case, series at both ends of the index.
const char* const kSheets = "58A\r\n 58a/1 \r\n\r\n57H/9\r\n91C/12\r\n";

TEST_F(GisExport, SheetOutlinesReadBackInEveryVectorFormat) {
  drives.put("c/temp/soi.txt", kSheets);
  struct Case {
    const char* name;
    const char* driver;
    const char* layer;  // a Shapefile's layer is named after its file
  };
  for (const Case& c : {Case{"soi.gpkg", "GPKG", "sheets"}, Case{"soi.geojson", "GeoJSON", "sheets"},
                        Case{"soi.kml", "KML", "sheets"}, Case{"soi.shp", "ESRI Shapefile", "soi"}}) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = testing::runCli(
        {"--drives", drives.root().string(), "soi2mif", "--to", std::string("c:\\temp\\") + c.name});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has(run.out, "Done SOI to MIF and " + (drives.temp() / c.name).string())) << run.out;
    EXPECT_TRUE(has(testing::runShellChecked("ogrinfo -ro " + testing::shellQuoted(drives.temp() / c.name)), c.driver));

    const auto layers = ogrLayers(drives.temp() / c.name);
    ASSERT_EQ(layers.size(), 1u);
    ASSERT_EQ(layers.begin()->first, c.layer);
    const Layer& l = layers.begin()->second;
    EXPECT_EQ(l.features, 4);
    // 58A is 76-77 E, 11-12 N; 57H/9 reaches 13 N; 91C/12 is 96.5-96.75 E, 29-29.25 N.
    EXPECT_EQ(l.extent, "(76.000000, 11.000000) - (96.750000, 29.250000)");
    EXPECT_TRUE(has(l.text, "4326")) << l.text;
    for (const char* code : {"= 58A\n", "= 58a/1\n", "= 57H/9\n", "= 91C/12\n"}) EXPECT_TRUE(has(l.text, code)) << code;
    EXPECT_TRUE(has(l.text, "code (String) = 58a/1")) << l.text;
    // The box of 58A/1 as a closed ring of its four corners.
    EXPECT_TRUE(has(l.text, "76.25 11.75")) << l.text;
  }
  // soi.MIF and soi.MID as before, beside the new files; no staging folder is left behind.
  EXPECT_TRUE(fs::exists(drives.temp() / "soi.MIF"));
  EXPECT_TRUE(fs::exists(drives.temp() / "soi.MID"));
  for (const std::string& name : entries(drives.temp())) EXPECT_NE(name.front(), '.') << name;
}

// A traverse: a fix, then legs; a long point name, a name in the tools' single-byte code page,
// a double quote. The closing station, which only repeats the last, is no point of the GIS files.
const char* const kTraverse =
    "SET-1, 12~30~0, 76~45~0, Well beside the old banyan tree at the crossroads,0,0\r\n"
    "SET-2,,, Relev\xE9 point ,90,1100\r\n"
    "SET-3,,,\"Gate\",180,1100\r\n";

// Longitude and latitude of the stations: the fix, 0.01 degree east, then 0.01 degree south.
const char* const kStationPoints[] = {"76.75 12.5", "76.76 12.5", "76.76 12.49"};

void expectStations(const Layer& l, bool seqAndSer) {
  EXPECT_EQ(l.features, 3);
  EXPECT_EQ(l.extent, "(76.750000, 12.490000) - (76.760000, 12.500000)");
  EXPECT_TRUE(has(l.text, "Well beside the old banyan tree at the crossroads\n")) << l.text;
  EXPECT_TRUE(has(l.text, "Relev\xC3\xA9 point\n")) << l.text;
  EXPECT_TRUE(has(l.text, "\"Gate\"\n")) << l.text;
  if (seqAndSer) {
    EXPECT_TRUE(has(l.text, "seq (Integer) = 3\n")) << l.text;
    EXPECT_FALSE(has(l.text, "seq (Integer) = 4\n")) << l.text;
    EXPECT_TRUE(has(l.text, "ser (String) = SET-2\n")) << l.text;
    EXPECT_TRUE(has(l.text, "detail (String) = Well beside the old banyan tree at the crossroads\n")) << l.text;
  }
  for (const std::string p : kStationPoints) {
    // KML gives every point an altitude, of 0 here.
    EXPECT_TRUE(has(l.text, "POINT (" + p + ")") || has(l.text, "POINT Z (" + p + " 0)")) << p << "\n" << l.text;
  }
}

TEST_F(GisExport, TraverseReadsBackWithItsStationsAndLine) {
  drives.put("c/temp/gps1.csv", kTraverse);
  auto run = [&](const std::string& name) {
    const testing::CliRun r = testing::runCli(
        {"--drives", drives.root().string(), "gps", "mif", "--to", "c:\\temp\\" + name});
    EXPECT_EQ(r.status, 0) << r.err;
    return r;
  };

  for (const char* name : {"route.gpkg", "route.kml"}) {
    SCOPED_TRACE(name);
    run(name);
    const auto layers = ogrLayers(drives.temp() / name);
    ASSERT_EQ(layers.count("stations"), 1u);
    ASSERT_EQ(layers.count("traverse"), 1u);
    expectStations(layers.at("stations"), true);
    const Layer& line = layers.at("traverse");
    EXPECT_EQ(line.features, 1);
    EXPECT_TRUE(has(line.text, "76.75 12.5") && has(line.text, "76.76 12.49")) << line.text;
  }

  // One layer a file: NAME_stations and NAME_traverse.
  for (const char* ext : {".geojson", ".shp"}) {
    SCOPED_TRACE(ext);
    const testing::CliRun r = run(std::string("route") + ext);
    const fs::path stations = drives.temp() / (std::string("route_stations") + ext);
    const fs::path traverse = drives.temp() / (std::string("route_traverse") + ext);
    EXPECT_TRUE(has(r.out, "Exported to " + stations.string() + ", " + traverse.string())) << r.out;
    EXPECT_FALSE(fs::exists(drives.temp() / (std::string("route") + ext)));
    const auto s = ogrLayers(stations);
    ASSERT_EQ(s.size(), 1u);
    expectStations(s.begin()->second, true);
    const auto t = ogrLayers(traverse);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.begin()->second.features, 1);
    EXPECT_TRUE(has(t.begin()->second.text, "LINESTRING (76.75 12.5,76.76 12.5,76.76 12.49)"))
        << t.begin()->second.text;
  }
  EXPECT_EQ(ogrLayers(drives.temp() / "route_stations.geojson").begin()->first, "stations");

  // GPX: a waypoint per station named by its detail (what a receiver shows), its ser in the
  // comment, and one track.
  run("route.gpx");
  const auto gpx = ogrLayers(drives.temp() / "route.gpx");
  ASSERT_EQ(gpx.count("waypoints"), 1u);
  ASSERT_EQ(gpx.count("tracks"), 1u);
  const Layer& w = gpx.at("waypoints");
  expectStations(w, false);
  EXPECT_TRUE(has(w.text, "cmt (String) = SET-2\n")) << w.text;
  EXPECT_TRUE(has(w.text, "name (String) = Relev\xC3\xA9 point\n")) << w.text;
  EXPECT_FALSE(has(w.text, "name (String) = SET-2\n")) << w.text;
  EXPECT_EQ(gpx.at("tracks").features, 1);
  EXPECT_TRUE(has(gpx.at("tracks").text, "MULTILINESTRING ((76.75 12.5,76.76 12.5,76.76 12.49))"))
      << gpx.at("tracks").text;

  // The MapInfo files of Save as MIF are written as without --to, labels cut to 28 characters.
  EXPECT_EQ(drives.get("c/temp/gps_pt.mid"),
            "\"SET-1\",\"Well beside the old ban\"\r\n\"SET-2\",\"Relev\xE9 point\"\r\n"
            "\"SET-3\",\"'Gate'\"\r\n\"\",\"\"\r\n");
}

// A receiver lists a waypoint by its name: the station's Detail, its Ser where the Detail is
// empty, and the Ser always in the comment.
TEST_F(GisExport, GpxWaypointsAreNamedByTheirDetail) {
  drives.put("c/temp/gps1.csv", "SET-1, 12~0~0, 76~0~0, ,0,0\r\nSET-2, 12~6~0, 76~6~0, Temple,0,0\r\n");
  const testing::CliRun r = testing::runCli(
      {"--drives", drives.root().string(), "gps", "mif", "--to", "c:\\temp\\r.gpx"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string gpx = drives.get("c/temp/r.gpx");
  EXPECT_TRUE(has(gpx, "<name>SET-1</name>")) << gpx;
  EXPECT_TRUE(has(gpx, "<cmt>SET-1</cmt>")) << gpx;
  EXPECT_TRUE(has(gpx, "<name>Temple</name>")) << gpx;
  EXPECT_TRUE(has(gpx, "<cmt>SET-2</cmt>")) << gpx;
  EXPECT_FALSE(has(gpx, "<name>SET-2</name>")) << gpx;
}

// Bytes a hand-edited point set may hold: markup characters, control characters (which XML may
// not hold at all), the code page's euro sign and a byte it leaves undefined. Every format still
// opens, with the text as near to what was typed as the format allows.
TEST_F(GisExport, AwkwardTextsStillMakeFilesThatOpen) {
  drives.put("c/temp/gps1.csv",
             "A<&>\x01"
             "B, 12~0~0, 76~0~0, caf\xE9 \x80 \x81 \x7F \"q\" end,0,0\r\n");
  struct Case {
    const char* name;
    const char* layer;
    const char* ser;
    const char* detail;
  };
  for (const Case& c : {Case{"odd.kml", "stations", "A<&> B", "caf\xC3\xA9 \xE2\x82\xAC     \"q\" end"},
                        Case{"odd.gpx", "waypoints", "A<&> B", "caf\xC3\xA9 \xE2\x82\xAC     \"q\" end"},
                        Case{"odd.gpkg", "stations",
                             "A<&>\x01"
                             "B",
                             "caf\xC3\xA9 \xE2\x82\xAC \xC2\x81 \x7F \"q\" end"}}) {
    SCOPED_TRACE(c.name);
    const testing::CliRun r = testing::runCli(
        {"--drives", drives.root().string(), "gps", "mif", "--to", std::string("c:\\temp\\") + c.name});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto layers = ogrLayers(drives.temp() / c.name);
    ASSERT_EQ(layers.count(c.layer), 1u);
    const std::string& text = layers.at(c.layer).text;
    EXPECT_TRUE(has(text, std::string(" = ") + c.ser + "\n")) << text;
    EXPECT_TRUE(has(text, std::string(" = ") + c.detail + "\n")) << text;
  }
}

TEST_F(GisExport, SceneGeoTiffHoldsTheFourBandsGeoreferenced) {
  testing::CurrentDirectory cwd(drives.root());
  const int lines = 37, pixels = 53, record = 61;
  testing::LissThreeLeaderTexts texts;
  texts.lines = std::to_string(lines);
  texts.pixels = std::to_string(pixels);
  testing::writeBytes(drives.temp() / "Leader.L-3", testing::lissThreeLeader(texts));
  testing::writeBytes(drives.temp() / "Imagery.L-3",
                      testing::lissThreeImagery(lines, record, testing::recordField(record)));
  const fs::path tif = drives.root() / "scene.tif";

  const testing::CliRun run = testing::runCli({"--drives", drives.root().string(), "lis3", "--to", tif.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "LIS 3 converted to idrisi 32")) << run.out;

  const std::string info = testing::runShellChecked("gdalinfo " + testing::shellQuoted(tif));
  EXPECT_TRUE(has(info, "Driver: GTiff/GeoTIFF")) << info;
  EXPECT_TRUE(has(info, "Size is 53, 37")) << info;
  EXPECT_TRUE(has(info, "ID[\"EPSG\",4326]")) << info;
  EXPECT_TRUE(has(info, "Upper Left  (  70.0000000,  20.0000000)")) << info;
  EXPECT_TRUE(has(info, "Lower Right (  80.0000000,  10.0000000)")) << info;
  EXPECT_TRUE(has(info, "TIFFTAG_IMAGEDESCRIPTION=" + testing::lissThreeTitle(texts))) << info;
  for (int band = 1; band <= 4; ++band) {
    const std::string b = std::to_string(band);
    EXPECT_TRUE(has(info, "Band " + b + " Block=")) << info;
    const fs::path raw = drives.root() / ("band" + b + ".raw");
    testing::runShellChecked("gdal_translate -q -of ENVI -b " + b + " " + testing::shellQuoted(tif) + " " +
                             testing::shellQuoted(raw));
    EXPECT_TRUE(testing::readBytes(raw) == testing::readBytes(drives.temp() / ("B" + b + ".RST"))) << "band " << b;
  }
  EXPECT_FALSE(has(info, "Band 5")) << info;
  std::size_t bytes = 0;
  for (std::size_t at = info.find("Type=Byte"); at != std::string::npos; at = info.find("Type=Byte", at + 1)) ++bytes;
  EXPECT_EQ(bytes, 4u) << info;
}

TEST_F(GisExport, LissTwoSceneGeoTiffMatchesItsBandRasters) {
  testing::CurrentDirectory cwd(drives.root());
  testing::writeBytes(drives.temp() / "Leader.l2a", testing::lissTwoLeader({}));
  testing::writeBytes(drives.temp() / "Imagery.L2a", testing::lissTwoImagery());
  const testing::CliRun run = testing::runCli(
      {"--drives", drives.root().string(), "lis2", "--to", "c:\\temp\\scene.TIFF"});
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path tif = drives.temp() / "scene.TIFF";
  const std::string info = testing::runShellChecked("gdalinfo " + testing::shellQuoted(tif));
  EXPECT_TRUE(has(info, "Size is 2520, 2436")) << info;
  EXPECT_TRUE(has(info, "Lower Right (  80.0000000,  10.0000000)")) << info;
  const fs::path raw = drives.root() / "band3.raw";
  testing::runShellChecked("gdal_translate -q -of ENVI -b 3 " + testing::shellQuoted(tif) + " " +
                           testing::shellQuoted(raw));
  EXPECT_TRUE(testing::readBytes(raw) == testing::readBytes(drives.temp() / "B3.Rst"));
}

// The two tests below make a full disk with the shell's file-size limit, which only POSIX has;
// on Windows the write-failure table's disk-full rows (the file layer's own seam) stand for them.
#ifndef _WIN32
// A write that fails (the file-size limit of the process stands in for a full disk): the run
// fails naming the file, the earlier file stays and no staging folder is left behind.
TEST_F(GisExport, AWriteThatFailsInsideGdalLeavesTheEarlierFiles) {
  // Bands of 3 x 1,300 bytes: each fits in 4 KB, the four together do not.
  testing::LissThreeLeaderTexts texts;
  texts.pixels = "1300";
  testing::writeBytes(drives.temp() / "Leader.L-3", testing::lissThreeLeader(texts));
  testing::writeBytes(drives.temp() / "Imagery.L-3", testing::lissThreeImagery(3, 1300, testing::recordField(1300)));
  drives.put("c/temp/soi.txt", "58A\r\n");
  drives.put("c/temp/B1.RST", "earlier band");
  drives.put("c/temp/scene.tif", "earlier scene");
  drives.put("c/temp/sheets.gpkg", "earlier sheets");
  // Limits of 4 KB and 16 KB: the band rasters and soi.MIF fit, the GeoTIFF and the GeoPackage do
  // not. A write past the limit then fails with "File too large" instead of ending the process:
  // in GDAL's GeoTIFF writer, which says so, or where the file layer writes the GeoPackage.
  struct Case {
    int limit;
    std::string args;
    std::string error;
  };
  for (const Case& c : {Case{4, "lis3 --to 'c:\\temp\\scene.tif'", "Cannot write c:\\temp\\scene.tif: "},
                        Case{16, "soi2mif --to 'c:\\temp\\sheets.gpkg'", "parvell-cli: c:\\temp\\sheets.gpkg ("}}) {
    const int limit = c.limit;
    const std::string& args = c.args;
    SCOPED_TRACE(args);
    int status = 0;
    const std::string err = testing::runShell("trap '' XFSZ; ulimit -f " + std::to_string(limit) + "; " +
                                                  PARVELL_CLI_EXE + " --drives " + testing::shellQuoted(drives.root()) +
                                                  " " + args + " 2>&1 >/dev/null",
                                              status);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(has(err, c.error)) << err;
    EXPECT_TRUE(has(err, "File too large") || has(err, "Disk full")) << err;
  }
  EXPECT_EQ(drives.get("c/temp/scene.tif"), "earlier scene");
  EXPECT_EQ(drives.get("c/temp/B1.RST"), "earlier band");
  EXPECT_EQ(drives.get("c/temp/sheets.gpkg"), "earlier sheets");
  for (const std::string& name : entries(drives.temp())) EXPECT_NE(name.front(), '.') << name;
}

// GDAL's text writers (GeoJSON, KML, GPX) let a short write pass: a full disk must still fail the
// run, name the file, and leave the earlier files byte for byte.
TEST_F(GisExport, AFullDiskFailsTheTextFormatsToo) {
  std::string points;
  for (int i = 0; i < 299; ++i)
    points += "SET-" + std::to_string(i) + ", 12~" + std::to_string(i % 60) + "~0, 76~0~" + std::to_string(i % 60) +
              ", station " + std::to_string(i) + ",0,0\r\n";
  drives.put("c/temp/gps1.csv", points);
  std::string codes;
  for (int i = 1; i <= 16; ++i)
    codes += "58A/" + std::to_string(i) + "\r\n48M/" + std::to_string(i) + "/NE\r\n57H/" + std::to_string(i) +
             "\r\n91C/" + std::to_string(i) + "\r\n";
  drives.put("c/temp/soi.txt", codes);
  struct Case {
    int limitKb;
    std::string args;
    std::string file;  // the file that does not fit, as the message names it
  };
  for (const Case& c : {Case{40, "gps mif --to 'c:\\temp\\r.geojson'", "c:\\temp\\r_stations.geojson"},
                        Case{40, "gps mif --to 'c:\\temp\\r.kml'", "c:\\temp\\r.kml"},
                        Case{40, "gps mif --to 'c:\\temp\\r.gpx'", "c:\\temp\\r.gpx"},
                        Case{12, "soi2mif --to 'c:\\temp\\sh.kml'", "c:\\temp\\sh.kml"},
                        Case{12, "soi2mif --to 'c:\\temp\\sh.geojson'", "c:\\temp\\sh.geojson"}}) {
    SCOPED_TRACE(c.args);
    for (const char* earlier : {"r_stations.geojson", "r_traverse.geojson", "r.kml", "r.gpx", "sh.kml", "sh.geojson"}) {
      drives.put(std::string("c/temp/") + earlier, std::string("earlier ") + earlier);
    }
    const std::string mif = drives.exists("c/temp/gps_ln.mif") ? drives.get("c/temp/gps_ln.mif") : "";
    // In bash, whose ulimit counts kilobytes (a POSIX shell may count 512-byte blocks).
    std::string inner = "trap '' XFSZ; ulimit -f " + std::to_string(c.limitKb) + "; " + PARVELL_CLI_EXE + " --drives " +
                        testing::shellQuoted(drives.root()) + " " + c.args + " 2>&1 >/dev/null";
    for (std::size_t at = inner.find('\''); at != std::string::npos; at = inner.find('\'', at + 4))
      inner.replace(at, 1, "'\\''");
    int status = 0;
    const std::string err = testing::runShell("bash -c '" + inner + "'", status);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(has(err, "parvell-cli: " + c.file + " (")) << err;
    EXPECT_TRUE(has(err, ": Disk full\n")) << err;
    for (const char* earlier : {"r_stations.geojson", "r_traverse.geojson", "r.kml", "r.gpx", "sh.kml", "sh.geojson"}) {
      EXPECT_EQ(drives.get(std::string("c/temp/") + earlier), std::string("earlier ") + earlier);
    }
    if (!mif.empty()) {
      EXPECT_EQ(drives.get("c/temp/gps_ln.mif"), mif);
    }
    for (const std::string& name : entries(drives.temp())) EXPECT_NE(name.front(), '.') << name;
  }
}
#endif  // _WIN32

// The four bands of a scene are measurements, not a colour image with a transparency: no band is
// Alpha and none has a mask, so a warp keeps bands 1-3 where band 4 is 0.
TEST_F(GisExport, BandsStayBands) {
  testing::CurrentDirectory cwd(drives.root());
  const int lines = 20, pixels = 30;
  testing::LissThreeLeaderTexts texts;
  texts.lines = std::to_string(lines);
  texts.pixels = std::to_string(pixels);
  testing::writeBytes(drives.temp() / "Leader.L-3", testing::lissThreeLeader(texts));
  std::string imagery = testing::lissThreeImagery(lines, pixels, testing::recordField(pixels));
  for (int line = 0; line < lines; ++line) {
    for (int band = 0; band < 4; ++band) {
      // Band 4 (near infrared) all 0, the others never 0.
      for (int p = 0; p < pixels; ++p) {
        char& b = imagery[static_cast<std::size_t>(540 + (line * 4 + band) * pixels + p)];
        b = band == 3 ? '\0' : static_cast<char>(1 + (static_cast<unsigned char>(b) % 250));
      }
    }
  }
  testing::writeBytes(drives.temp() / "Imagery.L-3", imagery);
  const fs::path tif = drives.root() / "s.tif";
  const testing::CliRun run = testing::runCli({"--drives", drives.root().string(), "lis3", "--to", tif.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(testing::readBytes(drives.temp() / "B4.RST"), std::string(lines * pixels, '\0')) << "the fixture's band 4";

  const std::string info = testing::runShellChecked("gdalinfo " + testing::shellQuoted(tif));
  EXPECT_FALSE(has(info, "Alpha")) << info;
  EXPECT_FALSE(has(info, "Mask Flags: PER_DATASET")) << info;
  EXPECT_FALSE(has(info, "PHOTOMETRIC=RGB")) << info;
  EXPECT_TRUE(has(info, "ColorInterp=Gray")) << info;
  for (int band = 1; band <= 4; ++band) {
    const std::string b = std::to_string(band);
    const std::size_t at = info.find("Band " + b + " Block=");
    ASSERT_NE(at, std::string::npos) << info;
    const std::string section = info.substr(at, info.find("Band ", at + 1) - at);
    EXPECT_TRUE(has(section, "Description = B" + b)) << section;
    EXPECT_TRUE(has(section, "ColorInterp=Gray") || has(section, "ColorInterp=Undefined")) << section;
    EXPECT_FALSE(has(section, "Mask Flags")) << section;
  }

  const fs::path warped = drives.root() / "w.tif";
  testing::runShellChecked("gdalwarp -q " + testing::shellQuoted(tif) + " " + testing::shellQuoted(warped));
  const std::string stats = testing::runShellChecked("gdalinfo -mm " + testing::shellQuoted(warped));
  std::size_t found = 0;
  for (std::size_t at = stats.find("Computed Min/Max="); at != std::string::npos;
       at = stats.find("Computed Min/Max=", at + 1)) {
    const std::string minMax = stats.substr(at + 17, stats.find('\n', at) - at - 17);
    ++found;
    if (found <= 3) EXPECT_NE(minMax, "0.000,0.000") << "band " << found << " lost in the warp\n" << stats;
  }
  EXPECT_EQ(found, 4u) << stats;
}

// Overviews and statistics made of an earlier scene describe that scene: a new export removes them.
TEST_F(GisExport, ANewSceneLeavesNoOverviewsOrStatisticsOfTheOld) {
  testing::CurrentDirectory cwd(drives.root());
  testing::LissThreeLeaderTexts texts;
  texts.lines = "16";
  texts.pixels = "16";
  testing::writeBytes(drives.temp() / "Leader.L-3", testing::lissThreeLeader(texts));
  testing::writeBytes(drives.temp() / "Imagery.L-3", testing::lissThreeImagery(16, 16, testing::recordField(16)));
  const fs::path tif = drives.temp() / "scene.tif";
  auto exportScene = [&] {
    const testing::CliRun run = testing::runCli(
        {"--drives", drives.root().string(), "lis3", "--to", "c:\\temp\\scene.tif"});
    EXPECT_EQ(run.status, 0) << run.err;
  };
  exportScene();
  testing::runShellChecked("gdaladdo -q -ro " + testing::shellQuoted(tif) + " 2 4");
  testing::runShellChecked("gdalinfo -stats " + testing::shellQuoted(tif));
  ASSERT_TRUE(fs::exists(drives.temp() / "scene.tif.ovr"));
  ASSERT_TRUE(fs::exists(drives.temp() / "scene.tif.aux.xml"));
  drives.put("c/temp/scene.tif.msk", "an old mask");
  exportScene();
  EXPECT_TRUE(fs::exists(tif));
  for (const char* side : {"scene.tif.ovr", "scene.tif.aux.xml", "scene.tif.msk"}) {
    EXPECT_FALSE(fs::exists(drives.temp() / side)) << side;
  }
  const std::string info = testing::runShellChecked("gdalinfo " + testing::shellQuoted(tif));
  EXPECT_FALSE(has(info, "Overviews")) << info;
}

// Texts a hand-edited point set may hold, through every format that keeps texts: each file opens
// in ogrinfo and gives each text back, as near to what was typed as the format allows (XML holds
// no control characters, which become blanks there).
TEST_F(GisExport, AwkwardTextsReadBackInEveryFormat) {
  std::string controls;
  for (int b = 1; b < 0x20; ++b) {
    if (b != '\n' && b != '\r') controls += static_cast<char>(b);
  }
  controls += '\x7F';
  std::string codePage;
  for (int b = 0x80; b <= 0x9F; ++b) codePage += static_cast<char>(b);
  struct Text {
    std::string typed;
    std::string inXml;    // what KML and GPX give back
    std::string inOther;  // what GeoJSON and GeoPackage give back
  };
  std::string controlsInXml = "[";
  for (char c : controls) controlsInXml += c == '\t' ? '\t' : ' ';
  controlsInXml += "]";
  const std::vector<Text> texts = {
      {"Pit ]]> 2", "Pit ]]> 2", "Pit ]]> 2"},
      {"a]]>b]]>>c", "a]]>b]]>>c", "a]]>b]]>>c"},
      {"<![CDATA[ x", "<![CDATA[ x", "<![CDATA[ x"},
      {"<![CDATA[a]]>b", "<![CDATA[a]]>b", "<![CDATA[a]]>b"},
      {"Tom & Jerry", "Tom & Jerry", "Tom & Jerry"},
      {"\"quoted\" 'single'", "\"quoted\" 'single'", "\"quoted\" 'single'"},
      {"<b>bold</b>", "<b>bold</b>", "<b>bold</b>"},
      {"[" + controls + "]", controlsInXml, "[" + controls + "]"},
      // Euro sign, single low quote, ..., Y with diaeresis; 0x81 0x8D 0x8F 0x90 0x9D are no
      // letters of the code page.
      {"[" + codePage + "]",
       "[\xE2\x82\xAC \xE2\x80\x9A\xC6\x92\xE2\x80\x9E\xE2\x80\xA6\xE2\x80\xA0\xE2\x80\xA1\xCB\x86\xE2\x80\xB0"
       "\xC5\xA0\xE2\x80\xB9\xC5\x92 \xC5\xBD  \xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\xA2\xE2\x80\x93"
       "\xE2\x80\x94\xCB\x9C\xE2\x84\xA2\xC5\xA1\xE2\x80\xBA\xC5\x93 \xC5\xBE\xC5\xB8]",
       "[\xE2\x82\xAC\xC2\x81\xE2\x80\x9A\xC6\x92\xE2\x80\x9E\xE2\x80\xA6\xE2\x80\xA0\xE2\x80\xA1\xCB\x86\xE2\x80\xB0"
       "\xC5\xA0\xE2\x80\xB9\xC5\x92\xC2\x8D\xC5\xBD\xC2\x8F\xC2\x90\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D"
       "\xE2\x80\xA2\xE2\x80\x93"
       "\xE2\x80\x94\xCB\x9C\xE2\x84\xA2\xC5\xA1\xE2\x80\xBA\xC5\x93\xC2\x9D\xC5\xBE\xC5\xB8]"},
  };
  // Each text is a station's Ser and its Detail, one station a line.
  std::string points;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    points += texts[i].typed + ", 12~" + std::to_string(i) + "~0, 76~" + std::to_string(i) + "~0, " + texts[i].typed +
              ",0,0\r\n";
  }
  drives.put("c/temp/gps1.csv", points);
  struct Format {
    const char* name;
    const char* file;  // the file holding the stations
    const char* layer;
    std::vector<const char*> fields;  // the fields that carry the texts
    bool xml;
  };
  for (const Format& f : {Format{"t.kml", "t.kml", "stations", {"Name", "description", "ser", "detail"}, true},
                          Format{"t.gpx", "t.gpx", "waypoints", {"name", "cmt"}, true},
                          Format{"t.geojson", "t_stations.geojson", "stations", {"ser", "detail"}, false},
                          Format{"t.gpkg", "t.gpkg", "stations", {"ser", "detail"}, false}}) {
    SCOPED_TRACE(f.name);
    const testing::CliRun r = testing::runCli(
        {"--drives", drives.root().string(), "gps", "mif", "--to", std::string("c:\\temp\\") + f.name});
    ASSERT_EQ(r.status, 0) << r.err;
    int status = 0;
    const std::string report = testing::runShell(
        "ogrinfo -ro -al " + testing::shellQuoted(drives.temp() / f.file) + " 2>&1", status);
    ASSERT_EQ(status, 0) << report;
    EXPECT_FALSE(has(report, "ERROR")) << report;
    const auto layers = ogrLayers(drives.temp() / f.file);
    ASSERT_EQ(layers.count(f.layer), 1u);
    const Layer& l = layers.at(f.layer);
    EXPECT_EQ(l.features, static_cast<long>(texts.size()));
    for (const Text& t : texts) {
      const std::string want = f.xml ? t.inXml : t.inOther;
      for (const char* field : f.fields) {
        EXPECT_TRUE(has(l.text, std::string(field) + " (String) = " + want + "\n")) << field << ": " << want << "\n"
                                                                                    << l.text;
      }
    }
  }
}

// Only what the point set places reaches a GIS file: no closing repeat, no line without a
// position, no heading line at 0, 0; a set that places nothing, or a position off the globe,
// stops the export before anything is written.
TEST_F(GisExport, OnlyRealStationsOnTheGlobe) {
  struct Case {
    const char* why;
    std::string points;
    int status;
    std::string err;       // in stderr or, for a set with no line at all, stdout (status 1)
    long stations;         // features of the stations layer (status 0)
    std::string traverse;  // the traverse's line (status 0)
  };
  const std::string fix1 = "SET-1, 12~0~0, 76~0~0, A,0,0\r\n";
  const std::string fix2 = "SET-2, 12~6~0, 76~6~0, B,0,0\r\n";
  const std::vector<Case> cases = {
      {"an empty set", "", 1, "No points to export", 0, ""},
      {"lines without a position only", "Ser, Y, X, Detail,Ang,Dist\r\n\r\nSET-1, , , note,0,0\r\n", 1,
       "No points to export", 0, ""},
      {"a heading line", "Ser, Y, X, Detail,Ang,Dist\r\n" + fix1 + fix2, 0, "", 2, "LINESTRING (76 12,76.1 12.1)"},
      {"the closing station", fix1 + fix2 + "SET-3, 12~12~0, 76~12~0, C,0,0\r\n", 0, "", 3,
       "LINESTRING (76 12,76.1 12.1,76.2 12.2)"},
      {"a line without a position between", fix1 + "SET-X, , , note,0,0\r\n" + fix2, 0, "", 2,
       "LINESTRING (76 12,76.1 12.1)"},
      {"a single station", fix1, 0, "", 1, ""},
      {"a bearing of 1e308", fix1 + "SET-2, , , B,1e308,100\r\n", 1, " line 2: Range check error", 0, ""},
      {"a leg of 10,000,000 m", fix1 + "SET-2, , , B,0,10000000\r\n", 1, " line 2: Range check error", 0, ""},
      {"a longitude past 180", fix1 + fix2 + "SET-3, 12~0~0, 181~0~0, C,0,0\r\n", 1, " line 3: Range check error", 0,
       ""},
      {"a leg past the pole", "SET-1, 89~59~0, 76~0~0, A,0,0\r\nSET-2, , , B,0,5000\r\n", 1,
       " line 2: Range check error", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDrives d;
    d.put("c/temp/gps1.csv", c.points);
    d.put("c/temp/gps_ln.mif", "earlier gps_ln.mif");
    d.put("c/temp/gps_Pt.csv", "earlier gps_Pt.csv");
    const testing::CliRun r = testing::runCli(
        {"--drives", d.root().string(), "gps", "mif", "--to", "c:\\temp\\r.geojson"});
    ASSERT_EQ(r.status, c.status) << r.err;
    if (c.status != 0) {
      // An empty set is told as the window's box tells it (stdout); the others as errors.
      EXPECT_TRUE(has(r.err + r.out, c.err)) << r.err;
      EXPECT_EQ(d.get("c/temp/gps_ln.mif"), "earlier gps_ln.mif");
      EXPECT_EQ(d.get("c/temp/gps_Pt.csv"), "earlier gps_Pt.csv");
      EXPECT_FALSE(d.exists("c/temp/r_stations.geojson"));
      EXPECT_FALSE(d.exists("c/temp/gps_Pt.mif"));
      continue;
    }
    const auto stations = ogrLayers(d.temp() / "r_stations.geojson");
    ASSERT_EQ(stations.size(), 1u);
    EXPECT_EQ(stations.begin()->second.features, c.stations) << stations.begin()->second.text;
    EXPECT_FALSE(has(stations.begin()->second.text, "POINT (0 0)")) << stations.begin()->second.text;
    const auto traverse = ogrLayers(d.temp() / "r_traverse.geojson");
    ASSERT_EQ(traverse.size(), 1u);
    if (c.traverse.empty()) {
      EXPECT_EQ(traverse.begin()->second.features, 0);
    } else {
      EXPECT_TRUE(has(traverse.begin()->second.text, c.traverse)) << traverse.begin()->second.text;
    }
    // The MapInfo files keep their own layout: every line and the closing station.
    EXPECT_NE(d.get("c/temp/gps_ln.mif"), "earlier gps_ln.mif");
  }
}

}  // namespace
}  // namespace parvell
