/*
 * Checks the cor and palettes commands: cor turns the extent in an RDC file into the four corner
 * lines of c:\temp\bb.cor, and palettes writes six SMP files to a folder. The run helper points
 * the command at a TempDrives root, and the tests compare the status, the messages and the files
 * found there. Both commands have a default for their one argument, and both take Windows-style
 * and native paths. Failures at run time give status 1, wrong usage 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_run.h"
#include "idrisi/cor.h"
#include "idrisi/rdc.h"
#include "temp_drives.h"

namespace parvell::cli {
namespace {

using testing::CliRun;
using testing::TempDrives;

CliRun run(const TempDrives& drives, std::vector<std::string> args) {
  args.insert(args.begin(), {"--drives", drives.root().string()});
  return testing::runCli(args);
}

TEST(CliCor, DefaultBaseWritesBbCorAndPrintsTheMessage) {
  TempDrives drives;
  // The last four numbers are the extent: x from 70 and y from 10, up to 80 and 20. The corners
  // come out clockwise from the upper left, each with its x y pair written twice.
  writeRdc("c:\\temp\\Ker5", {2520, 2436, 256, 70, 10, 80, 20}, "scene");
  const CliRun r = run(drives, {"cor"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Rdc to cor Done...\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(drives.get("c/temp/bb.cor"),
            "4\r\n"
            "70.000000 20.000000 70.000000 20.000000 \r\n"
            "80.000000 20.000000 80.000000 20.000000 \r\n"
            "80.000000 10.000000 80.000000 10.000000 \r\n"
            "70.000000 10.000000 70.000000 10.000000 \r\n");
}

TEST(CliCor, OtherBasesAndAnRdcWithoutExtentLines) {
  TempDrives drives;
  // Without extent lines the RDC is still accepted, and the corners are written as zeros.
  drives.put("c/temp/plain.rdc", "file format : IDRISI Raster A.1\r\ncolumns     :    10\r\n");
  CliRun r = run(drives, {"cor", "c:\\temp\\plain"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string zeros = "4\r\n";
  for (int i = 0; i < 4; ++i) zeros += "0.000000 0.000000 0.000000 0.000000 \r\n";
  EXPECT_EQ(drives.get("c/temp/bb.cor"), zeros);

  // A native path works as well; the output stays c:\temp\bb.cor.
  writeRdc((drives.root() / "scene").string(), {1, 1, 9, -1.5, -2.25, 3.1234567, 4}, "");
  r = run(drives, {"cor", (drives.root() / "scene").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Skips the 3 bytes of the first line, then takes the 40 bytes of the upper left corner (x -1.5,
  // y 4) and the first 2 of the next, where x is 3.1234567. The zeros of the run before must be
  // gone.
  EXPECT_EQ(drives.get("c/temp/bb.cor").substr(3, 42), "-1.500000 4.000000 -1.500000 4.000000 \r\n3.");
}

TEST(CliCor, MissingRdcIsARunTimeErrorAndUsageIsChecked) {
  TempDrives drives;
  CliRun r = run(drives, {"cor"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, testing::fileAtFault(drives.root(), "c:\\temp\\Ker5.rdc", "c/temp/Ker5.rdc") + ": File not found\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(drives.exists("c/temp/bb.cor"));

  r = run(drives, {"cor", "a", "b"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("usage: parvell-cli [--drives DIR] cor [BASE]"), std::string::npos);
}

TEST(CliPalettes, DefaultFolderAndOthers) {
  const std::vector<std::string> six = {"Ac10", "Ac20", "Ac100", "RGB", "Composit", "Grey256"};
  TempDrives drives;
  CliRun r = run(drives, {"palettes"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  for (const auto& name : six) EXPECT_EQ(drives.get("c/temp/" + name + ".smp").size(), 786u) << name;

  // With and without the closing separator, Windows-style and native.
  std::filesystem::create_directories(drives.root() / "d" / "pal");
  std::filesystem::create_directories(drives.root() / "native");
  for (const std::string& folder : {std::string("d:\\pal"), std::string("D:\\PAL\\"),
                                    (drives.root() / "native").string(), (drives.root() / "native").string() + "/"}) {
    r = run(drives, {"palettes", folder});
    EXPECT_EQ(r.status, 0) << folder << ": " << r.err;
  }
  for (const auto& name : six) {
    EXPECT_EQ(drives.get("d/pal/" + name + ".smp").size(), 786u) << name;
    EXPECT_EQ(drives.get("native/" + name + ".smp").size(), 786u) << name;
  }
  // Joining folder and name without a separator would turn d:\pal and Ac10.smp into
  // d:\palAc10.smp.
  EXPECT_FALSE(drives.exists("d/palAc10.smp"));
}

TEST(CliPalettes, AMissingFolderFailsAndUsageIsChecked) {
  TempDrives drives;
  CliRun r = run(drives, {"palettes", "c:\\nowhere\\"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err, "");
  EXPECT_EQ(run(drives, {"palettes", "a", "b"}).status, 2);
  // An empty folder name is wrong usage and does not select the default folder.
  EXPECT_EQ(run(drives, {"palettes", ""}).status, 2);
}

}  // namespace
}  // namespace parvell::cli
