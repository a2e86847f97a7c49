// The GeoTIFF of `lis3 --to` is written once, in its part file beside the target, so a disk with
// room for the inputs, the band rasters and one and a half GeoTIFFs takes the import; a disk with
// room for half a GeoTIFF says "Disk full" naming it and keeps nothing of the run. The disk is a
// real one, a tmpfs of that size in a mount namespace of its own (root only: skipped otherwise).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../core/imagery/imagery_scenes.h"
#include "cli_run.h"
#include "gis_export.h"
#include "shell_run.h"
#include "temp_drives.h"

#ifndef _WIN32

namespace parvell {
namespace {

namespace fs = std::filesystem;
using testing::TempDrives;

// A scene of 1,000 lines of 1,000 pixels: a 4 MB GeoTIFF.
void putScene(const TempDrives& d) {
  testing::LissThreeLeaderTexts texts;
  texts.lines = "1000";
  texts.pixels = "1000";
  testing::writeBytes(d.temp() / "Leader.L-3", testing::lissThreeLeader(texts));
  testing::writeBytes(d.temp() / "Imagery.L-3", testing::lissThreeImagery(1000, 1020, testing::recordField(1020)));
}

std::uintmax_t bytesUnder(const fs::path& folder) {
  std::uintmax_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) total += e.file_size();
  }
  return total;
}

// Runs the import on a copy of d's drives folder on a tmpfs of size bytes; what it said, its
// status and the files of c:\temp afterwards.
std::string runOnDiskOf(const TempDrives& d, std::uintmax_t size, int& status) {
  const fs::path mount = d.root().parent_path() / (d.root().filename().string() + "-disk");
  fs::create_directories(mount);
  const std::string m = testing::shellQuoted(mount);
  const std::string script = "mount -t tmpfs -o size=" + std::to_string(size) + " tmpfs " + m + " && cp -a " +
                             testing::shellQuoted(d.root()) + "/. " + m + " && " +
                             testing::shellQuoted(PARVELL_CLI_EXE) + " --drives " + m +
                             " lis3 --to 'c:\\temp\\scene.tif' 2>&1; echo \"status $?\"; ls -A " + m + "/c/temp";
  const fs::path file = d.root().parent_path() / (d.root().filename().string() + "-disk.sh");
  testing::writeBytes(file, script + "\n");
  const std::string out = testing::runShell("unshare -m sh " + testing::shellQuoted(file), status);
  fs::remove(file);
  fs::remove(mount);
  return out;
}

TEST(GeoTiffSpace, TheDiskNeedsRoomForOneGeoTiffNotTwo) {
  if (!gisExportsBuiltIn()) GTEST_SKIP() << "built without GDAL";
  int status = 0;
  testing::runShell("unshare -m true 2>/dev/null", status);
  if (status != 0) GTEST_SKIP() << "no mount namespace here (root only)";

  // What the import writes, measured on the usual disk.
  TempDrives measured;
  putScene(measured);
  const std::uintmax_t inputs = bytesUnder(measured.root());
  const testing::CliRun r = testing::runCli(
      {"--drives", measured.root().string(), "lis3", "--to", "c:\\temp\\scene.tif"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::uintmax_t tiff = fs::file_size(measured.temp() / "scene.tif");
  ASSERT_GT(tiff, std::uintmax_t{4'000'000});
  const std::uintmax_t bands = bytesUnder(measured.root()) - inputs - tiff;

  TempDrives d;
  putScene(d);
  const std::uintmax_t slack = 256 * 1024;  // the file system's own blocks, the journal, err.txt
  {
    SCOPED_TRACE("room for one and a half GeoTIFFs");
    const std::string out = runOnDiskOf(d, inputs + bands + tiff * 3 / 2 + slack, status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("status 0"), std::string::npos) << out;
    EXPECT_NE(out.find("scene.tif"), std::string::npos) << out;
  }
  {
    SCOPED_TRACE("room for half a GeoTIFF");
    const std::string out = runOnDiskOf(d, inputs + bands + tiff / 2 + slack, status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("status 1"), std::string::npos) << out;
    EXPECT_NE(out.find("Disk full"), std::string::npos) << out;
    EXPECT_NE(out.find("c:\\temp\\scene.tif"), std::string::npos) << out;
    EXPECT_EQ(out.find("B1.RST"), std::string::npos) << "nothing of the run is kept: " << out;
  }
}

}  // namespace
}  // namespace parvell

#endif
