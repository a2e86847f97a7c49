// GDAL's Idrisi driver reads our documentation files and palettes independently of our reader.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "idrisi/palette.h"
#include "idrisi/rdc.h"
#include "platform/files.h"
#include "shell_run.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::TempDrives;

// Runs a shell command and returns what it wrote on stdout; fails the test on a non-zero status.
std::string capture(const std::string& command) {
  int status = 0;
  std::string out = testing::runShell(testing::withoutStderr(command), status);
  EXPECT_EQ(status, 0) << command;
  return out;
}

std::string quoted(const std::filesystem::path& p) { return testing::shellQuoted(p); }

// GDAL may leave statistics beside the files it reads; they must not feed a later comparison.
void removeAuxFiles(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().string().ends_with(".aux.xml")) std::filesystem::remove(entry.path());
  }
}

class GdalIdrisi : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::toolRuns("gdalinfo")) << "gdal-bin is not installed";
    std::string cells;
    for (int i = 0; i < 12; ++i) cells.push_back(static_cast<char>(i * 20));
    files::writeAll("c:\\temp\\small.rst", cells);  // 4 columns, 3 rows, first row first
    writeRdc("c:\\temp\\small", {4, 3, 220, 70, 10, 80, 13}, "interop");
  }
  TempDrives drives;
};

TEST_F(GdalIdrisi, RasterSizeExtentAndCells) {
  const std::string info = capture("gdalinfo " + quoted(drives.temp() / "small.rst"));
  EXPECT_NE(info.find("Driver: RST/Idrisi Raster A.1"), std::string::npos) << info;
  EXPECT_NE(info.find("Size is 4, 3"), std::string::npos) << info;
  EXPECT_NE(info.find("Origin = (70.000000000000000,13.000000000000000)"), std::string::npos) << info;
  EXPECT_NE(info.find("Pixel Size = (2.500000000000000,-1.000000000000000)"), std::string::npos) << info;
  EXPECT_NE(info.find("Type=Byte"), std::string::npos) << info;
  EXPECT_NE(info.find("EPSG\",4326"), std::string::npos) << "latlong is WGS 84 degrees: " << info;
  removeAuxFiles(drives.temp());

  const auto grid = drives.root() / "cells.asc";
  capture("gdal_translate -q -of AAIGrid " + quoted(drives.temp() / "small.rst") + " " + quoted(grid));
  const std::string dump = drives.get("cells.asc");
  EXPECT_NE(dump.find(" 0 20 40 60\n 80 100 120 140\n 160 180 200 220"), std::string::npos) << dump;
  removeAuxFiles(drives.temp());
}

TEST_F(GdalIdrisi, OurGreyPaletteBesideTheRasterIsItsColourTable) {
  writeStandardPalettes("c:\\temp\\");
  std::filesystem::copy_file(drives.temp() / "Grey256.smp", drives.temp() / "small.smp");
  std::string info = capture("gdalinfo " + quoted(drives.temp() / "small.rst"));
  EXPECT_NE(info.find("ColorInterp=Palette"), std::string::npos) << info;
  EXPECT_NE(info.find("Color Table (RGB with 256 entries)"), std::string::npos) << info;
  EXPECT_NE(info.find("  128: 128,128,128,255"), std::string::npos) << info;
  EXPECT_NE(info.find("    0: 0,0,0,255"), std::string::npos) << info;
  removeAuxFiles(drives.temp());

  // A coloured one too: Ac10 has white, black, aqua ... maroon in its first ten entries.
  // Removed first: MinGW's copy_file fails on an existing target even when told to overwrite it.
  std::filesystem::remove(drives.temp() / "small.smp");
  std::filesystem::copy_file(drives.temp() / "Ac10.smp", drives.temp() / "small.smp");
  info = capture("gdalinfo " + quoted(drives.temp() / "small.rst"));
  EXPECT_NE(info.find("    0: 255,255,255,255"), std::string::npos) << info;
  EXPECT_NE(info.find("    2: 0,255,255,255"), std::string::npos) << info;
  EXPECT_NE(info.find("    9: 128,0,0,255"), std::string::npos) << info;
  removeAuxFiles(drives.temp());
}

}  // namespace
}  // namespace parvell
