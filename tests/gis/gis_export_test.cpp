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
#include "gps/mapinfo_export.h"
#include "platform/files.h"
#include "scripted_host.h"
#include "shell/program_state.h"
#include "shell_run.h"
#include "temp_drives.h"

#ifndef _WIN32
#include <unistd.h>
#endif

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
      {{"lis3", "--to", "c:\\temp\\scene.gpkg"},
       "Cannot write c:\\temp\\scene.gpkg: a scene can be written as .tif (GeoTIFF)"},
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
  for (const std::vector<std::string>& args : {std::vector<std::string>{"soi2mif", "--to", "c:\\temp\\soi.gpkg"},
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
#ifndef _WIN32
  // (On Windows, whose names ignore letter case, the listing below says the same.)
  EXPECT_FALSE(fs::exists(d.temp() / "soi.shp"));
#endif
  EXPECT_EQ(added(d.temp(), kInputs),
            (std::vector<std::string>{"SOI.SHP", "SOI.cpg", "SOI.dbf", "SOI.prj", "SOI.shx", "soi.MID", "soi.MIF"}));
}

// Every file an export will write, replace or remove is checked before the first is touched: a
// read-only side file or a folder in a file's place stops the tool before its own outputs, the
// band rasters or the log change, and the message names that file.
TEST(CliGisExport, EveryFileItWillTouchIsCheckedFirst) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  struct Case {
    std::vector<std::string> args;
    const char* blocker;  // read-only, or a folder when it ends in "/"
    const char* shown;    // the blocker's name as the message gives it
    const char* earlier;  // an output of the tool itself, which must stay as it was
  };
  const Case cases[] = {
      {{"gps", "mif", "--to", "c:\\temp\\Route.shp"},
       "route_stations.dbf",
       "c:\\temp\\Route_stations.dbf",
       "gps_Pt.mif"},
      {{"gps", "mif", "--to", "c:\\temp\\route.shp"},
       "route_traverse.cpg",
       "c:\\temp\\route_traverse.cpg",
       "gps_ln.mif"},
      {{"gps", "mif", "--to", "c:\\temp\\route.geojson"},
       "route_traverse.geojson/",
       "c:\\temp\\route_traverse.geojson",
       "gps_pt.mid"},
      {{"gps", "mif", "--to", "c:\\temp\\route.gpkg"}, "route.gpkg/", "c:\\temp\\route.gpkg", "gps_Pt.csv"},
      {{"soi2mif", "--to", "c:\\temp\\soi.shp"}, "soi.dbf", "c:\\temp\\soi.dbf", "soi.MIF"},
      {{"soi2mif", "--to", "c:\\temp\\soi.shp"}, "soi.qix", "c:\\temp\\soi.qix", "soi.MIF"},
      {{"lis3", "--to", "c:\\temp\\scene.tif"}, "scene.tif.ovr", "c:\\temp\\scene.tif.ovr", "B1.RST"},
      {{"lis3", "--to", "c:\\temp\\scene.tif"}, "scene.tif.aux.xml/", "c:\\temp\\scene.tif.aux.xml", "B4.rdc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocker);
    TempDrives d;
    putInputs(d);
    const fs::path earlier = d.put(std::string("c/temp/") + c.earlier, "old output");
    const fs::path log = d.put("c/temp/err.txt", "old log\r\n");
    std::string blocker = c.blocker;
    if (blocker.back() == '/') {
      blocker.pop_back();
      fs::create_directory(d.temp() / blocker);
    } else {
      files::setReadOnly(d.put("c/temp/" + blocker, "old side file"), true);
    }
    const CliRun r = run(d, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, testing::fileAtFault(d.root(), c.shown, "c/temp/" + blocker) + ": File access denied\n");
    EXPECT_EQ(testing::readBytes(earlier), "old output");
    EXPECT_EQ(testing::readBytes(log), "old log\r\n");
    std::vector<std::string> expected = {c.earlier, "err.txt", blocker};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(added(d.temp(), kInputs), expected);
  }
}

// A traverse in a format of one layer a file never writes the name given: a read-only file of
// that name stops nothing and stays as it was.
TEST(CliGisExport, ATraverseLeavesTheNameGivenAlone) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  for (const char* name : {"route.shp", "route.geojson"}) {
    SCOPED_TRACE(name);
    TempDrives d;
    putInputs(d);
    files::setReadOnly(d.put(std::string("c/temp/") + name, "not a traverse"), true);
    const CliRun r = run(d, {"gps", "mif", "--to", std::string("c:\\temp\\") + name});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(d.get(std::string("c/temp/") + name), "not a traverse");
  }
}

// A text longer than a Shapefile field is cut to fit at a whole character, and the user is told:
// the command line on stderr, the window in its closing message.
TEST(CliGisExport, TextsCutToFitAShapefileAreReported) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "this build has no GIS exports";
  TempDrives d;
  putInputs(d);
  // 200 letters of the code page that are two bytes each in UTF-8: 400 bytes.
  d.put("c/temp/gps1.csv",
        "SET-1, 12~0~0, 76~0~0, A,0,0\r\nSET-2, 12~1~0, 76~1~0, " + std::string(200, '\xE9') + ",0,0\r\n");
  const CliRun r = run(d, {"gps", "mif", "--to", "c:\\temp\\route.shp"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "parvell-cli: warning: c:\\temp\\route_stations.shp: 1 text cut to the 254 bytes a Shapefile field holds "
            "(the first of line 2)\n");
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;

  // Nothing to cut: no warning.
  d.put("c/temp/gps1.csv", "SET-1, 12~0~0, 76~0~0, A,0,0\r\n");
  EXPECT_EQ(run(d, {"gps", "mif", "--to", "c:\\temp\\route.shp"}).err, "");

  // The window's way: the warning closes the message.
  d.put("c/temp/gps1.csv", "SET-1, 12~0~0, 76~0~0, " + std::string(200, '\xE9') + ",0,0\r\n");
  ScriptedHost host;
  ProgramState state;
  state.errLog.open(kErrLogName);
  GpsState gps;
  GpsPreview preview;
  ASSERT_TRUE(saveAsMif(host, state, gps, preview, {.memoLines = std::nullopt, .gisFile = "c:\\temp\\route.shp"}));
  state.errLog.close();
  ASSERT_FALSE(host.events.empty());
  const std::string& last = host.events.back().text;
  EXPECT_NE(last.find("Exported to "), std::string::npos) << last;
  EXPECT_NE(last.find("\nc:\\temp\\route_stations.shp: 1 text cut to the 254 bytes"), std::string::npos) << last;
}

#if defined(PARVELL_PLANTED_MODULE) && !defined(_WIN32)
// A program unpacked in a folder of its own finds its module beside it. One that anyone but its
// owner (or root) could have put or changed is refused before it is loaded: its start-up code
// never runs, and the message names the file and says why.
TEST(CliGisExport, AModuleOthersCouldHavePlantedIsRefusedBeforeItRuns) {
  struct Case {
    const char* why;
    mode_t folderMode, moduleMode;
    bool otherOwner;
    const char* expected;  // in the message; empty: loaded (its start-up code runs)
  };
  const Case cases[] = {
      {"a folder of the group", 0775, 0755, false, "lies in @FOLDER, which is writable by group or others"},
      {"a folder of everyone", 0757, 0755, false, "lies in @FOLDER, which is writable by group or others"},
      {"the module itself", 0755, 0664, false, "@MODULE is writable by group or others"},
      {"another owner", 0755, 0755, true, "@MODULE belongs to another user (uid 4242)"},
      {"a trusted place", 0755, 0755, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.otherOwner && geteuid() != 0) continue;  // only root can give a file away
    TempDrives d;
    d.put("c/temp/soi.txt", "58A\r\n");
    const fs::path tree = d.root() / "parvell-0.1";
    const fs::path folder = tree / PARVELL_TEST_MODULE_SUBDIR;
    fs::create_directories(tree / "bin");
    fs::create_directories(folder);
    fs::permissions(tree, fs::perms(0755));
    fs::copy_file(PARVELL_CLI_EXE, tree / "bin" / "parvell-cli");
    const fs::path module = folder / "parvell-gdal.so";
    fs::copy_file(PARVELL_PLANTED_MODULE, module);
    fs::permissions(module, fs::perms(c.moduleMode));
    fs::permissions(folder, fs::perms(c.folderMode));
    if (c.otherOwner) {
      ASSERT_EQ(chown(module.c_str(), 4242, 4242), 0);
    }
    const fs::path mark = d.root() / "loaded";
    int status = 0;
    const std::string err = testing::runShell("PARVELL_PLANTED_MARK=" + testing::shellQuoted(mark) + " " +
                                                  testing::shellQuoted(tree / "bin" / "parvell-cli") + " --drives " +
                                                  testing::shellQuoted(d.root()) +
                                                  " soi2mif --to 'c:\\temp\\s.gpkg' 2>&1 >/dev/null",
                                              status);
    EXPECT_NE(status, 0);
    EXPECT_FALSE(fs::exists(d.temp() / "soi.MIF")) << "the tool ran";
    const fs::path real = fs::canonical(module);
    std::string expected = c.expected;
    if (const auto at = expected.find("@FOLDER"); at != std::string::npos)
      expected.replace(at, 7, real.parent_path().string());
    if (const auto at = expected.find("@MODULE"); at != std::string::npos) expected.replace(at, 7, real.string());
    if (expected.empty()) {
      // The control: where it is trusted, the stand-in is loaded and found to be no module.
      EXPECT_TRUE(fs::exists(mark)) << err;
      EXPECT_NE(err.find(real.string() + " belongs to another build"), std::string::npos) << err;
    } else {
      EXPECT_FALSE(fs::exists(mark)) << "its start-up code ran";
      EXPECT_NE(err.find("refused to load " + real.parent_path().string()), std::string::npos) << err;
      EXPECT_NE(err.find(expected), std::string::npos) << err;
    }
    fs::permissions(folder, fs::perms(0755));
  }
}
#endif

#if defined(PARVELL_PLANTED_MODULE) && defined(_WIN32)
// On Windows the programs load their module from their own folder and from nowhere else: a DLL of
// the module's name in the current folder, in a folder on the PATH, or in the lib\parvell folder
// a Linux installation has, is never loaded (its start-up code never runs), and the message says
// where the module was looked for.
TEST(CliGisExport, OnWindowsTheModuleIsLoadedFromTheProgramsOwnFolderOnly) {
  struct Case {
    const char* why;
    const char* folder;  // where the stand-in is put, under the tree
    bool loaded;
  };
  const Case cases[] = {
      {"the current folder", "cwd", false},
      {"a folder on the PATH", "on-path", false},
      {"lib\\parvell as on Linux", "lib\\parvell", false},
      {"the program's own folder", "bin", true},
  };
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDrives d;
    d.put("c/temp/soi.txt", "58A\r\n");
    const fs::path tree = d.root() / "parvell-0.1";
    for (const char* sub : {"bin", "cwd", "on-path", "lib\\parvell"}) fs::create_directories(tree / sub);
    fs::copy_file(PARVELL_CLI_EXE, tree / "bin" / "parvell-cli.exe");
    fs::copy_file(PARVELL_PLANTED_MODULE, tree / c.folder / "parvell-gdal.dll");
    const fs::path mark = d.root() / "loaded";
    _putenv_s("PARVELL_PLANTED_MARK", mark.string().c_str());
    _putenv_s("PATH", ((tree / "on-path").string() + ";" + oldPath).c_str());
    const std::string command = "cd /d " + testing::shellQuoted(tree / "cwd") + " && " +
                                testing::shellQuoted(tree / "bin" / "parvell-cli.exe") + " --drives " +
                                testing::shellQuoted(d.root()) + " soi2mif --to c:\\temp\\s.gpkg 2>&1";
    int status = 0;
    const std::string out = testing::runShell(command, status);
    _putenv_s("PATH", oldPath.c_str());
    _putenv_s("PARVELL_PLANTED_MARK", "");
    EXPECT_NE(status, 0) << out;
    EXPECT_FALSE(fs::exists(d.temp() / "soi.MIF")) << "the tool ran";
    if (c.loaded) {
      // The control: from the program's folder the stand-in is loaded and found to be no module.
      EXPECT_TRUE(fs::exists(mark)) << out;
      EXPECT_NE(out.find("belongs to another build"), std::string::npos) << out;
    } else {
      EXPECT_FALSE(fs::exists(mark)) << "its start-up code ran: " << out;
      EXPECT_NE(out.find("no parvell-gdal.dll beside the program"), std::string::npos) << out;
    }
  }
}
#endif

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
