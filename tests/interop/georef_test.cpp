// georef and the old series' datum against GDAL's and PROJ's own tools: scans the test draws
// (TIFF, PNG, JPEG; rotated, scaled, noisy) made GeoTIFFs, read back with gdalinfo and
// gdallocationinfo, the sheets' corners shifted by cs2cs, and the .points file against one written
// the way QGIS documents its georeferencer's files.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../core/imagery/imagery_scenes.h"
#include "cli_run.h"
#include "coords/lon_lat.h"
#include "made_scan.h"
#include "shell_run.h"
#include "temp_drives.h"

namespace parvell {
namespace {

namespace fs = std::filesystem;
using testing::TempDrives;

std::string quoted(const fs::path& p) { return testing::shellQuoted(p); }

// PROJ's own answer: Kalianpur 1975 longitude/latitude to WGS 84 (or back), by cs2cs.
LonLat cs2cs(LonLat p, bool toWgs84) {
  char line[128];
  std::snprintf(line, sizeof line, "%.12f %.12f\n", p.lat, p.lon);
  // The point goes in as a file, which sh and cmd.exe both redirect alike.
  // A name of its own: CTest runs the cases in processes side by side, all in one temp folder.
  std::random_device random;
  const fs::path input = fs::temp_directory_path() /
                         ("parvell-cs2cs-" + std::to_string(random()) + "-" + std::to_string(random()) + ".txt");
  testing::writeBytes(input, line);
  const std::string out = testing::runShellChecked(std::string("cs2cs -f %.12f ") +
                                                   (toWgs84 ? "EPSG:4146 EPSG:4326" : "EPSG:4326 EPSG:4146") + " < " +
                                                   quoted(input));
  fs::remove(input);
  std::istringstream in(out);
  LonLat q{};
  in >> q.lat >> q.lon;
  return q;
}

std::vector<double> numbersOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  std::string word;
  while (in >> word) v.push_back(std::strtod(word.c_str(), nullptr));
  return v;
}

// A degree of latitude is about 110.6 km; 0.01 m is 9e-8 degrees.
constexpr double kCentimetreDegrees = 0.01 / 110'600.0;

// ---- the datum on sheet and sheet-at ----

struct DatumCase {
  const char* where;
  const char* code;
};

class OldSeriesDatum : public ::testing::TestWithParam<DatumCase> {};

TEST_P(OldSeriesDatum, SheetCornersAreCs2csToTheCentimetre) {
  int found = 0;
  testing::runShell(testing::quietly("projinfo -q -o PROJ EPSG:4146"), found);
  ASSERT_EQ(found, 0) << "proj-bin is missing";
  const DatumCase& c = GetParam();
  const testing::CliRun plain = testing::runCli({"sheet", c.code});
  const testing::CliRun old = testing::runCli({"sheet", c.code, "--series", "old"});
  ASSERT_EQ(old.status, 0) << old.err;
  const std::vector<double> box = numbersOf(plain.out), shifted = numbersOf(old.out);
  ASSERT_EQ(box.size(), 4u);
  ASSERT_EQ(shifted.size(), 4u);
  const LonLat nw = cs2cs({box[0], box[1]}, true), se = cs2cs({box[2], box[3]}, true);
  EXPECT_NEAR(shifted[0], nw.lon, kCentimetreDegrees);
  EXPECT_NEAR(shifted[1], nw.lat, kCentimetreDegrees);
  EXPECT_NEAR(shifted[2], se.lon, kCentimetreDegrees);
  EXPECT_NEAR(shifted[3], se.lat, kCentimetreDegrees);
  // The shift is there: 80 to 350 m across the index.
  const double metres = std::hypot((shifted[0] - box[0]) * 111'320 * std::cos(box[1] * std::numbers::pi / 180),
                                   (shifted[1] - box[1]) * 110'600);
  EXPECT_GT(metres, 50) << c.where;
  EXPECT_LT(metres, 400) << c.where;
}

TEST_P(OldSeriesDatum, SheetAtNamesTheOldSheetsOfAGpsFix) {
  const DatumCase& c = GetParam();
  const std::vector<double> box = numbersOf(testing::runCli({"sheet", c.code}).out);
  ASSERT_EQ(box.size(), 4u);
  // A fix a third of the way into the sheet, as a GPS gives it (WGS 84).
  const LonLat inside{box[0] + (box[2] - box[0]) / 3, box[1] - (box[1] - box[3]) / 3};
  const LonLat fix = cs2cs(inside, true);
  const testing::CliRun run = testing::runCli(
      {"sheet-at", std::to_string(fix.lat), std::to_string(fix.lon), "--series", "old"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::vector<std::string> codes;
  while (std::getline(lines, line)) {
    if (line.rfind("UTM", 0) == 0) continue;
    const std::string code = line.substr(0, line.find(' '));
    codes.push_back(code);
    const std::vector<double> e = numbersOf(line.substr(line.find(' ')));
    const std::vector<double> k = numbersOf(testing::runCli({"sheet", code}).out);
    ASSERT_EQ(e.size(), 4u);
    ASSERT_EQ(k.size(), 4u);
    const LonLat nw = cs2cs({k[0], k[1]}, true), se = cs2cs({k[2], k[3]}, true);
    EXPECT_NEAR(e[0], nw.lon, kCentimetreDegrees) << code;
    EXPECT_NEAR(e[1], nw.lat, kCentimetreDegrees) << code;
    EXPECT_NEAR(e[2], se.lon, kCentimetreDegrees) << code;
    EXPECT_NEAR(e[3], se.lat, kCentimetreDegrees) << code;
  }
  ASSERT_EQ(codes.size(), 5u) << run.out;
  EXPECT_EQ(codes[1], c.code) << run.out;
}

INSTANTIATE_TEST_SUITE_P(AcrossTheIndex, OldSeriesDatum,
                         ::testing::Values(DatumCase{"south", "58P/16"}, DatumCase{"south_west", "58A/1"},
                                           DatumCase{"north_west", "43B/1"}, DatumCase{"north_east", "83J/6"},
                                           DatumCase{"east", "84A/13"}),
                         [](const ::testing::TestParamInfo<DatumCase>& i) { return std::string(i.param.where); });

// A GPS fix just west and north of the corner 76 E 12 N on WGS 84 is on 58A of the old series: on
// Kalianpur 1975 it lies east and south of the corner.
TEST(OldSeriesDatumEdge, AFixNearASheetCornerFallsOnTheOldSheetItIsOn) {
  const testing::CliRun wgs = testing::runCli({"sheet-at", "12.0010", "75.9995"});
  const testing::CliRun old = testing::runCli({"sheet-at", "12.0010", "75.9995", "--series", "old"});
  ASSERT_EQ(old.status, 0) << old.err;
  EXPECT_EQ(wgs.out.substr(0, 4), "48P ") << wgs.out;
  EXPECT_EQ(old.out.substr(0, 4), "58A ") << old.out;
  EXPECT_EQ(old.out.find("C43"), std::string::npos) << "no Open Series numbers for the old series:\n" << old.out;
}

#ifndef _WIN32  // sh's environment syntax and the sqlite3 program
// PROJ's database without the Kalianpur 1975 transformation leaves only a ballpark one, which
// shifts nothing: the program refuses instead of printing the corners unshifted.
TEST(OldSeriesDatumEdge, OnlyABallparkTransformationIsRefused) {
  ASSERT_EQ(std::system("command -v sqlite3 >/dev/null"), 0) << "sqlite3 is missing";
  TempDrives drives;
  const fs::path data = drives.root() / "proj";
  fs::create_directories(data);
  const std::string db = testing::runShellChecked("projinfo --searchpaths | head -1");
  fs::path source = fs::path(db.substr(0, db.find('\n'))) / "proj.db";
  if (!fs::exists(source)) source = "/usr/share/proj/proj.db";
  fs::copy_file(source, data / "proj.db");
  testing::runShellChecked("sqlite3 " + quoted(data / "proj.db") +
                           " \"DELETE FROM helmert_transformation_table WHERE auth_name='EPSG' AND code='1156'\"");
  const std::string env = "PROJ_DATA=" + quoted(data) + " PROJ_LIB=" + quoted(data) +
                          " PARVELL_DRIVES=" + quoted(drives.root()) + " " + quoted(PARVELL_CLI_EXE);
  int status = 0;
  const std::string out = testing::runShell(env + " sheet 58A/1 --series old 2>&1", status);
  EXPECT_NE(status, 0) << out;
  EXPECT_NE(out.find("ballpark"), std::string::npos) << out;
  EXPECT_EQ(out.find("76 12"), std::string::npos) << out;
  // And the same database still answers an Open Series sheet, which needs no shift.
  const std::string osm = testing::runShell(env + " sheet 58A/1 --series osm 2>&1", status);
  EXPECT_EQ(status, 0) << osm;
  EXPECT_EQ(osm, "76 12 76.25 11.75\n");
}
#endif

// ---- georef ----

enum class Format { Tiff, Png, Jpeg, RgbJpeg };

fs::path makeScanFile(const TempDrives& drives, const testing::MadeScan& scan, Format f, const std::string& stem) {
  // Written as a TIFF by the test itself: the PNM driver is not in every GDAL (not in Windows').
  const fs::path pgm = drives.root() / (stem + "-made.tif");
  testing::writeBytes(pgm, testing::tiffBytes(scan));
  const char* const ext = f == Format::Tiff ? ".tif" : f == Format::Png ? ".png" : ".jpg";
  // A colour scan, as most scanners write one: the grey levels in red, green and blue.
  const char* const of = f == Format::Tiff   ? "GTiff"
                         : f == Format::Png  ? "PNG"
                         : f == Format::Jpeg ? "JPEG -co QUALITY=80"
                                             : "JPEG -co QUALITY=80 -b 1 -b 1 -b 1";
  const fs::path out = drives.temp() / (stem + ext);
  testing::runShellChecked("gdal_translate -q -of " + std::string(of) + " " + quoted(pgm) + " " + quoted(out));
  fs::remove(pgm);
  return out;
}

struct Location {
  int pixel = -1, line = -1;
  std::vector<int> values;
};

// What gdallocationinfo says of the output at a WGS 84 position (or at a pixel).
Location locate(const fs::path& tif, LonLat p) {
  char where[96];
  std::snprintf(where, sizeof where, "%.10f %.10f", p.lon, p.lat);
  const std::string xml = testing::runShellChecked("gdallocationinfo -xml -wgs84 " + quoted(tif) + " " + where);
  Location l;
  std::smatch m;
  if (std::regex_search(xml, m, std::regex("pixel=\"(-?[0-9]+)\" line=\"(-?[0-9]+)\""))) {
    l.pixel = std::stoi(m[1]);
    l.line = std::stoi(m[2]);
  }
  return l;
}

std::vector<int> valuesAt(const fs::path& tif, int pixel, int line) {
  const std::string out = testing::runShellChecked("gdallocationinfo -valonly " + quoted(tif) + " " +
                                                   std::to_string(pixel) + " " + std::to_string(line));
  std::vector<int> v;
  std::istringstream in(out);
  int x;
  while (in >> x) v.push_back(x);
  return v;
}

struct GeorefCase {
  const char* name;
  testing::ScanDesign design;
  Format format;
  const char* code;
  std::vector<std::string> options;
  bool old;          // the sheet's corners are Kalianpur 1975
  bool giveCorners;  // --corners with the drawn corners
};

void PrintTo(const GeorefCase& c, std::ostream* os) { *os << c.name; }

testing::ScanDesign scanDesign(double rotation, double scale, int noise) {
  testing::ScanDesign d;
  d.rotation = rotation;
  d.scaleX = d.scaleY = scale;
  d.noise = noise;
  d.pixels = static_cast<int>(1200 * scale);
  d.lines = static_cast<int>(960 * scale);
  d.sheetW = d.sheetH = 800;  // a 15 minute sheet is about square on the ground in the south
  return d;
}

class Georef : public ::testing::TestWithParam<GeorefCase> {};

TEST_P(Georef, EachNeatlineCornerLandsOnItsSheetCornerAndOutsideIsTransparent) {
  const GeorefCase& c = GetParam();
  TempDrives drives;
  const testing::MadeScan made = testing::makeScan(c.design);
  const fs::path scan = makeScanFile(drives, made, c.format, "scan");
  std::vector<std::string> args{"georef", scan.string(), c.code};
  args.insert(args.end(), c.options.begin(), c.options.end());
  if (c.giveCorners) {
    std::string corners;
    for (const PixelPoint& p : made.corners) corners += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
    args.insert(args.end(), {"--corners", corners});
  }
  const testing::CliRun run = testing::runCli(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(c.giveCorners ? "Corners given: NW " : "Corners found: NW "), std::string::npos) << run.out;
  const fs::path tif = drives.temp() / "scan_georef.tif";
  ASSERT_TRUE(fs::exists(tif));
  ASSERT_TRUE(fs::exists(scan.string() + ".points"));

  const std::string info = testing::runShellChecked("gdalinfo " + quoted(tif));
  const bool utm = std::find(c.options.begin(), c.options.end(), "utm") != c.options.end();
  EXPECT_NE(info.find(utm ? "UTM zone 43N" : "ID[\"EPSG\",4326]"), std::string::npos) << info;
  EXPECT_NE(info.find("ColorInterp=Alpha"), std::string::npos) << info;
  EXPECT_NE(info.find("Overviews:"), std::string::npos) << info;
  // Grey and alpha, or red, green, blue and alpha for a colour scan.
  const std::size_t bands = c.format == Format::RgbJpeg ? 4 : 2;
  EXPECT_EQ(info.find("Band " + std::to_string(bands + 1) + " "), std::string::npos) << info;
  if (c.format == Format::RgbJpeg) EXPECT_NE(info.find("ColorInterp=Blue"), std::string::npos) << info;

  const std::vector<double> box = numbersOf(testing::runCli({"sheet", c.code}).out);
  ASSERT_EQ(box.size(), 4u);
  const std::array<LonLat, 4> corners{LonLat{box[0], box[1]}, LonLat{box[2], box[1]}, LonLat{box[2], box[3]},
                                      LonLat{box[0], box[3]}};
  // Diagonally into the sheet from each corner: NW, NE, SE, SW.
  const int inward[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  // A third of an output pixel, in degrees: each corner is looked up just inside itself, so that
  // the pixel found is the sheet's, not its neighbour's across the edge.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info, m, std::regex("Pixel Size = \\(([0-9.]+),")));
  const double size = std::stod(m[1]) / (utm ? 110'600.0 : 1.0) / 3;
  for (std::size_t i = 0; i < 4; ++i) {
    LonLat wgs = c.old ? cs2cs(corners[i], true) : corners[i];
    wgs.lon += inward[i][0] * size / std::cos(wgs.lat * std::numbers::pi / 180) *
               (utm ? 1 : std::cos(wgs.lat * std::numbers::pi / 180));
    wgs.lat -= inward[i][1] * size;
    const Location at = locate(tif, wgs);
    SCOPED_TRACE("corner " + std::to_string(i) + " at pixel " + std::to_string(at.pixel) + " line " +
                 std::to_string(at.line));
    // On the neatline (3 pixels wide, half of it inside the cut) within a pixel: dark and drawn...
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const std::vector<int> on = valuesAt(tif, at.pixel + dx, at.line + dy);
        if (on.size() == bands && on.back() == 255) darkest = std::min(darkest, on[0]);
      }
    }
    EXPECT_LT(darkest, 150);
    // ...and paper a few pixels in: the corner is within about a pixel of where it should be.
    const std::vector<int> in = valuesAt(tif, at.pixel + 4 * inward[i][0], at.line + 4 * inward[i][1]);
    ASSERT_EQ(in.size(), bands);
    EXPECT_GT(in[0], 180);
    EXPECT_EQ(in.back(), 255);
    // Outside the neatline nothing is drawn (the UTM output's box reaches past the sheet's
    // corners; a longitude/latitude one ends at them).
    const int ox = at.pixel - 3 * inward[i][0], oy = at.line - 3 * inward[i][1];
    if (ox >= 0 && oy >= 0) {
      const std::vector<int> out = valuesAt(tif, ox, oy);
      if (out.size() == bands) EXPECT_EQ(out.back(), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    MadeScans, Georef,
    ::testing::Values(
        GeorefCase{"osm_number_tiff_square", scanDesign(0, 1, 0), Format::Tiff, "C43E1", {}, false, false},
        GeorefCase{"old_sheet_png_rotated_1", scanDesign(1, 1, 0), Format::Png, "58A/1", {}, true, false},
        GeorefCase{"old_sheet_jpeg_rotated_2_5_noisy", scanDesign(2.5, 1, 12), Format::Jpeg, "58A/1", {}, true, false},
        GeorefCase{
            "old_sheet_scaled_down_utm", scanDesign(-1, 0.8, 0), Format::Tiff, "58A/1", {"--crs", "utm"}, true, false},
        GeorefCase{
            "osm_scaled_up_jpeg_utm", scanDesign(-2.5, 1.4, 6), Format::Jpeg, "C43E1", {"--crs", "utm"}, false, false},
        GeorefCase{"old_sheet_given_corners", scanDesign(2.5, 1, 0), Format::Tiff, "58A/1", {}, true, true},
        GeorefCase{"degree_code_as_osm", scanDesign(1, 1, 0), Format::Png, "58A/1", {"--series", "osm"}, false, false},
        GeorefCase{"old_sheet_colour_jpeg_rotated_minus_1_5",
                   scanDesign(-1.5, 1.1, 6),
                   Format::RgbJpeg,
                   "58A/1",
                   {},
                   true,
                   false}),
    [](const ::testing::TestParamInfo<GeorefCase>& i) { return std::string(i.param.name); });

TEST(GeorefRefuses, APhotoWithoutAFrameGivesTheMessageAndWritesNothing) {
  TempDrives drives;
  const fs::path scan = makeScanFile(drives, testing::makePhoto(900, 700), Format::Jpeg, "photo");
  const testing::CliRun run = testing::runCli({"georef", scan.string(), "58A/1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot find the neatline's four corners with confidence; give them with --corners"),
            std::string::npos)
      << run.err;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(drives.temp())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"photo.jpg"});
}

TEST(GeorefRefuses, WhatIsNotAScanIsNamed) {
  TempDrives drives;
  const fs::path notScan = drives.temp() / "sheet.tif";
  fs::create_directories(drives.temp());
  testing::writeBytes(notScan, "not a TIFF at all");
  const testing::CliRun run = testing::runCli({"georef", notScan.string(), "58A/1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Cannot read " + notScan.string() + ": not a scan GDAL can read"), std::string::npos)
      << run.err;
  // A VRT names other files inside it: never opened as a scan, whatever it holds.
  const fs::path vrt = drives.temp() / "sheet.vrt";
  testing::writeBytes(vrt, "<VRTDataset rasterXSize=\"10\" rasterYSize=\"10\"></VRTDataset>");
  const testing::CliRun viaVrt = testing::runCli({"georef", vrt.string(), "58A/1", "--corners", "1,1 9,1 9,9 1,9"});
  EXPECT_EQ(viaVrt.status, 1);
  EXPECT_NE(viaVrt.err.find("not a scan GDAL can read"), std::string::npos) << viaVrt.err;
}

// ---- the QGIS control points ----

TEST(GeorefPoints, ReadLikeTheFileQgisWritesForTheSameCorners) {
  TempDrives drives;
  const testing::MadeScan made = testing::makeScan(scanDesign(1, 1, 0));
  const fs::path scan = makeScanFile(drives, made, Format::Tiff, "sheet");
  const testing::CliRun run = testing::runCli(
      {"georef", scan.string(), "58A/1", "--corners", "100.5,80.25 1100,90 1090,880.75 95,870"});
  ASSERT_EQ(run.status, 0) << run.err;
  // As QGIS's georeferencer saves its points (Save GCP Points As...): a #CRS: line with the
  // map coordinates' system as WKT, the header, then per point the map X and Y, the pixel's X and
  // its line counted negative, 1 when enabled, and the residuals dX, dY and their length.
  const std::string qgis =
      "mapX,mapY,sourceX,sourceY,enable,dX,dY,residual\n"
      "76,12,100.5,-80.25,1,D,D,D\n"
      "76.25,12,1100,-90,1,D,D,D\n"
      "76.25,11.75,1090,-880.75,1,D,D,D\n"
      "76,11.75,95,-870,1,D,D,D\n";
  std::string ours = testing::readBytes(scan.string() + ".points");
  ASSERT_EQ(ours.rfind("#CRS: GEOGCRS[\"Kalianpur 1975\"", 0), 0u) << ours;
  EXPECT_NE(ours.find("ID[\"EPSG\",4146]]\r\n"), std::string::npos) << ours;
  ours = ours.substr(ours.find("\r\n") + 2);
  ours = std::regex_replace(ours, std::regex("\r\n"), "\n");
  // The residuals are the fit's: numbers, compared by value below, not by their digits.
  const std::string shape = std::regex_replace(ours, std::regex(",1,(-?[0-9.]+),(-?[0-9.]+),([0-9.]+)\n"),
                                               ",1,D,D,D\n");
  EXPECT_EQ(shape, qgis);
  // The corners given are off a straight fit by a few pixels: each residual says how far.
  std::istringstream rows(ours);
  std::string row;
  std::getline(rows, row);
  double total = 0;
  while (std::getline(rows, row)) {
    std::vector<double> f;
    std::stringstream cells(row);
    std::string cell;
    while (std::getline(cells, cell, ',')) f.push_back(std::strtod(cell.c_str(), nullptr));
    ASSERT_EQ(f.size(), 8u) << row;
    EXPECT_NEAR(f[7], std::hypot(f[5], f[6]), 1e-6) << row;
    total += f[7];
  }
  EXPECT_GT(total, 1.0);
  // An Open Series sheet's points are on WGS 84.
  const testing::CliRun osm = testing::runCli(
      {"georef", scan.string(), "C43E1", "--to", (drives.temp() / "osm.tif").string()});
  ASSERT_EQ(osm.status, 0) << osm.err;
  EXPECT_EQ(testing::readBytes(scan.string() + ".points").rfind("#CRS: GEOGCRS[\"WGS 84\"", 0), 0u);
}

}  // namespace
}  // namespace parvell
