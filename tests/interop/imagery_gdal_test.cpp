// GDAL as an independent reader of a LISS-II scene: its ENVI driver de-interleaves the imagery
// through a header that describes the file, and its Idrisi driver opens the band rasters we wrote.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../core/imagery/imagery_scenes.h"
#include "cli_run.h"
#include "shell_run.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::TempDrives;

std::string quoted(const std::filesystem::path& p) { return testing::shellQuoted(p); }

TEST(GdalImagery, LissTwoBandsMatchGdalsDeinterleaveAndOpenAsIdrisiRasters) {
  ASSERT_TRUE(testing::toolRuns("gdal_translate")) << "gdal-bin is not installed";
  TempDrives drives;
  testing::CurrentDirectory cwd(drives.root());
  const auto scene = drives.root() / "scene" / "scene.bil";
  testing::writeBytes(scene, testing::lissTwoImagery());
  // The ENVI driver finds this header by the scene's base name. It skips 335165 bytes, then takes
  // each image line as four runs of 2520 one-byte samples, band 1 first, so one line spans 10080
  // bytes.
  testing::writeBytes(drives.root() / "scene" / "scene.hdr",
                      "ENVI\nsamples = 2520\nlines = 2436\nbands = 4\nheader offset = 335165\n"
                      "file type = ENVI Standard\ndata type = 1\ninterleave = bil\nbyte order = 0\n");
  testing::writeBytes(drives.temp() / "Leader.l2a", testing::lissTwoLeader({}));

  const testing::CliRun run = testing::runCli({"lis2", scene.string()});
  ASSERT_EQ(run.status, 0) << run.err;

  // GDAL counts bands from 1, so the same number picks the band and names the raster B1 to B4.
  for (int band = 1; band <= 4; ++band) {
    const std::string b = std::to_string(band);
    const auto out = drives.root() / ("gdal_b" + b + ".raw");
    // ENVI output keeps its header in a separate file, so the .raw holds nothing but cells: 2520 x
    // 2436 = 6138720 bytes, comparable byte for byte with the .Rst.
    testing::runShellChecked("gdal_translate -q -of ENVI -b " + b + " " + quoted(scene) + " " + quoted(out));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of cells.
    EXPECT_TRUE(testing::readBytes(out) == testing::readBytes(drives.temp() / ("B" + b + ".Rst"))) << "band " << b;
  }

  const std::string info = testing::runShellChecked("gdalinfo " + quoted(drives.temp() / "B1.Rst"));
  EXPECT_NE(info.find("Driver: RST/Idrisi Raster A.1"), std::string::npos) << info;
  EXPECT_NE(info.find("B1.rdc"), std::string::npos) << info;
  EXPECT_NE(info.find("Size is 2520, 2436"), std::string::npos) << info;
  // The first row is the northern edge: y falls from 20 to 10 while x rises from 70 to 80.
  EXPECT_NE(info.find("Upper Left  (  70.0000000,  20.0000000)"), std::string::npos) << info;
  EXPECT_NE(info.find("Lower Right (  80.0000000,  10.0000000)"), std::string::npos) << info;
  EXPECT_NE(info.find("Type=Byte"), std::string::npos) << info;
}

}  // namespace
}  // namespace parvell
