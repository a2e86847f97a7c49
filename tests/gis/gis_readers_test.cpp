// The GIS readers open only the local regular file named: a VRT that points at a server, a name
// GDAL would take for a connection string or a virtual path, a FIFO, and GDAL plugins planted in
// GDAL_DRIVER_PATH or in ~/.gdal/gdalrc. Each is refused at once; a listener on the loopback
// sees no connection, and no plugin's start-up code runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_run.h"
#include "field_files.h"
#include "gis_export.h"
#include "platform/errors.h"
#include "shell_run.h"
#include "temp_drives.h"

#ifdef PARVELL_WITH_GDAL
#include <sqlite3.h>
#endif

#ifndef _WIN32
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace parvell {
namespace {

namespace fs = std::filesystem;
using testing::TempDrives;

#ifdef PARVELL_WITH_GDAL
}  // namespace
}  // namespace parvell
#include "gdal_loader.h"
namespace parvell {
namespace {

// What the module's writers say of a full disk is the program's "Disk full" naming the file;
// any other failure keeps GDAL's words.
TEST(GisWriters, AFullDiskIsDiskFullNamingTheFile) {
  struct Row {
    const char* said;
    bool full;
  };
  for (const Row& r : {Row{"_tiffWriteProc: No space left on device", true},
                       Row{"TIFFAppendToStrip: Write error at scanline 7: Disk quota exceeded", true},
                       Row{"_tiffWriteProc: Input/output error", false}}) {
    SCOPED_TRACE(r.said);
    try {
      callGdal("c:\\temp\\scene.tif", [&]() -> int { throw std::runtime_error(r.said); });
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      if (r.full) {
        EXPECT_EQ(e.ioCode(), io::DiskFull);
        EXPECT_STREQ(e.what(), "Disk full");
        ASSERT_NE(e.place(), nullptr);
        EXPECT_EQ(e.place()->name, "c:\\temp\\scene.tif");
      } else {
        EXPECT_EQ(std::string(e.what()), std::string("Cannot write c:\\temp\\scene.tif: ") + r.said);
      }
    }
  }
}
#endif

#ifndef _WIN32

// A TCP listener on 127.0.0.1 that tells whether anyone connected.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    EXPECT_EQ(::listen(fd_, 16), 0);
    socklen_t len = sizeof at;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &len);
    port_ = ntohs(at.sin_port);
  }
  ~Listener() { ::close(fd_); }
  int port() const { return port_; }
  bool connected() const {
    const int c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) return false;
    ::close(c);
    return true;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Runs the command line in a child that is killed if it takes more than ten seconds (a read that
// waits on a FIFO or a server would otherwise hold the test).
testing::CliRun runBounded(const std::vector<std::string>& args) {
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  const pid_t child = fork();
  if (child == 0) {
    ::close(out[0]);
    ::alarm(10);
    const testing::CliRun r = testing::runCli(args);
    const std::string text = std::to_string(r.status) + "\n" + r.err;
    (void)!::write(out[1], text.data(), text.size());
    std::_Exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  testing::CliRun r;
  if (!WIFEXITED(status)) {
    r.status = -1;
    r.err = "killed: it took more than ten seconds";
    return r;
  }
  const std::size_t cut = text.find('\n');
  r.status = cut == std::string::npos ? -1 : std::stoi(text.substr(0, cut));
  r.err = cut == std::string::npos ? text : text.substr(cut + 1);
  return r;
}

TEST(GisReaders, OnlyTheLocalRegularFileNamedIsOpened) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "built without GDAL";
  Listener server;
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
  struct Case {
    const char* what;
    std::string name;     // as given to the command
    std::string content;  // of the file made under c:\temp by that name ("" and fifo: see below)
    bool fifo;
    std::string said;  // in the message
  };
  // What GDAL says when none of the drivers allowed takes the file.
  const std::string kNotOpened = "not recognized as a supported file format";
  const std::string vrt = "<OGRVRTDataSource><OGRVRTLayer name=\"l\"><SrcDataSource>WFS:" + url +
                          "/wfs</SrcDataSource></OGRVRTLayer></OGRVRTDataSource>";
  const std::vector<Case> cases = {
      {"a VRT pointing at a server", "c:\\temp\\area.vrt", vrt, false, kNotOpened},
      {"a VRT named as a GeoJSON file", "c:\\temp\\area.geojson", vrt, false, kNotOpened},
      {"a file named as a connection string", "PG:host=127.0.0.1 port=" + std::to_string(server.port()) + " dbname=x",
       "", false, kNotOpened},
      {"a driver's prefix", "CSV:/etc/passwd", "", false, ": File not found"},
      {"a virtual path", "/vsicurl/" + url + "/area.geojson", "", false, ": not a local file"},
      {"a FIFO", "c:\\temp\\area.gpx", "", true, ": not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDrives d;
    const fs::path home = fs::current_path();
    fs::current_path(d.temp());  // names without a drive are taken from the working folder
    if (c.fifo) {
      ASSERT_EQ(::mkfifo((d.temp() / "area.gpx").c_str(), 0644), 0);
    } else if (c.name.rfind("c:\\temp\\", 0) == 0) {
      d.put("c/temp/" + c.name.substr(8), c.content);
    } else if (c.name.rfind("PG:", 0) == 0) {
      d.put("c/temp/" + c.name, "");  // an empty file of that name, where the run starts
    }
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"gps", "import", c.name}, std::vector<std::string>{"sheets-in", c.name}}) {
      SCOPED_TRACE(command[0]);
      std::vector<std::string> args = {"--drives", d.root().string()};
      args.insert(args.end(), command.begin(), command.end());
      const testing::CliRun r = runBounded(args);
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    fs::current_path(home);
    EXPECT_FALSE(server.connected());
  }
}

// A KML whose text passes the limit, as a file and packed in a KMZ (a few kilobytes that unpack
// to 65 MB): refused before GDAL parses it, which would take its whole text into memory first.
TEST(GisReaders, AKmlPastItsTextLimitIsRefusedBeforeItIsParsed) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "built without GDAL";
  TempDrives d;
  const std::string head = "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>";
  const std::int64_t size = (std::int64_t{65} << 20);
  ASSERT_EQ(TempDrives::sparse(d.temp() / "big.kml", size, {{0, head}}), "");
  fs::create_directories(d.root() / "kmz");
  fs::copy_file(d.temp() / "big.kml", d.root() / "kmz" / "doc.kml");
  int status = 0;
  testing::runShell("cd " + testing::shellQuoted(d.root() / "kmz") + " && zip -q -9 " +
                        testing::shellQuoted(d.temp() / "big.kmz") + " doc.kml",
                    status);
  ASSERT_EQ(status, 0) << "zip (scripts/packages.d) makes the KMZ";
  ASSERT_LT(fs::file_size(d.temp() / "big.kmz"), std::uintmax_t{1} << 20);
  for (const char* name : {"c:\\temp\\big.kml", "c:\\temp\\big.kmz"}) {
    for (const char* command : {"gps", "sheets-in"}) {
      SCOPED_TRACE(std::string(command) + " " + name);
      std::vector<std::string> args = {"--drives", d.root().string(), command};
      if (std::string(command) == "gps") args.push_back("import");
      args.push_back(name);
      const testing::CliRun r = runBounded(args);
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find("it holds more than 67108864 bytes of KML"), std::string::npos) << r.err;
    }
  }
}

#ifdef PARVELL_WITH_GDAL
// A GeoPackage layer that is a view of a recursive query runs for as long as its query does:
// SQLite's progress handler stops it when its time is up, and the import is refused.
TEST(GisReaders, AGeoPackageViewThatRunsOnIsStoppedWhenItsTimeIsUp) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "built without GDAL";
  TempDrives d;
  d.put("c/temp/pts.geojson",
        "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{\"name\":\"Well\"},"
        "\"geometry\":{\"type\":\"Point\",\"coordinates\":[76.75,12.5]}}]}");
  testing::runShellChecked("ogr2ogr -f GPKG " + testing::shellQuoted(d.temp() / "slow.gpkg") + " " +
                           testing::shellQuoted(d.temp() / "pts.geojson") + " -nln pts");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((d.temp() / "slow.gpkg").string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE VIEW slow AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                         "x < 2000000000) SELECT p.fid AS fid, p.geom AS geom, p.name AS name FROM pts p, "
                         "(SELECT max(x) AS m FROM c) WHERE m > 0;"
                         "INSERT INTO gpkg_contents (table_name, data_type, identifier, srs_id) "
                         "VALUES ('slow', 'features', 'slow', 4326);"
                         "INSERT INTO gpkg_geometry_columns VALUES ('slow', 'geom', 'POINT', 4326, 0, 0);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const testing::CliRun r = testing::runCli(
      {"--drives", d.root().string(), "gps", "import", "c:\\temp\\slow.gpkg", "--layer", "slow"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Cannot read c:\\temp\\slow.gpkg: its queries ran for more than 10 s"), std::string::npos)
      << r.err;
}
#endif

// SIGTERM while GDAL reads a large input (900,000 points, within the limits, seconds of work)
// ends the run at once with status 143: nothing is being written yet, so nothing needs undoing.
TEST(GisReaders, SigtermWhileReadingEndsTheRunAtOnce) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "built without GDAL";
  TempDrives d;
  d.put("c/temp/many.geojson", testing::field::manyPointsGeoJson(900000));
  d.put("c/temp/gps1.csv", "SET-1, 12~0~0, 76~0~0, A,0,0\r\n");
  const pid_t child = fork();
  if (child == 0) {
    static std::string exe = PARVELL_CLI_EXE;
    const std::string root = d.root().string();
    ::execl(exe.c_str(), exe.c_str(), "--drives", root.c_str(), "gps", "import", "c:\\temp\\many.geojson",
            static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::usleep(300000);
  ::kill(child, SIGTERM);
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 1000 && !ended; ++i) {
    ended = ::waitpid(child, &status, WNOHANG) == child;
    if (!ended) ::usleep(10000);
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  ASSERT_TRUE(ended) << "still reading ten seconds after SIGTERM";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  EXPECT_EQ(d.get("c/temp/gps1.csv"), "SET-1, 12~0~0, 76~0~0, A,0,0\r\n");
}

#if defined(PARVELL_PLANTED_MODULE)
// A plugin where GDAL looks for them, named by the environment or by a gdalrc: never loaded. The
// control (GDAL's own ogrinfo with the same setting) shows the plugin would be.
TEST(GisReaders, NoGdalPluginIsLoadedFromTheEnvironmentOrAGdalrc) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "built without GDAL";
  TempDrives d;
  const fs::path plugins = d.root() / "plugins";
  fs::create_directories(plugins);
  fs::copy_file(PARVELL_PLANTED_MODULE, plugins / "gdal_Planted.so");
  d.put("home/.gdal/gdalrc", "[configoptions]\nGDAL_DRIVER_PATH=" + plugins.string() + "\n");
  d.put("c/temp/day.geojson",
        "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{\"name\":\"Well\"},"
        "\"geometry\":{\"type\":\"Point\",\"coordinates\":[76.75,12.5]}}]}");
  const fs::path mark = d.root() / "loaded";
  struct Setting {
    const char* what;
    std::string env;
  };
  const std::vector<Setting> settings = {
      {"GDAL_DRIVER_PATH", "GDAL_DRIVER_PATH=" + testing::shellQuoted(plugins)},
      {"~/.gdal/gdalrc", "HOME=" + testing::shellQuoted(d.root() / "home")},
  };
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.what);
    const std::string env = "PARVELL_PLANTED_MARK=" + testing::shellQuoted(mark) + " " + s.env + " ";
    int status = 0;
#ifndef __SANITIZE_ADDRESS__
    // (A sanitized plugin cannot be loaded into GDAL's own tools, which are not: no control then.)
    testing::runShell(env + "ogrinfo --formats >/dev/null 2>&1", status);
    EXPECT_TRUE(fs::exists(mark)) << "the control: GDAL itself loads the plugin";
#endif
    fs::remove(mark);
    const std::string out = testing::runShell(env + testing::shellQuoted(PARVELL_CLI_EXE) + " --drives " +
                                                  testing::shellQuoted(d.root()) +
                                                  " gps import 'c:\\temp\\day.geojson' 2>&1",
                                              status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("Imported 1 point from c:\\temp\\day.geojson"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(mark)) << "the plugin's start-up code ran";
  }
}
#endif

#endif

}  // namespace
}  // namespace parvell
