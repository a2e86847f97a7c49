/*
 * Runs the lis2 and lis3 conversions on small or zero-filled scenes and checks the bands, the RDC
 * files and the messages they produce. The scene builders supply both the input bytes and the
 * expected output, so a test compares the files in c:\temp with values worked out from the same
 * scene. Most runs happen inside the test process, where the TempDrives object alone decides what
 * c:\temp means. The last test starts the real executable, because a progress bar depends on
 * whether stderr is a terminal.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/imagery/imagery_scenes.h"
#include "cli_run.h"
#include "temp_drives.h"

namespace parvell::cli {
namespace {

using testing::CliRun;
using testing::TempDrives;

// 2436 lines of 10080 bytes follow the header. A line holds four bands of 2520 pixels, so each
// band file comes to 2436 * 2520 = 6138720 bytes.
constexpr std::size_t kLissTwoBytes = testing::kLissTwoHeader + std::size_t{2436} * 10080;

// A small LISS-III scene at the default names: 3 lines of 5 pixels in records of 7 bytes.
std::string putLissThree(const TempDrives& drives, const std::string& folder = "c/temp",
                         const std::string& imageryName = "Imagery.L-3", const std::string& leaderName = "Leader.L-3") {
  // The imagery bytes are returned so that a test can work out the expected bands from them.
  const std::string imagery = testing::lissThreeImagery(3, 7, testing::recordField(7));
  testing::writeBytes(drives.root() / folder / imageryName, imagery);
  testing::writeBytes(drives.root() / folder / leaderName, testing::lissThreeLeader({}));
  return imagery;
}

TEST(ImageryCli, Lis3ConvertsTheDefaultScene) {
  TempDrives drives;
  const std::string imagery = putLissThree(drives);
  // No --drives is passed: while drives exists, c:\temp already leads to its folder in this
  // process.
  const CliRun r = testing::runCli({"lis3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "LIS 3 converted to idrisi 32...\n");
  EXPECT_EQ(r.err, "");
  for (int band = 1; band <= 4; ++band) {
    const std::string b = std::to_string(band);
    EXPECT_EQ(drives.get("c/temp/B" + b + ".RST"), testing::deinterleave(imagery, 540, 3, 7, 5, band));
    EXPECT_EQ(drives.get("c/temp/B" + b + ".rdc"), testing::expectedRdc(5, 3, testing::lissThreeTitle({})));
  }
}

TEST(ImageryCli, Lis3TakesTheNamesItIsGiven) {
  TempDrives drives;
  const std::string imagery = putLissThree(drives, "d/scenes", "s.img", "s.lea");
  // One name is Windows-style and the other native. The bands still go to c:\temp, not beside the
  // imagery.
  const CliRun both = testing::runCli({"lis3", "d:\\scenes\\s.img", (drives.root() / "d/scenes/s.lea").string()});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(drives.get("c/temp/B3.RST"), testing::deinterleave(imagery, 540, 3, 7, 5, 3));

  // The imagery alone: the leader keeps its default name, which is missing here.
  const CliRun one = testing::runCli({"lis3", "d:\\scenes\\s.img"});
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.err,
            testing::fileAtFault(drives.root(), "c:\\temp\\Leader.L-3", "c/temp/Leader.L-3") + ": File not found\n");
}

TEST(ImageryCli, RunTimeAndUsageErrors) {
  TempDrives drives;
  // Two lines of imagery against the three in the leader: the run must fail without leaving a
  // first band behind.
  testing::writeBytes(drives.temp() / "Imagery.L-3", testing::lissThreeImagery(2, 7, testing::recordField(7)));
  testing::writeBytes(drives.temp() / "Leader.L-3", testing::lissThreeLeader({}));  // 3 lines: one too many
  const CliRun truncated = testing::runCli({"lis3"});
  EXPECT_EQ(truncated.status, 1);
  EXPECT_EQ(truncated.out, "");
  EXPECT_EQ(truncated.err, testing::fileAtFault(drives.root(), "c:\\temp\\Imagery.L-3", "c/temp/Imagery.L-3") +
                               ": Read beyond end of file\n");
  EXPECT_FALSE(drives.exists("c/temp/B1.RST"));

  for (const char* command : {"lis2", "lis3"}) {
    // Both commands take at most two names, the imagery and the leader, so a third is wrong usage.
    const CliRun extra = testing::runCli({command, "a", "b", "c"});
    EXPECT_EQ(extra.status, 2) << command;
    EXPECT_NE(extra.err.find("too many arguments"), std::string::npos);
  }
}

TEST(ImageryCli, Lis2ConvertsAndWritesItsInfoFileHere) {
  TempDrives drives;
  // lis2 writes irs1b.inf to the current directory, so the test moves to the temporary root, where
  // get can find it. Declared after drives, this object is destroyed before it.
  testing::CurrentDirectory cwd(drives.root());
  testing::writeBytes(drives.temp() / "Leader.l2a", testing::lissTwoLeader({}));
  // resize_file needs an existing file, hence the empty one. Growing it fills the new part with
  // zeros, so no scene of 24 million bytes has to be built in memory.
  testing::writeBytes(drives.temp() / "Imagery.L2a", "");
  std::filesystem::resize_file(drives.temp() / "Imagery.L2a", kLissTwoBytes);  // a scene of zeros
  const CliRun r = testing::runCli({"lis2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Lis II Bands 1-4 extracted...\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(drives.get("irs1b.inf"), "IRS1B - LIS2 INFO FILE\r\n");
  for (const char* name : {"B1.Rst", "B2.Rst", "B3.Rst", "B4.Rst"}) {
    EXPECT_EQ(std::filesystem::file_size(drives.temp() / name), 6138720u) << name;
  }
  EXPECT_EQ(drives.get("c/temp/B2.rdc"), testing::expectedRdc(2520, 2436, testing::lissTwoTitle({})));

  // One byte less than the full scene is enough to be refused.
  std::filesystem::resize_file(drives.temp() / "Imagery.L2a", kLissTwoBytes - 1);
  const CliRun shortRun = testing::runCli({"lis2"});
  EXPECT_EQ(shortRun.status, 1);
  EXPECT_EQ(shortRun.err, testing::fileAtFault(drives.root(), "c:\\temp\\Imagery.L2a", "c/temp/Imagery.L2a") +
                              ": Read beyond end of file\n");
}

#if !defined(_WIN32) && defined(PARVELL_CLI_EXE)
// The real executable: a bar on a terminal (the pseudo-terminal of script(1)), none on a file.
TEST(ImageryCli, ProgressBarOnlyOnATerminal) {
  if (std::system("script --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  TempDrives drives;
  putLissThree(drives);
  // The executable is a process of its own and knows nothing of the drives object, so it needs
  // --drives. The single quotes keep paths with spaces whole, also inside the double quotes added
  // for script.
  const std::string cli = std::string("'") + PARVELL_CLI_EXE + "' --drives '" + drives.root().string() + "' lis3";
  const auto screen = drives.root() / "screen.txt";
  // script runs the command on a pseudo-terminal while its own output goes to the file. With -e it
  // returns the command's exit status; without that, a failed conversion could pass as 0.
  ASSERT_EQ(std::system(("script -qec \"" + cli + "\" /dev/null >'" + screen.string() + "' 2>&1").c_str()), 0);
  const std::string shown = testing::readBytes(screen);
  // The bar is 40 characters wide, so 10% is 4 marks and 36 spaces. Each redraw starts with a
  // carriage return and no line feed, to stay on one line.
  EXPECT_NE(shown.find("\rlis3 [####" + std::string(36, ' ') + "]  10%\rlis3 [#"), std::string::npos) << shown;
  // The terminal turns the line feed after the full bar into \r\n, and the message must start on
  // the line below.
  EXPECT_NE(shown.find("lis3 [########################################] 100%\r\nLIS 3 converted to idrisi 32..."),
            std::string::npos)
      << shown;

  const auto err = drives.root() / "err.txt";
  // Here stderr is a plain file, so a successful run must leave it empty.
  ASSERT_EQ(std::system((cli + " >/dev/null 2>'" + err.string() + "'").c_str()), 0);
  EXPECT_EQ(testing::readBytes(err), "");
}
#endif

}  // namespace
}  // namespace parvell::cli
