// gps import streams a file far bigger than a set into the thinning: a logger's CSV of 288 MB and
// a GeoJSON of 277 MB (read by GDAL's streaming GeoJSON reader) are imported with --thin by the
// real executable in a peak memory under 100 MB, the points kept fitting the set. Read whole, as
// the import once did, the CSV alone took gigabytes. A memory bound of the child, not a time.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gis_export.h"
#include "gps/point_thinning.h"
#include "temp_drives.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace parvell::cli {
namespace {

using testing::TempDrives;

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)

constexpr long kPeakKilobytes = 100 * 1024;

struct ChildRun {
  int status = -1;  // the exit status, -1 when the child did not exit
  long peakKb = 0;  // its maximum resident set
};

// parvell-cli run with args as a child of its own, and what it took.
ChildRun runChild(const std::vector<std::string>& args) {
  const pid_t child = fork();
  if (child == 0) {
    static std::string exe = PARVELL_CLI_EXE;
    std::vector<char*> argv{exe.data()};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // What it says is not looked at here: the set it writes is.
    std::freopen("/dev/null", "w", stdout);
    ::execv(exe.c_str(), argv.data());
    std::_Exit(127);
  }
  int status = 0;
  rusage usage{};
  ChildRun run;
  if (::wait4(child, &status, 0, &usage) != child) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakKb = usage.ru_maxrss;
  return run;
}

// A file of rows lines: head, then row(i) for each, written a megabyte at a time; its size.
std::uintmax_t writeFile(const std::filesystem::path& path, const std::string& head, std::size_t rows,
                         const std::function<void(std::string&, std::size_t)>& row, const std::string& tail) {
  std::ofstream out(path, std::ios::binary);
  std::string buffer = head;
  for (std::size_t i = 0; i < rows; ++i) {
    row(buffer, i);
    if (buffer.size() > (1u << 20)) {
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
  }
  buffer += tail;
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  out.close();
  return std::filesystem::file_size(path);
}

std::size_t linesOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

TEST(CliGpsStream, AFileFarBiggerThanASetIsThinnedInBoundedMemory) {
  if (!thinningBuiltIn()) GTEST_SKIP() << "this build has no --thin";
  struct Case {
    const char* file;
    std::string head, tail;
    std::size_t rows;
    std::function<void(std::string&, std::size_t)> row;
    bool needsGdal;
    std::size_t least, most;  // the points kept
  };
  // Along a meridian, 3.3 cm (the CSV) or 11 cm (the GeoJSON) a point: 500 m thinning keeps
  // some 266 and 200 of them.
  const std::vector<Case> cases = {
      {"day.csv", "lat,lon,ele,time,speed,sats,name\n", "", 4000000,
       [](std::string& b, std::size_t i) {
         char line[128];
         const int n = std::snprintf(line, sizeof line,
                                     "%.8f,76.50000000,212.5,2026-11-02T10:00:00Z,1.5,12,Trail %zu\n",
                                     10 + static_cast<double>(i) * 3e-7, i);
         b.append(line, static_cast<std::size_t>(n));
       },
       false, 260, 272},
      {"day.geojson", "{\"type\":\"FeatureCollection\",\"features\":[\n", "]}\n", 900000,
       [](std::string& b, std::size_t i) {
         static const std::string desc(180, 'x');
         char line[128];
         const int n = std::snprintf(line, sizeof line,
                                     "\"},\"geometry\":{\"type\":\"Point\",\"coordinates\":[76.5,%.8f]}}",
                                     10 + static_cast<double>(i) * 1e-6);
         b += i == 0 ? "" : ",\n";
         b += "{\"type\":\"Feature\",\"properties\":{\"name\":\"Trail " + std::to_string(i) + "\",\"desc\":\"" + desc;
         b.append(line, static_cast<std::size_t>(n));
       },
       true, 195, 205},
  };
  for (const Case& c : cases) {
    if (c.needsGdal && !gisExportsBuiltIn()) continue;
    SCOPED_TRACE(c.file);
    TempDrives d;
    const std::uintmax_t size = writeFile(d.temp() / c.file, c.head, c.rows, c.row, c.tail);
    ASSERT_GT(size, 250u << 20);
    const std::vector<std::string> import = {"--drives", d.root().string(), "gps", "import",
                                             std::string("c:\\temp\\") + c.file};
    // Without thinning the file is refused, every point counted and none held.
    const ChildRun whole = runChild(import);
    EXPECT_EQ(whole.status, 1);
    EXPECT_FALSE(d.exists("c/temp/gps1.csv"));
    EXPECT_LT(whole.peakKb, kPeakKilobytes) << "peak " << whole.peakKb / 1024 << " MB";

    std::vector<std::string> thinned = import;
    thinned.insert(thinned.end(), {"--thin", "500"});
    const ChildRun run = runChild(thinned);
    std::filesystem::remove(d.temp() / c.file);
    ASSERT_EQ(run.status, 0);
    const std::size_t kept = linesOf(d.temp() / "gps1.csv");
    EXPECT_GE(kept, c.least);
    EXPECT_LE(kept, c.most);
    EXPECT_LT(run.peakKb, kPeakKilobytes) << "peak " << run.peakKb / 1024 << " MB";
  }
}

#endif

}  // namespace
}  // namespace parvell::cli
