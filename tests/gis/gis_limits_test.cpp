// Hostile inputs made small on disk: a GeoPackage view of a recursive query that runs on, a view
// of 20 million rows and a KMZ of 5 million placemarks (1 MB packed). Each is refused within
// seconds and before the run's memory passes 500 MB (the peak of the child, from the system); a
// SIGTERM while one is read ends the command line with status 143, and an interrupt the window
// would see (the same flag, set while the GDAL module reads) stops the read itself, not only the
// program around it.
//
// The times here are guards against a run that hangs, not measures of speed.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "field_files.h"
#include "gis_export.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "shell_run.h"
#include "temp_drives.h"

#if defined(PARVELL_WITH_GDAL) && !defined(_WIN32)
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace parvell {
namespace {

namespace fs = std::filesystem;
using testing::TempDrives;
using Clock = std::chrono::steady_clock;

// A GeoPackage of one point, pts, with the views slow (a recursive query that counts to two
// thousand million before it gives its one row) and many (20 million rows, the point again and
// again).
void makeViews(const TempDrives& d) {
  d.put("c/temp/pts.geojson",
        "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{\"name\":\"Well\"},"
        "\"geometry\":{\"type\":\"Point\",\"coordinates\":[76.75,12.5]}}]}");
  testing::runShellChecked("ogr2ogr -f GPKG " + testing::shellQuoted(d.temp() / "views.gpkg") + " " +
                           testing::shellQuoted(d.temp() / "pts.geojson") + " -nln pts");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((d.temp() / "views.gpkg").string().c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(
      db,
      "CREATE VIEW slow AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) "
      "SELECT p.fid AS fid, p.geom AS geom, p.name AS name FROM pts p, (SELECT max(x) AS m FROM c) WHERE m > 0;"
      "CREATE VIEW many AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000000) "
      "SELECT x AS fid, (SELECT geom FROM pts) AS geom, 'P' AS name FROM c;"
      "INSERT INTO gpkg_contents (table_name, data_type, identifier, srs_id) VALUES "
      "('slow', 'features', 'slow', 4326), ('many', 'features', 'many', 4326);"
      "INSERT INTO gpkg_geometry_columns VALUES ('slow', 'geom', 'POINT', 4326, 0, 0), "
      "('many', 'geom', 'POINT', 4326, 0, 0);",
      nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A KMZ whose doc.kml holds 5,000,000 placemarks (330 MB of text), packed by zip from a FIFO, so
// the text is never on the disk.
void makeKmz(const TempDrives& d) {
  const fs::path work = d.root() / "kmz";
  fs::create_directories(work);
  const std::string kml = testing::shellQuoted(work / "doc.kml");
  int status = 0;
  testing::runShell(
      "cd " + testing::shellQuoted(work) + " && mkfifo doc.kml && { { printf '%s' '<?xml version=\"1.0\"?><kml " +
          "xmlns=\"http://www.opengis.net/kml/2.2\"><Document>'; yes '<Placemark><name>P</name><Point><coordinates>" +
          "76.5,12.5</coordinates></Point></Placemark>' | head -n 5000000; printf '%s' '</Document></kml>'; } > " +
          kml + " & } && zip -q -9 -FI " + testing::shellQuoted(d.temp() / "many.kmz") + " doc.kml; rc=$?; wait; " +
          "exit $rc",
      status);
  ASSERT_EQ(status, 0) << "zip (scripts/packages.d) packs the KMZ";
  ASSERT_LT(fs::file_size(d.temp() / "many.kmz"), std::uintmax_t{2} << 20);
}

struct Hostile {
  const char* what;
  std::vector<std::string> args;  // after --drives DIR
  const char* refusal;            // in what the run says
};

std::vector<Hostile> hostileRuns() {
  return {
      {"a view of a recursive query, imported",
       {"gps", "import", "c:\\temp\\views.gpkg", "--layer", "slow"},
       "its queries ran for more than 10 s"},
      {"a view of a recursive query, as an area",
       {"sheets-in", "c:\\temp\\views.gpkg"},
       "its queries ran for more than 10 s"},
      {"a view of 20 million rows, imported",
       {"gps", "import", "c:\\temp\\views.gpkg", "--layer", "many"},
       "it holds more than 1000000 features"},
      {"a KMZ of 5 million placemarks, imported", {"gps", "import", "c:\\temp\\many.kmz"}, "bytes of KML unpacked"},
      {"a KMZ of 5 million placemarks, as an area", {"sheets-in", "c:\\temp\\many.kmz"}, "bytes of KML unpacked"},
  };
}

// A run of the command line in a child: how it ended, what it said, its peak memory and time.
struct ChildRun {
  bool ended = false;  // within the guard
  int status = -1;     // exit status, or 128 + the signal that ended it
  std::string err;
  long peakKb = 0;
  double seconds = 0;
};

// Starts the command line with args; after signalAfter (when given) sends it SIGTERM; kills it
// when it has not ended within guard.
ChildRun runChild(const TempDrives& d, const std::vector<std::string>& args, std::chrono::milliseconds guard,
                  std::chrono::milliseconds signalAfter = std::chrono::milliseconds(-1)) {
  const fs::path errFile = d.root() / "stderr.txt";
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> all = {PARVELL_CLI_EXE, "--drives", d.root().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!std::freopen(errFile.c_str(), "w", stderr)) std::_Exit(126);
    ::execv(argv[0], argv.data());
    std::_Exit(127);
  }
  ChildRun r;
  bool signalled = signalAfter.count() < 0;
  int status = 0;
  rusage usage{};
  while (!r.ended) {
    const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
    if (done == child) {
      r.ended = true;
      break;
    }
    const auto now = Clock::now();
    if (!signalled && now - start >= signalAfter) {
      ::kill(child, SIGTERM);
      signalled = true;
    }
    if (now - start >= guard) {
      ::kill(child, SIGKILL);
      ::wait4(child, &status, 0, &usage);
      break;
    }
    ::usleep(2000);
  }
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  r.peakKb = usage.ru_maxrss;
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.status = 128 + WTERMSIG(status);
  r.err = d.get("stderr.txt");
  return r;
}

class GisLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gisExportsBuiltIn()) GTEST_SKIP() << "built without GDAL";
    makeViews(drives);
    makeKmz(drives);
    drives.put("c/temp/gps1.csv", kEarlierSet);
  }
  static constexpr const char* kEarlierSet = "SET-1, 12~0~0, 76~0~0, A,0,0\r\n";
  TempDrives drives;
};

// Each refused, naming what it passed, within seconds (the recursive view: the ten seconds its
// queries may take) and under 500 MB; the set imported into is left as it was.
TEST_F(GisLimits, EachHostileInputIsRefusedWithinSecondsAndUnderHalfAGigabyte) {
  for (const Hostile& h : hostileRuns()) {
    SCOPED_TRACE(h.what);
    const ChildRun r = runChild(drives, h.args, std::chrono::seconds(30));
    ASSERT_TRUE(r.ended) << "still running after 30 s";
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(h.refusal), std::string::npos) << r.err;
#ifndef __SANITIZE_ADDRESS__
    // (Under AddressSanitizer the program's memory is not its own measure: freed blocks are kept
    // in quarantine and every byte has its shadow.)
    EXPECT_LT(r.peakKb, 500 * 1024) << "peak " << r.peakKb / 1024 << " MB";
#endif
    std::printf("[ measured ] %s: %.2f s, peak %ld MB\n", h.what, r.seconds, r.peakKb / 1024);
    EXPECT_EQ(drives.get("c/temp/gps1.csv"), kEarlierSet);
  }
}

// SIGTERM while each is read ends the run with status 143 at once, the set left as it was. (The
// KMZ is refused a few hundredths of a second after the start: the signal comes in that time, and
// a signal before the program has set its handlers ends it with SIGTERM's own status, 143 too.)
TEST_F(GisLimits, SigtermDuringEachEndsTheRunWithStatus143) {
  for (const Hostile& h : hostileRuns()) {
    SCOPED_TRACE(h.what);
    const bool kmz = std::string(h.args.back()).find(".kmz") != std::string::npos;
    const auto after = std::chrono::milliseconds(kmz ? 20 : 300);
    const ChildRun r = runChild(drives, h.args, std::chrono::seconds(10), after);
    ASSERT_TRUE(r.ended) << "still running ten seconds after the start";
    EXPECT_EQ(r.status, 143) << r.err;
    std::printf("[ measured ] %s: SIGTERM at %.2f s, ended at %.2f s\n", h.what, after.count() / 1000.0, r.seconds);
    EXPECT_LT(r.seconds, after.count() / 1000.0 + 1.0) << "a second after the signal";
    EXPECT_EQ(drives.get("c/temp/gps1.csv"), kEarlierSet);
  }
}

// The window does not end its process on a signal: it marks the run interrupted and waits for
// the tool to stop. The GDAL module's reads see the mark themselves (its read loop, SQLite's
// progress handler, GDAL's reads of the file), so the import stops with "Interrupted" instead of
// running on to its limit or its end: the two views, and a GeoJSON of 900,000 points (within the
// limits, seconds of work) while GDAL still makes its first pass over the file, opening it.
TEST_F(GisLimits, AnInterruptStopsTheModulesReadsAtOnce) {
  drives.put("c/temp/many.geojson", testing::field::manyPointsGeoJson(900000));
  struct Row {
    const char* what;
    const char* file;
    const char* layer;
  };
  for (const Row& row : {Row{"the recursive view", "c:\\temp\\views.gpkg", "slow"},
                         Row{"the view of 20 million rows", "c:\\temp\\views.gpkg", "many"},
                         Row{"a GeoJSON of 900,000 points", "c:\\temp\\many.geojson", ""}}) {
    SCOPED_TRACE(row.what);
    std::atomic<bool> done{false};
    Clock::time_point interruptAt = Clock::now() + std::chrono::hours(1);
    std::thread signaller([&] {
      for (int i = 0; i < 30 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      interruptAt = Clock::now();
      files::requestInterrupt(SIGTERM);
    });
    try {
      PointSource source;
      source.layer = row.layer;
      readGdalPoints(row.file, source, [](ImportedPoint&&, std::int64_t) { return true; });
      ADD_FAILURE() << "read to the end";
    } catch (const RunError& e) {
      EXPECT_EQ(e.fault(), Fault::Interrupted) << e.what();
    }
    const Clock::time_point stopped = Clock::now();
    done = true;
    signaller.join();
    files::clearInterrupt();
    const double seconds = std::chrono::duration<double>(stopped - interruptAt).count();
    std::printf("[ measured ] %s: stopped %.3f s after the interrupt\n", row.what, seconds);
    EXPECT_LT(seconds, 1.0) << "a second after the interrupt";
  }
}

}  // namespace
}  // namespace parvell

#endif
