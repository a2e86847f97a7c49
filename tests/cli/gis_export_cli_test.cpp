// The --to exports on the command line: what is refused, and that a refused or failed export
// leaves every earlier file as it was. What the files hold is read back by GDAL in the interop
// tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/imagery/imagery_scenes.h"
#include "cli_run.h"
#include "gis_export.h"
#include "platform/files.h"
#include "temp_drives.h"

namespace parvell::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::TempDrives;

const char* const kNoExports = "This build of Parvell has no GIS exports (it was made without GDAL)";

CliRun run(const TempDrives& d, std::vector<std::string> args) {
  args.insert(args.begin(), {"--drives", d.root().string()});
  return testing::runCli(args);
}

// The names in a folder that are not in before: what a run added.
std::vector<std::string> added(const fs::path& dir, const std::vector<std::string>& before) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (std::find(before.begin(), before.end(), n) == before.end()) names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void putInputs(const TempDrives& d) {
  d.put("c/temp/soi.txt", "58A\r\n");
  d.put("c/temp/gps1.csv", "SET-1, 12~0~0, 76~0~0, A,0,0\r\n");
  testing::writeBytes(d.temp() / "Leader.L-3", testing::lissThreeLeader({}));
  testing::writeBytes(d.temp() / "Imagery.L-3", testing::lissThreeImagery(3, 7, testing::recordField(7)));
}

const std::vector<std::string> kInputs = {"soi.txt", "gps1.csv", "Leader.L-3", "Imagery.L-3"};

TEST(CliGisExport, NamesThatNoFormatFitsAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::vector<std::string> args;
    const char* message;  // with exports built in
  };
  const std::vector<Case> cases = {
      {{"soi2mif", "--to", "c:\\temp\\soi.gpx"},
       "Cannot write c:\\temp\\soi.gpx: sheet outlines can be written as .gpkg (GeoPackage), .geojson (GeoJSON), "
       ".kml (KML) or .shp (Shapefile)"},
      {{"soi2mif", "--to", "c:\\temp\\outlines"}, "Cannot write c:\\temp\\outlines: sheet outlines can be written as"},
      {{"soi2mif", "--to", "c:\\temp\\.kml"}, "Cannot write c:\\temp\\.kml: sheet outlines"},
      {{"gps", "mif", "--to", "c:\\temp\\route.tif"},
       "Cannot write c:\\temp\\route.tif: a GPS traverse can be written as .gpkg (GeoPackage), .geojson (GeoJSON), "
       ".kml (KML), .shp (Shapefile) or .gpx (GPX)"},
      {{"lis3", "--to", "c:\\temp\\scene.gpkg"}, "Cannot write c:\\temp\\scene.gpkg: a scene can be written as .tif (GeoTIFF)"},
      {{"lis2", "--to", "scene.jpg"}, "Cannot write scene.jpg: a scene can be written as .tif (GeoTIFF)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    TempDrives d;
    putInputs(d);
    const CliRun r = run(d, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(gisExportsBuiltIn() ? c.message : kNoExports), std::string::npos) << r.err;
    EXPECT_EQ(added(d.temp(), kInputs), std::vector<std::string>{});
  }
}

TEST(CliGisExport, ValidNamesInABuildWithoutExportsSayItAndWriteNothing) {
  if (gisExportsBuiltIn()) GTEST_SKIP() << "this build has GIS exports";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"soi2mif", "--to", "c:\\temp\\soi.gpkg"},
        std::vector<std::string>{"gps", "mif", "--to", "c:\\temp\\route.kml"},
        std::vector<std::string>{"lis3", "--to", "c:\\temp\\scene.tif"}}) {
    TempDrives d;
    putInputs(d);
    const CliRun r = run(d, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(kNoExports) + "\n");
    EXPECT_EQ(added(d.temp(), kInputs), std::vector<std::string>{});
  }
}

TEST(CliGisExport, UsageErrors) {
  TempDrives d;
  putInputs(d);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"gps", "xy", "--to", "c:\\temp\\route.gpkg"},
        std::vector<std::string>{"soi2mif", "extra"}, std::vector<std::string>{"soi2mif", "--to"},
        std::vector<std::string>{"lis3", "--to"}, std::vector<std::string>{"gps", "mif", "--two", "x.gpkg"}}) {
    const CliRun r = run(d, args);
    EXPECT_EQ(r.status, 2) << args[0] << " " << args.back() << "\n" << r.err;
  }
  EXPECT_EQ(added(d.temp(), kInputs), std::vector<std::string>{});
}

TEST(CliGisExport, AFolderThatIsNotThereStopsTheToolFirst) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"soi2mif", "--to", "c:\\no folder\\soi.gpkg"},
        std::vector<std::string>{"gps", "mif", "--to", "c:\\no folder\\route.kml"},
        std::vector<std::string>{"lis3", "--to", "c:\\no folder\\scene.tif"}}) {
    TempDrives d;
    putInputs(d);
    const CliRun r = run(d, args);
    EXPECT_EQ(r.status, 1);
    const std::string file = args.back().substr(std::string("c:\\no folder\\").size());
    EXPECT_EQ(r.err, testing::fileAtFault(d.root(), args.back(), "c/no folder/" + file) + ": Invalid filename\n");
    EXPECT_EQ(added(d.temp(), kInputs), std::vector<std::string>{});
  }
}

// A read-only output is refused before anything is written, and the earlier files all stay.
TEST(CliGisExport, AReadOnlyTargetStopsTheToolFirst) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  struct Case {
    std::vector<std::string> args;
    const char* target;
    const char* earlier;  // an output of the tool itself, which must stay as it was
  };
  for (const Case& c : {Case{{"soi2mif", "--to", "c:\\temp\\soi.gpkg"}, "soi.gpkg", "soi.MIF"},
                        Case{{"gps", "mif", "--to", "c:\\temp\\route.gpx"}, "route.gpx", "gps_Pt.mif"},
                        Case{{"lis3", "--to", "c:\\temp\\scene.tif"}, "scene.tif", "B1.RST"}}) {
    SCOPED_TRACE(c.target);
    TempDrives d;
    putInputs(d);
    const fs::path target = d.put(std::string("c/temp/") + c.target, "old export");
    const fs::path earlier = d.put(std::string("c/temp/") + c.earlier, "old output");
    files::setReadOnly(target, true);
    const CliRun r = run(d, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("File access denied"), std::string::npos) << r.err;
    EXPECT_EQ(testing::readBytes(target), "old export");
    EXPECT_EQ(testing::readBytes(earlier), "old output");
    // Nothing but the inputs, the two old files and (GPS) the log the run begins with.
    std::vector<std::string> left = added(d.temp(), kInputs);
    left.erase(std::remove(left.begin(), left.end(), "err.txt"), left.end());
    std::vector<std::string> expected = {c.earlier, c.target};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
  }
}

TEST(CliGisExport, AnExportReplacesTheEarlierFilesAndWhatNoLongerFitsThem) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  TempDrives d;
  putInputs(d);
  // An earlier Shapefile of the same name, with a spatial index that would not fit the new one,
  // spelled in another letter case as a Windows user may have left it: the new files keep the
  // spelling on disk.
  d.put("c/temp/SOI.SHP", "old");
  d.put("c/temp/soi.qix", "old index");
  const CliRun r = run(d, {"soi2mif", "--to", "c:\\temp\\soi.shp"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Done SOI to MIF and " + (d.temp() / "SOI.SHP").string()), std::string::npos) << r.out;
  EXPECT_NE(testing::readBytes(d.temp() / "SOI.SHP"), "old");
  EXPECT_FALSE(fs::exists(d.temp() / "soi.qix"));
  EXPECT_FALSE(fs::exists(d.temp() / "soi.shp"));
  EXPECT_EQ(added(d.temp(), kInputs),
            (std::vector<std::string>{"SOI.SHP", "SOI.cpg", "SOI.dbf", "SOI.prj", "SOI.shx", "soi.MID", "soi.MIF"}));
}

// A scene that fails part-way leaves neither the GeoTIFF nor its staging folder behind, and the
// earlier band rasters stay.
TEST(CliGisExport, AFailedImportLeavesNoGeoTiff) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  TempDrives d;
  putInputs(d);
  // Three lines of seven-byte records are promised; the file holds two.
  testing::writeBytes(d.temp() / "Imagery.L-3", testing::lissThreeImagery(2, 7, testing::recordField(7)));
  d.put("c/temp/B1.RST", "old band");
  const CliRun r = run(d, {"lis3", "--to", "c:\\temp\\scene.tif"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Read beyond end of file"), std::string::npos) << r.err;
  EXPECT_EQ(added(d.temp(), kInputs), std::vector<std::string>{"B1.RST"});
  EXPECT_EQ(d.get("c/temp/B1.RST"), "old band");
}

}  // namespace
}  // namespace parvell::cli
