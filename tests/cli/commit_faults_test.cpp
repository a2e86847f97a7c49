// Every tool that writes a set of files, with the k-th step of putting them in place (a flush, a
// rename, a removal) failing, for every k the run has: each run exits 1 naming the file, every
// file that was there before is byte for byte as it was, and no part, backup or journal remains.
// Then the same steps with the process dying there (as kill -9 would): the next run of any tool in
// the folder leaves the earlier files and no leftovers. And a folder where an output goes stops
// the run before anything is replaced.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "../core/imagery/imagery_scenes.h"
#include "cli_run.h"
#include "gis_export.h"
#include "imagery/liss_two.h"
#include "made_scan.h"
#include "platform/commit.h"
#include "platform/native_file.h"
#include "temp_drives.h"

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>

#include <cstdio>
#include <cstdlib>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace parvell::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::TempDrives;

using Snapshot = std::map<std::string, std::string>;

// The dying runs are forked from this process after whole runs in it. GDAL keeps the threads of a
// warp in a pool that outlives the run, which a forked child has the state of but not the threads:
// georef waits there for ever. Here GDAL warps on the one thread.
[[maybe_unused]] const bool kOneWarpThread = [] {
#ifndef _WIN32
  setenv("GDAL_NUM_THREADS", "1", 1);
#endif
  return true;
}();

// Every file under the drives folder but the logs a tool appends to as it goes.
Snapshot snapshot(const TempDrives& d) {
  Snapshot out;
  for (const auto& entry : fs::recursive_directory_iterator(d.root())) {
    const std::string rel = fs::relative(entry.path(), d.root()).generic_string();
    if (rel == "c/temp/err.txt") continue;
    out[rel] = entry.is_regular_file() ? d.get(rel) : std::string("<folder>");
    // A GeoPackage records when its layer last changed, the time of the run, to the millisecond:
    // two whole runs differ in that alone.
    if (rel.ends_with(".gpkg")) {
      static const std::regex kTime("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}Z");
      out[rel] = std::regex_replace(out[rel], kTime, "(time of the run)");
    }
  }
  return out;
}

std::vector<std::string> leftovers(const TempDrives& d) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(d.root())) {
    const std::string name = entry.path().filename().string();
    if (files::isCommitLeftover(name) || name.ends_with(".part")) found.push_back(name);
  }
  return found;
}

std::string earlier(const std::string& name) { return "earlier " + name + "\r\n"; }

void putEarlier(const TempDrives& d, std::initializer_list<const char*> outputs) {
  for (const char* o : outputs) d.put(o, earlier(o));
}

const char* const kScene[] = {"c/temp/B1.RST", "c/temp/B2.RST", "c/temp/B3.RST", "c/temp/B4.RST",
                              "c/temp/B1.rdc", "c/temp/B2.rdc", "c/temp/B3.rdc", "c/temp/B4.rdc"};

void putLissThree(const TempDrives& d) {
  testing::LissThreeLeaderTexts texts;
  texts.lines = "40";
  texts.pixels = "300";
  d.put("c/temp/Leader.L-3", testing::lissThreeLeader(texts));
  d.put("c/temp/Imagery.L-3", testing::lissThreeImagery(40, 320, testing::recordField(320)));
  for (const char* o : kScene) d.put(o, earlier(o));
}

const char* const kGpsSet =
    "SET-1, 12~30~15, 76~45~10, Well,45,100\r\nSET-2, , , Turn,90,250\r\n"
    "SET-3, 12~31~00, 76~46~00, Fix,0,0\r\n";

struct Tool {
  const char* name;
  std::function<void(const TempDrives&)> prepare;
  std::vector<std::string> args;
  bool needsGis = false;
  // One output file, put in place by one rename: the folder's flush after it is the last step,
  // which a failure can no longer undo. The run fails all the same, and the file is the earlier
  // one or the whole new one, never anything between.
  bool lone = false;
};

void PrintTo(const Tool& tool, std::ostream* os) { *os << tool.name; }

std::vector<Tool> tools() {
  std::vector<Tool> t;
  t.push_back({"lis2",
               [](const TempDrives& d) {
                 d.put("c/temp/Leader.l2a", testing::lissTwoLeader({}));
                 const fs::path imagery = d.put("c/temp/Imagery.L2a", "");
                 fs::resize_file(imagery, testing::kLissTwoHeader +
                                              std::uintmax_t{testing::kLissTwoLines} * 4 * testing::kLissTwoPixels);
                 for (const char* o : {"c/temp/B1.Rst", "c/temp/B2.Rst", "c/temp/B3.Rst", "c/temp/B4.Rst",
                                       "c/temp/B1.rdc", "c/temp/B2.rdc", "c/temp/B3.rdc", "c/temp/B4.rdc"}) {
                   d.put(o, earlier(o));
                 }
               },
               {"lis2"}});
  t.push_back({"lis3", putLissThree, {"lis3"}});
  t.push_back({"lis3_to_geotiff",
               [](const TempDrives& d) {
                 putLissThree(d);
                 d.put("c/temp/scene.tif", "earlier scene.tif");
               },
               {"lis3", "--to", "c:\\temp\\scene.tif"},
               true});
  t.push_back({"georef",
               [](const TempDrives& d) {
                 d.put("c/temp/scan.tif", testing::tiffBytes(testing::makeScan({})));
                 putEarlier(d, {"c/temp/scan_georef.tif", "c/temp/scan.tif.points"});
               },
               {"georef", "c:\\temp\\scan.tif", "C43E1", "--corners", "150,130 1050,130 1050,830 150,830"},
               true});
  t.push_back({"tabwld",
               [](const TempDrives& d) {
                 d.put("c/yy/Bkg24.cs", testing::noiseBytes(2000, 6));
                 putEarlier(d, {"c/yy/out.txt", "c/yy/aa.cs"});
               },
               {"tabwld"}});
  auto gpsInputs = [](const TempDrives& d) {
    d.put("c/temp/gps1.csv", kGpsSet);
    putEarlier(d, {"c/temp/gps_ln.mif", "c/temp/gps_pt.mid", "c/temp/gps_Pt.mif", "c/temp/gps_Pt.csv"});
  };
  t.push_back({"gps_mif", gpsInputs, {"gps", "mif"}});
  t.push_back({"gps_mif_to_shapefile",
               [gpsInputs](const TempDrives& d) {
                 gpsInputs(d);
                 putEarlier(d, {"c/temp/Route_stations.shp", "c/temp/Route_stations.dbf", "c/temp/Route_traverse.shp"});
               },
               {"gps", "mif", "--to", "c:\\temp\\Route.shp"},
               true});
  // The points of a CSV (read by the program itself, in every build) appended to gps1.csv.
  t.push_back({"gps_import",
               [](const TempDrives& d) {
                 d.put("c/temp/gps1.csv", kGpsSet);
                 d.put("c/temp/day.csv", "lat,lon,name\n12.5,76.5,Well\n12.6,76.6,Gate\n");
               },
               {"gps", "import", "c:\\temp\\day.csv"},
               false,
               true});
  t.push_back({"gps_import_gpx",
               [](const TempDrives& d) {
                 d.put("c/temp/gps1.csv", kGpsSet);
                 d.put("c/temp/day.gpx",
                       "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
                       "<wpt lat=\"12.5\" lon=\"76.5\"><name>Well</name></wpt></gpx>\n");
               },
               {"gps", "import", "c:\\temp\\day.gpx"},
               true,
               true});
  auto soiInputs = [](const TempDrives& d) {
    d.put("c/temp/soi.txt", "58A/1\r\n48M/2/NE\r\n58A/1/1\r\n");
    putEarlier(d, {"c/temp/soi.MIF", "c/temp/soi.MID"});
  };
  t.push_back({"soi2mif", soiInputs, {"soi2mif"}});
  t.push_back({"soi2mif_to_geopackage",
               [soiInputs](const TempDrives& d) {
                 soiInputs(d);
                 putEarlier(d, {"c/temp/sheets.gpkg"});
               },
               {"soi2mif", "--to", "c:\\temp\\sheets.gpkg"},
               true});
  t.push_back({"sheets_in_to_shapefile",
               [](const TempDrives& d) {
                 putEarlier(d, {"c/temp/index.shp", "c/temp/index.dbf", "c/temp/index.shx", "c/temp/index.prj"});
               },
               {"sheets-in", "76", "11", "77", "12", "--level", "5min", "--to", "c:\\temp\\index.shp"},
               true});
  // The index layer's GeoPackage, written without GDAL: one file, put in place by one rename.
  t.push_back({"sheets_in_to_geopackage",
               [](const TempDrives& d) { putEarlier(d, {"c/temp/index.gpkg"}); },
               {"sheets-in", "76", "11", "77", "12", "--level", "5min", "--to", "c:\\temp\\index.gpkg"},
               true,
               true});
  // The index layer and the outlines as KML, written without GDAL: one file each, in place by one
  // rename (the outlines with soi.MIF and soi.MID).
  t.push_back({"sheets_in_to_kml",
               [](const TempDrives& d) { putEarlier(d, {"c/temp/index.kml"}); },
               {"sheets-in", "76", "11", "77", "12", "--level", "5min", "--to", "c:\\temp\\index.kml"},
               true,
               true});
  t.push_back({"soi2mif_to_kml",
               [soiInputs](const TempDrives& d) {
                 soiInputs(d);
                 putEarlier(d, {"c/temp/sheets.kml"});
               },
               {"soi2mif", "--to", "c:\\temp\\sheets.kml"},
               true});
  t.push_back({"palettes",
               [](const TempDrives& d) {
                 for (const char* n : {"Ac10", "Ac20", "Ac100", "RGB", "Composit", "Grey256"}) {
                   d.put(std::string("c/temp/") + n + ".smp", earlier(n));
                 }
               },
               {"palettes"}});
  return t;
}

CliRun run(const fs::path& root, const Tool& tool) {
  std::vector<std::string> args = tool.args;
  args.insert(args.begin(), {"--drives", root.string()});
  testing::CurrentDirectory here(root);  // lis2 writes irs1b.inf where it runs
  return testing::runCli(args);
}
CliRun run(const TempDrives& d, const Tool& tool) { return run(d.root(), tool); }

// The steps a whole run of the tool takes.
std::int64_t stepsOf(const Tool& tool) {
  TempDrives d;
  tool.prepare(d);
  const std::int64_t before = files::stepsForTests();
  const CliRun r = run(d, tool);
  EXPECT_EQ(r.status, 0) << r.err;
  return files::stepsForTests() - before;
}

// What a whole run leaves, from the inputs the tests give it (with c:\temp\dms.txt for the run
// of dms that follows a dead one): what a lone file's last step may leave besides the earlier file.
Snapshot wholeRun(const Tool& tool, bool withDms) {
  TempDrives d;
  tool.prepare(d);
  d.put("irs1b.inf", std::string(kLissTwoInfoLine) + "\r\n");
  if (withDms) d.put("c/temp/dms.txt", "12/30/0,76/15/30\r\n");
  EXPECT_EQ(run(d, tool).status, 0);
  return snapshot(d);
}

class CommitFaults : public ::testing::TestWithParam<Tool> {
 protected:
  void SetUp() override {
    if (GetParam().needsGis && !gisExportsBuiltIn()) GTEST_SKIP() << "built without GDAL";
  }
};

TEST_P(CommitFaults, AFailingStepLeavesEveryEarlierFile) {
  const Tool& tool = GetParam();
  const std::int64_t steps = stepsOf(tool);
  ASSERT_GT(steps, 2);
  const Snapshot complete = wholeRun(tool, false);
  for (std::int64_t k = 1; k <= steps; ++k) {
    SCOPED_TRACE("step " + std::to_string(k) + " of " + std::to_string(steps));
    TempDrives d;
    tool.prepare(d);
    d.put("irs1b.inf", std::string(kLissTwoInfoLine) + "\r\n");
    const Snapshot before = snapshot(d);
    files::setStepFaultForTests(k, files::StepFault::Fail);
    const CliRun r = run(d, tool);
    files::setStepFaultForTests(0, files::StepFault::None);
    EXPECT_EQ(r.status, 1) << r.out;
    // The file's name (lis2's info file is written where it runs, by that name), then the
    // system's words.
    EXPECT_TRUE(r.err.starts_with("parvell-cli: c:\\") || r.err.starts_with("parvell-cli: irs1b.inf: ")) << r.err;
    EXPECT_NE(r.err.find(": I/O error 29 (Input/output error)\n"), std::string::npos) << r.err;
    if (tool.lone && k == steps) {
      const Snapshot after = snapshot(d);
      EXPECT_TRUE(after == before || after == complete);
    } else {
      EXPECT_EQ(snapshot(d), before);
    }
    EXPECT_EQ(leftovers(d), std::vector<std::string>{});
  }
}

// A run of the tool in a process of its own that ends at step k, as kill -9 would end it: its exit
// status. On POSIX a forked child; on Windows this test program again, running only the disabled
// test below, which the variable PARVELL_TEST_DIE_AT points at the tool, the step and the folder.
int runDyingAt(const TempDrives& d, const Tool& tool, std::int64_t k) {
#ifdef _WIN32
  const std::string order = std::string(tool.name) + "|" + std::to_string(k) + "|" + d.root().string();
  _putenv_s("PARVELL_TEST_DIE_AT", order.c_str());
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring quoted = L"\"" + std::wstring(self) + L"\"";
  // The child's own test report would fill this one's: its stdout goes to NUL.
  std::fflush(stdout);
  const int savedOut = _dup(1), nul = _open("NUL", O_WRONLY);
  _dup2(nul, 1);
  // A spawn that fails (-1, the child never ran) is tried again: Wine's server, busy, can refuse one.
  intptr_t status = -1;
  for (int attempt = 0; attempt < 5 && status == -1; ++attempt) {
    status = _wspawnl(_P_WAIT, self, quoted.c_str(), L"--gtest_also_run_disabled_tests",
                      L"--gtest_filter=CommitFaultsChild.DISABLED_DiesAtItsStep", nullptr);
  }
  _dup2(savedOut, 1);
  _close(nul);
  _close(savedOut);
  _putenv_s("PARVELL_TEST_DIE_AT", "");
  return static_cast<int>(status);
#else
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    files::setStepFaultForTests(k, files::StepFault::Abort);
    run(d, tool);
    std::_Exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

#ifdef _WIN32
// The child of runDyingAt on Windows: never run but when asked for by name.
TEST(CommitFaultsChild, DISABLED_DiesAtItsStep) {
  const char* order = std::getenv("PARVELL_TEST_DIE_AT");
  ASSERT_NE(order, nullptr);
  const std::string o = order;
  const std::size_t bar1 = o.find('|'), bar2 = o.find('|', bar1 + 1);
  const std::string name = o.substr(0, bar1);
  const std::int64_t k = std::stoll(o.substr(bar1 + 1, bar2 - bar1 - 1));
  files::setDrivesRoot(o.substr(bar2 + 1));
  for (const Tool& tool : tools()) {
    if (name != tool.name) continue;
    files::setStepFaultForTests(k, files::StepFault::Abort);
    run(fs::path(o.substr(bar2 + 1)), tool);
    std::_Exit(0);
  }
  FAIL() << "no tool " << name;
}
#endif

// The process ends at step k with no chance to clean up; the next run of another tool in the same
// folder rolls its set back and removes what it left.
TEST_P(CommitFaults, AProcessDyingAtAStepIsRecoveredByTheNextRun) {
  const Tool& tool = GetParam();
  const std::int64_t steps = stepsOf(tool);
  const Snapshot complete = wholeRun(tool, true);
  for (std::int64_t k = 1; k <= steps; ++k) {
    SCOPED_TRACE("step " + std::to_string(k) + " of " + std::to_string(steps));
    TempDrives d;
    tool.prepare(d);
    d.put("irs1b.inf", std::string(kLissTwoInfoLine) + "\r\n");
    d.put("c/temp/dms.txt", "12/30/0,76/15/30\r\n");
    const Snapshot before = snapshot(d);
    EXPECT_EQ(runDyingAt(d, tool, k), 134);
    // Any tool that writes into the folder: dms, into c:\temp (its dec.txt left out below). No
    // other tool writes into c:\yy or where lis2 runs, so those folders are recovered as a writer
    // into them would do.
    CliRun next = testing::runCli({"--drives", d.root().string(), "dms"});
    EXPECT_EQ(next.status, 0) << next.err;
    files::recoverFolder(d.yy());
    files::recoverFolder(d.root());
    Snapshot after = snapshot(d);
    after.erase("c/temp/dec.txt");
    if (k == steps) {
      // Killed at the last flush, past the commit point (the journal's removal, or the lone
      // file's rename): the new set stands. (A GeoPackage's header counts SQLite's writes, which
      // differ from run to run: it is the new one, not the earlier.)
      ASSERT_EQ(after.size(), complete.size());
      for (const auto& [name, bytes] : complete) {
        if (name.ends_with(".gpkg")) {
          EXPECT_TRUE(before.count(name) == 0 || after[name] != before.at(name)) << name;
        } else {
          EXPECT_EQ(after[name], bytes) << name;
        }
      }
    } else {
      EXPECT_EQ(after, before);
    }
    EXPECT_EQ(leftovers(d), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMultiFileTool, CommitFaults, ::testing::ValuesIn(tools()),
                         [](const ::testing::TestParamInfo<Tool>& info) { return std::string(info.param.name); });

// A folder where an output goes: the run stops before anything is replaced, naming it.
TEST(CommitTargets, AFolderInAnOutputsPlaceStopsTheRunFirst) {
  struct Case {
    const char* folder;
    std::function<void(const TempDrives&)> prepare;
    std::vector<std::string> args;
    bool needsGis;
  };
  const std::vector<Case> cases = {
      {"c/temp/B3.RST", putLissThree, {"lis3"}, false},
      {"c/yy/aa.cs",
       [](const TempDrives& d) {
         d.put("c/yy/Bkg24.cs", "bytes");
         putEarlier(d, {"c/yy/out.txt"});
       },
       {"tabwld"},
       false},
      {"c/temp/scene.tif", putLissThree, {"lis3", "--to", "c:\\temp\\scene.tif"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    if (c.needsGis && !gisExportsBuiltIn()) continue;
    TempDrives d;
    c.prepare(d);
    fs::remove(d.root() / c.folder);
    fs::create_directories(d.root() / c.folder);
    const Snapshot before = snapshot(d);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--drives", d.root().string()});
    const CliRun r = testing::runCli(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(fs::path(c.folder).filename().string() + " ("), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(": File access denied"), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(d), before);
    EXPECT_EQ(leftovers(d), std::vector<std::string>{});
  }
}

#if !defined(_WIN32) && defined(PARVELL_CLI_EXE)
// SIGTERM in the middle of a large import: the run stops at its next chunk with status 143, its
// part files go, and the earlier scene stays. The scene is sparse: 6,000 lines of 5,800 pixels.
TEST(CliInterrupt, SigtermStopsAnImportMidRunAndLeavesTheEarlierScene) {
  TempDrives d;
  testing::LissThreeLeaderTexts texts;
  texts.lines = "6000";
  texts.pixels = "5800";
  d.put("c/temp/Leader.L-3", testing::lissThreeLeader(texts));
  std::string first(540, ' ');
  testing::place(first, 186, testing::recordField(6000));
  const fs::path imagery = d.put("c/temp/Imagery.L-3", first);
  fs::resize_file(imagery, 540 + std::uintmax_t{6000} * 4 * 6000);
  for (const char* o : kScene) d.put(o, earlier(o));
  const Snapshot before = snapshot(d);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string root = d.root().string();
    execl(PARVELL_CLI_EXE, PARVELL_CLI_EXE, "--drives", root.c_str(), "lis3", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  // Wait until the import is well into the band rasters.
  bool midRun = false;
  for (int i = 0; i < 3000 && !midRun; ++i) {
    for (const auto& e : fs::directory_iterator(d.temp())) {
      std::error_code ec;
      if (e.path().extension() == ".part" && fs::file_size(e.path(), ec) > (4 << 20)) midRun = true;
    }
    if (!midRun) usleep(10000);
  }
  EXPECT_TRUE(midRun) << "the import never got going";
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 143);
  EXPECT_EQ(snapshot(d), before);
  EXPECT_EQ(leftovers(d), std::vector<std::string>{});
}
#endif

}  // namespace
}  // namespace parvell::cli
