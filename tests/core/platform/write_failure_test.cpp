// A disk that fills up part-way through every tool that writes. Each row runs its tool once to
// measure what it writes, then again on a fresh folder with the disk full after none, one, a
// third, half, and all but the last of those bytes. Every time the run must end with
// "Disk full", leave every file that was there before byte for byte as it was (the inputs and
// the earlier outputs alike), and leave no unfinished ".part" file behind.
//
// The disk is the write limit of the file layer, not the operating system's file-size limit,
// so the same table runs on Windows. The GIS exports are in the table too (in a build that has
// them): GDAL writes their files in memory and the file layer puts them on the disk, and GDAL's
// own writes of a GeoTIFF are metered by the file layer, so a disk that fills up meets them as it
// meets every other output.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "../imagery/imagery_scenes.h"
#include "coords/dms_file.h"
#include "gis_export.h"
#include "gis_georef.h"
#include "gps/mapinfo_export.h"
#include "gps/point_set_file.h"
#include "gpx_reader.h"
#include "idrisi/cor.h"
#include "idrisi/palette.h"
#include "idrisi/rdc.h"
#include "imagery/liss_three.h"
#include "imagery/liss_two.h"
#include "made_scan.h"
#include "platform/errors.h"
#include "platform/gauge.h"
#include "platform/native_file.h"
#include "scripted_host.h"
#include "sheets/sheet_outlines.h"
#include "shell/program_state.h"
#include "tabwld/tab_to_wld.h"
#include "temp_drives.h"
#include "viewer/key_values.h"
#include "viewer/line_extractor.h"

namespace parvell {
namespace {

namespace fs = std::filesystem;
using testing::TempDrives;

// Every file under the drives folder, by its path relative to it.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const TempDrives& d) {
  Snapshot out;
  for (const auto& entry : fs::recursive_directory_iterator(d.root())) {
    if (entry.is_regular_file()) {
      const std::string rel = fs::relative(entry.path(), d.root()).generic_string();
      out[rel] = d.get(rel);
    }
  }
  return out;
}

// The disk fills after `bytes` more bytes for as long as it lives.
class FullDisk {
 public:
  explicit FullDisk(std::int64_t bytes) { files::setWriteLimitForTests(bytes); }
  ~FullDisk() { files::setWriteLimitForTests(-1); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
};

// What a run needs besides the drives: the page state, a host and, for the LISS-II import (which
// writes irs1b.inf where the program runs), the current directory in the drives folder.
struct ToolRun {
  TempDrives& drives;
  ScriptedHost host;
  ProgramState state;
  NullGauge gauge;
  GpsState gps;
  GpsPreview preview;
  ToolRun(TempDrives& d) : drives(d) { state.workFolder = kWorkFolder; }
};

struct Tool {
  std::string name;
  // Puts the inputs and the earlier outputs (relative paths under the drives folder).
  std::function<void(TempDrives&)> prepare;
  std::function<void(ToolRun&)> run;
  // Files the tool keeps open and appends to as it goes (diagnostic logs): they are not
  // replaced as a whole, so they are left out of the comparison.
  std::vector<std::string> logs = {};
};

// gtest names a failing row by its tool.
void PrintTo(const Tool& tool, std::ostream* os) { *os << tool.name; }

std::string earlier(const std::string& name) { return "earlier " + name + "\r\n"; }

void putEarlier(TempDrives& d, std::initializer_list<const char*> outputs) {
  for (const char* o : outputs) d.put(o, earlier(o));
}

// A LISS-III scene of 40 lines of 300 pixels, and an earlier import's eight files.
void putLissThreeScene(TempDrives& d) {
  testing::LissThreeLeaderTexts texts;
  texts.lines = "40";
  texts.pixels = "300";
  d.put("c/temp/Leader.L-3", testing::lissThreeLeader(texts));
  d.put("c/temp/Imagery.L-3", testing::lissThreeImagery(40, 320, testing::recordField(320)));
  putEarlier(d, {"c/temp/B1.RST", "c/temp/B2.RST", "c/temp/B3.RST", "c/temp/B4.RST", "c/temp/B1.rdc", "c/temp/B2.rdc",
                 "c/temp/B3.rdc", "c/temp/B4.rdc"});
}

const std::vector<std::string> kMemo = {"SET-1, 12~30~15, 76~45~10, Well,45,100", "SET-2, , , Turn,90,250",
                                        "SET-3, 12~31~00, 76~46~00, Fix,0,0", "SET-4, , , Leg,180,75.5"};

std::string memoFile() {
  std::string s;
  for (const auto& line : kMemo) s += line + "\r\n";
  return s;
}

const char* const kPaletteNames[] = {"Ac10", "Ac20", "Ac100", "RGB", "Composit", "Grey256"};

// The tools with a GIS file, in every format it takes: the tool's own outputs and the earlier
// GIS files are all there before the run.
void addGisTools(std::vector<Tool>& t) {
  struct Format {
    const char* name;
    const char* extension;
    std::vector<std::string> sheetFiles;     // the earlier files of an output soi.EXT
    std::vector<std::string> traverseFiles;  // and of an output route.EXT
  };
  const std::vector<std::string> shp = {".shp", ".shx", ".dbf", ".prj", ".cpg"};
  auto withSides = [&](const std::string& stem) {
    std::vector<std::string> files;
    for (const std::string& e : shp) files.push_back(stem + e);
    return files;
  };
  std::vector<std::string> routeShp = withSides("c/temp/route_stations");
  for (const std::string& f : withSides("c/temp/route_traverse")) routeShp.push_back(f);
  const std::vector<Format> formats = {
      {"GeoPackage", ".gpkg", {"c/temp/soi.gpkg"}, {"c/temp/route.gpkg"}},
      {"GeoJson",
       ".geojson",
       {"c/temp/soi.geojson"},
       {"c/temp/route_stations.geojson", "c/temp/route_traverse.geojson"}},
      {"Kml", ".kml", {"c/temp/soi.kml"}, {"c/temp/route.kml"}},
      {"Shapefile", ".shp", withSides("c/temp/soi"), routeShp},
      {"Gpx", ".gpx", {}, {"c/temp/route.gpx"}},
  };
  for (const Format& f : formats) {
    if (!f.sheetFiles.empty()) {
      t.push_back({std::string("SoiToMifAndSheets") + f.name,
                   [f](TempDrives& d) {
                     std::string codes;
                     for (int i = 1; i <= 16; ++i)
                       codes += "58A/" + std::to_string(i) + "\r\n48M/" + std::to_string(i) + "/NE\r\n";
                     d.put("c/temp/soi.txt", codes);
                     putEarlier(d, {"c/temp/soi.MIF"});
                     for (const std::string& e : f.sheetFiles) d.put(e, earlier(e));
                   },
                   [f](ToolRun& r) { soiToMif(r.host, std::string("c:\\temp\\soi") + f.extension); }});
    }
    if (!f.sheetFiles.empty()) {
      // The sheets of an area as an index layer: 2.5' cells of two sheets, so the file is large
      // enough for the disk to fill in the middle of it.
      t.push_back(
          {std::string("SheetsOfAnAreaLayer") + f.name,
           [f](TempDrives& d) {
             for (const std::string& e : f.sheetFiles) d.put(e, earlier(e));
           },
           [f](ToolRun&) {
             const std::vector<AreaSheet> sheets = sheetsOfArea({"76", "11.5", "76.5", "12"}, SheetLevel::Min2_5);
             writeSheetIndexLayer(sheets, SheetLevel::Min2_5, std::string("c:\\temp\\soi") + f.extension);
           }});
    }
    t.push_back({std::string("GpsExportAndTraverse") + f.name,
                 [f](TempDrives& d) {
                   d.put("c/temp/gps1.csv", memoFile());
                   putEarlier(d, {"c/temp/gps_ln.mif", "c/temp/gps_pt.mid", "c/temp/gps_Pt.mif", "c/temp/gps_Pt.csv"});
                   for (const std::string& e : f.traverseFiles) d.put(e, earlier(e));
                 },
                 [f](ToolRun& r) {
                   r.state.errLog.open(kErrLogName);
                   saveAsMif(r.host, r.state, r.gps, r.preview,
                             {.memoLines = std::nullopt, .gisFile = std::string("c:\\temp\\route") + f.extension});
                 },
                 {"c/temp/err.txt"}});
  }
  // A scan georeferenced: the GeoTIFF GDAL wrote, copied through the file layer, and the QGIS
  // points beside it.
  t.push_back({"GeorefScanAndPoints",
               [](TempDrives& d) {
                 testing::ScanDesign design;
                 design.rotation = 1.5;
                 d.put("c/temp/scan.tif", testing::tiffBytes(testing::makeScan(design)));
                 putEarlier(d, {"c/temp/scan_georef.tif", "c/temp/scan.tif.points", "c/temp/scan_georef.tif.ovr"});
               },
               [](ToolRun& r) {
                 const NeatlineCorners corners{PixelPoint{150, 130}, PixelPoint{1050, 130}, PixelPoint{1050, 830},
                                               PixelPoint{150, 830}};
                 const GeorefPlan plan = planGeoref("58A/1", std::nullopt, corners, GeorefCrs::LonLat);
                 writeGeoref("c:\\temp\\scan.tif", plan, "c:\\temp\\scan_georef.tif", r.gauge);
               }});
  t.push_back({"LissThreeImportAndGeoTiff",
               [](TempDrives& d) {
                 putLissThreeScene(d);
                 putEarlier(d, {"c/temp/scene.tif", "c/temp/scene.tif.ovr", "c/temp/scene.tif.aux.xml"});
               },
               [](ToolRun& r) {
                 const std::unique_ptr<SceneSink> tiff = openGeoTiffSink("c:\\temp\\scene.tif");
                 convertLissThree(r.state, r.host, r.gauge, kLissThreeImagery, kLissThreeLeader, {}, tiff.get());
               }});
}

std::vector<Tool> tools() {
  std::vector<Tool> t;
  t.push_back({"Dms",
               [](TempDrives& d) {
                 std::string lines;
                 for (int i = 0; i < 300; ++i)
                   lines += std::to_string(8 + i % 29) + "/30/15.5,76/" + std::to_string(i % 60) + "/10\r\n";
                 d.put("c/temp/dms.txt", lines);
                 putEarlier(d, {"c/temp/dec.txt"});
               },
               [](ToolRun& r) { convertDmsFile(r.host); }});
  t.push_back({"SoiToMif",
               [](TempDrives& d) {
                 std::string codes;
                 for (int i = 1; i <= 16; ++i)
                   codes += "58A/" + std::to_string(i) + "\r\n48M/" + std::to_string(i) + "/NE\r\n";
                 d.put("c/temp/soi.txt", codes);
                 putEarlier(d, {"c/temp/soi.MIF"});
               },
               [](ToolRun& r) { writeSheetOutlines(r.host); }});
  Tool palettes{"Palettes",
                [](TempDrives& d) {
                  for (const char* n : kPaletteNames) d.put(std::string("c/temp/") + n + ".smp", earlier(n));
                },
                [](ToolRun&) { writeStandardPalettes("c:\\temp\\"); }};
  t.push_back(palettes);
  t.push_back({"Cor",
               [](TempDrives& d) {
                 writeRdc("c:\\temp\\Ker5", RdcInfo{100, 80, 255, 70.5, 10.25, 80.75, 20.125}, "scene");
                 putEarlier(d, {"c/temp/bb.cor"});
               },
               [](ToolRun& r) { writeCorFromRdc(r.host, kCorRdcBase); }});
  t.push_back({"Rdc", [](TempDrives& d) { putEarlier(d, {"c/temp/out.rdc"}); },
               [](ToolRun&) {
                 writeRdc("c:\\temp\\out", RdcInfo{2520, 2436, 255, 70, 10, 80, 20}, "a title");
               }});
  t.push_back({"LissTwoImport",
               [](TempDrives& d) {
                 d.put("c/temp/Leader.l2a", testing::lissTwoLeader({}));
                 // A sparse file of the scene's size: its pixels are all 0, which is all the copy needs.
                 const auto imagery = d.put("c/temp/Imagery.L2a", "");
                 fs::resize_file(imagery, static_cast<std::uintmax_t>(
                                              kLissTwoHeaderBytes + std::int64_t{kLissTwoLines} * 4 * kLissTwoPixels));
                 // irs1b.inf is written before the scene with the same line every time.
                 d.put("irs1b.inf", std::string(kLissTwoInfoLine) + "\r\n");
                 for (const char* o : {"c/temp/B1.Rst", "c/temp/B2.Rst", "c/temp/B3.Rst", "c/temp/B4.Rst",
                                       "c/temp/B1.rdc", "c/temp/B2.rdc", "c/temp/B3.rdc", "c/temp/B4.rdc"}) {
                   d.put(o, earlier(o));
                 }
               },
               [](ToolRun& r) {
                 testing::CurrentDirectory here(r.drives.root());
                 importLissTwo(r.state, r.host, r.gauge, kLissTwoImagery, kLissTwoLeader);
               }});
  t.push_back(
      {"LissThreeImport", [](TempDrives& d) { putLissThreeScene(d); },
       [](ToolRun& r) { convertLissThree(r.state, r.host, r.gauge, kLissThreeImagery, kLissThreeLeader, {}); }});
  t.push_back({"GpsSaveCsv", [](TempDrives& d) { putEarlier(d, {"c/temp/gps1.csv"}); },
               [](ToolRun& r) { savePointSet(r.host, kMemo); }});
  t.push_back({"GpsSaveXy", [](TempDrives& d) { putEarlier(d, {"c/temp/gpsdxy.txt"}); },
               [](ToolRun& r) { writeDecimalXY(r.host, kMemo); }});
  Tool gpsExport{"GpsExport",
                 [](TempDrives& d) {
                   // The point-set file is written first, with the memo's lines: the same bytes as before.
                   d.put("c/temp/gps1.csv", memoFile());
                   putEarlier(d, {"c/temp/gps_ln.mif", "c/temp/gps_pt.mid", "c/temp/gps_Pt.mif", "c/temp/gps_Pt.csv"});
                 },
                 [](ToolRun& r) {
                   r.state.errLog.open(kErrLogName);
                   saveAsMif(r.host, r.state, r.gps, r.preview, {.memoLines = kMemo, .gisFile = std::nullopt});
                 },
                 {"c/temp/err.txt"}};
  t.push_back(gpsExport);
  // The points of a CSV (read by the program itself, in every build) appended to gps1.csv.
  t.push_back({"GpsImport",
               [](TempDrives& d) {
                 d.put("c/temp/gps1.csv", memoFile());
                 std::string csv = "lat,lon,name\n";
                 for (int i = 0; i < 40; ++i)
                   csv += "12." + std::to_string(i) + ",76.5,Point " + std::to_string(i) + "\n";
                 d.put("c/temp/day.csv", csv);
               },
               [](ToolRun& r) { importPointsIntoSetFile(r.host, "c:\\temp\\day.csv", {}, "SET-"); }});
  // A GPX track through the program's own reader, thinned, with names beyond code page 1252: the
  // set becomes UTF-8, its earlier lines rewritten with it.
  if (gpxReaderBuiltIn()) {
    t.push_back({"GpsImportGpxUtf8",
                 [](TempDrives& d) {
                   d.put("c/temp/gps1.csv", memoFile());
                   std::string gpx = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>";
                   for (int i = 0; i < 400; ++i) {
                     gpx += "<trkpt lat=\"12." + std::to_string(1000 + i) + "\" lon=\"76.5\"><name>\xE0\xA4\x95 " +
                            std::to_string(i) + "</name></trkpt>";
                   }
                   d.put("c/temp/day.gpx", gpx + "</trkseg></trk></gpx>");
                 },
                 [](ToolRun& r) {
                   PointSource source;
                   source.gpx = GpxPointKind::Tracks;
                   source.thinning = {Thinning::Mode::Every, 0, 2};
                   importPointsIntoSetFile(r.host, "c:\\temp\\day.gpx", source, "SET-");
                 }});
  }
  if (gisExportsBuiltIn()) addGisTools(t);
  t.push_back({"LineExtractor",
               [](TempDrives& d) {
                 d.put("c/temp/zfile.inp", testing::noiseBytes(5000, 4));
                 putEarlier(d, {"c/temp/zfile.out"});
               },
               [](ToolRun& r) {
                 LineExtractorFields fields;
                 fields.header = "10";
                 fields.lineSize = "70";
                 fields.lines = "60";
                 runLineExtractor(r.host, fields);
               }});
  t.push_back({"KeyValues",
               [](TempDrives& d) {
                 d.put("c/temp/any.bin", testing::noiseBytes(3000, 5));
                 putEarlier(d, {"c/temp/Keyval.TXT"});
               },
               [](ToolRun&) { writeKeyValues("c:\\temp\\any.bin"); }});
  t.push_back({"TabToWld",
               [](TempDrives& d) {
                 d.put("c/yy/Bkg24.cs", testing::noiseBytes(2000, 6));
                 putEarlier(d, {"c/yy/out.txt", "c/yy/aa.cs"});
               },
               [](ToolRun& r) { tabToWld(r.host); }});
  return t;
}

class WriteFailure : public ::testing::TestWithParam<Tool> {};

TEST_P(WriteFailure, DiskFullPartWayChangesNothingThatWasThere) {
  const Tool& tool = GetParam();

  std::int64_t total = 0;
  {
    TempDrives d;
    tool.prepare(d);
    ToolRun r{d};
    const std::int64_t before = files::bytesWrittenForTests();
    tool.run(r);
    total = files::bytesWrittenForTests() - before;
  }
  ASSERT_GT(total, 1);

  std::vector<std::int64_t> limits = {0, 1, total / 3, total / 2, total - 1};
  for (std::int64_t limit : limits) {
    SCOPED_TRACE("disk full after " + std::to_string(limit) + " of " + std::to_string(total) + " bytes");
    TempDrives d;
    tool.prepare(d);
    const Snapshot before = snapshot(d);
    {
      ToolRun r{d};
      FullDisk full(limit);
      try {
        tool.run(r);
        ADD_FAILURE() << "no error";
      } catch (const RunError& e) {
        EXPECT_EQ(e.ioCode(), io::DiskFull);
        EXPECT_STREQ(e.what(), "Disk full");
        // The file that did not fit, by the name the user knows (not a part file's).
        ASSERT_NE(e.place(), nullptr);
        EXPECT_EQ(e.place()->name.find(".part"), std::string::npos) << e.place()->name;
      }
    }
    Snapshot after = snapshot(d);
    for (const std::string& log : tool.logs) after.erase(log);
    Snapshot expected = before;
    for (const std::string& log : tool.logs) expected.erase(log);
    for (const auto& [path, bytes] : after) {
      EXPECT_FALSE(path.size() > 5 && path.ends_with(".part")) << "left behind: " << path;
    }
    for (const auto& [path, bytes] : expected) {
      ASSERT_TRUE(after.count(path)) << path << " is gone";
      EXPECT_EQ(after[path], bytes) << path << " changed";
    }
    for (const auto& [path, bytes] : after) EXPECT_TRUE(expected.count(path)) << "new file: " << path;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWritingTool, WriteFailure, ::testing::ValuesIn(tools()),
                         [](const ::testing::TestParamInfo<Tool>& info) { return info.param.name; });

}  // namespace
}  // namespace parvell
