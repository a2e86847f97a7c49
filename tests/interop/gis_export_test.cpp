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
    ASSERT_EQ(std::system("ogrinfo --version >/dev/null 2>&1"), 0) << "gdal-bin is not installed";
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
    const testing::CliRun run =
        testing::runCli({"--drives", drives.root().string(), "soi2mif", "--to", std::string("c:\\temp\\") + c.name});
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
// a double quote; the closing station repeats the last.
const char* const kTraverse =
    "SET-1, 12~30~0, 76~45~0, Well beside the old banyan tree at the crossroads,0,0\r\n"
    "SET-2,,, Relev\xE9 point ,90,1100\r\n"
    "SET-3,,,\"Gate\",180,1100\r\n";

// Longitude and latitude of the stations: the fix, 0.01 degree east, then 0.01 degree south.
const char* const kStationPoints[] = {"76.75 12.5", "76.76 12.5", "76.76 12.49"};

void expectStations(const Layer& l, bool seqAndSer) {
  EXPECT_EQ(l.features, 4);
  EXPECT_EQ(l.extent, "(76.750000, 12.490000) - (76.760000, 12.500000)");
  EXPECT_TRUE(has(l.text, "Well beside the old banyan tree at the crossroads\n")) << l.text;
  EXPECT_TRUE(has(l.text, "Relev\xC3\xA9 point\n")) << l.text;
  EXPECT_TRUE(has(l.text, "\"Gate\"\n")) << l.text;
  if (seqAndSer) {
    EXPECT_TRUE(has(l.text, "seq (Integer) = 3\n")) << l.text;
    EXPECT_TRUE(has(l.text, "seq (Integer) = 4\n")) << l.text;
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
    const testing::CliRun r =
        testing::runCli({"--drives", drives.root().string(), "gps", "mif", "--to", "c:\\temp\\" + name});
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
    EXPECT_TRUE(has(t.begin()->second.text, "LINESTRING (76.75 12.5,76.76 12.5,76.76 12.49,76.76 12.49)"))
        << t.begin()->second.text;
  }
  EXPECT_EQ(ogrLayers(drives.temp() / "route_stations.geojson").begin()->first, "stations");

  // GPX: a waypoint per station named by its ser, described by its detail, and one track.
  run("route.gpx");
  const auto gpx = ogrLayers(drives.temp() / "route.gpx");
  ASSERT_EQ(gpx.count("waypoints"), 1u);
  ASSERT_EQ(gpx.count("tracks"), 1u);
  const Layer& w = gpx.at("waypoints");
  expectStations(w, false);
  EXPECT_TRUE(has(w.text, "name (String) = SET-2\n")) << w.text;
  EXPECT_TRUE(has(w.text, "desc (String) = Relev\xC3\xA9 point\n")) << w.text;
  EXPECT_EQ(gpx.at("tracks").features, 1);
  EXPECT_TRUE(has(gpx.at("tracks").text, "MULTILINESTRING ((76.75 12.5,76.76 12.5,76.76 12.49,76.76 12.49))"))
      << gpx.at("tracks").text;

  // The MapInfo files of Save as MIF are written as without --to, labels cut to 28 characters.
  EXPECT_EQ(drives.get("c/temp/gps_pt.mid"),
            "\"SET-1\",\"Well beside the old ban\"\r\n\"SET-2\",\"Relev\xE9 point\"\r\n"
            "\"SET-3\",\"'Gate'\"\r\n\"\",\"\"\r\n");
}

// Bytes a hand-edited point set may hold: markup characters, control characters (which XML may
// not hold at all), the code page's euro sign and a byte it leaves undefined. Every format still
// opens, with the text as near to what was typed as the format allows.
TEST_F(GisExport, AwkwardTextsStillMakeFilesThatOpen) {
  drives.put("c/temp/gps1.csv", "A<&>\x01" "B, 12~0~0, 76~0~0, caf\xE9 \x80 \x81 \x7F \"q\" end,0,0\r\n");
  struct Case {
    const char* name;
    const char* layer;
    const char* ser;
    const char* detail;
  };
  for (const Case& c : {Case{"odd.kml", "stations", "A<&> B", "caf\xC3\xA9 \xE2\x82\xAC     \"q\" end"},
                        Case{"odd.gpx", "waypoints", "A<&> B", "caf\xC3\xA9 \xE2\x82\xAC     \"q\" end"},
                        Case{"odd.gpkg", "stations", "A<&>\x01" "B", "caf\xC3\xA9 \xE2\x82\xAC \xC2\x81 \x7F \"q\" end"}}) {
    SCOPED_TRACE(c.name);
    const testing::CliRun r =
        testing::runCli({"--drives", drives.root().string(), "gps", "mif", "--to", std::string("c:\\temp\\") + c.name});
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
  testing::writeBytes(drives.temp() / "Imagery.L-3", testing::lissThreeImagery(lines, record, testing::recordField(record)));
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
    testing::runShellChecked("gdal_translate -q -of ENVI -b " + b + " " + testing::shellQuoted(tif) + " " + testing::shellQuoted(raw));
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
  const testing::CliRun run =
      testing::runCli({"--drives", drives.root().string(), "lis2", "--to", "c:\\temp\\scene.TIFF"});
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path tif = drives.temp() / "scene.TIFF";
  const std::string info = testing::runShellChecked("gdalinfo " + testing::shellQuoted(tif));
  EXPECT_TRUE(has(info, "Size is 2520, 2436")) << info;
  EXPECT_TRUE(has(info, "Lower Right (  80.0000000,  10.0000000)")) << info;
  const fs::path raw = drives.root() / "band3.raw";
  testing::runShellChecked("gdal_translate -q -of ENVI -b 3 " + testing::shellQuoted(tif) + " " + testing::shellQuoted(raw));
  EXPECT_TRUE(testing::readBytes(raw) == testing::readBytes(drives.temp() / "B3.Rst"));
}

// GDAL failing to write (the file-size limit of the process stands in for a full disk): the run
// fails with GDAL's reason, the earlier file stays and no staging folder is left behind.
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
  // not. A write past the limit then fails with "File too large" instead of ending the process.
  for (const auto& [limit, args] : {std::pair<int, std::string>{4, "lis3 --to 'c:\\temp\\scene.tif'"},
                                    std::pair<int, std::string>{16, "soi2mif --to 'c:\\temp\\sheets.gpkg'"}}) {
    SCOPED_TRACE(args);
    int status = 0;
    const std::string err = testing::runShell("trap '' XFSZ; ulimit -f " + std::to_string(limit) + "; " +
                                                  PARVELL_CLI_EXE + " --drives " + testing::shellQuoted(drives.root()) +
                                                  " " + args + " 2>&1 >/dev/null",
                                              status);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(has(err, "Cannot write c:\\temp\\")) << err;
  }
  EXPECT_EQ(drives.get("c/temp/scene.tif"), "earlier scene");
  EXPECT_EQ(drives.get("c/temp/B1.RST"), "earlier band");
  EXPECT_EQ(drives.get("c/temp/sheets.gpkg"), "earlier sheets");
  for (const std::string& name : entries(drives.temp())) EXPECT_NE(name.front(), '.') << name;
}

}  // namespace
}  // namespace parvell
