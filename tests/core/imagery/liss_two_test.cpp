/*
 * Runs the LISS 2 import on one full-size scene and on inputs it has to refuse. Unlike LISS 3, the
 * scene has a fixed size, so the leader gives only the title and the imagery is checked against
 * one expected length. The import also writes irs1b.inf to the working directory, which is why a
 * Scene switches to its own temporary folder. Refusal tests compare the output folder before and
 * after the run, using files stretched to the right size instead of real image data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "imagery/liss_two.h"
#include "imagery_scenes.h"
#include "platform/errors.h"
#include "scripted_host.h"
#include "shell/program_state.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::LissTwoLeaderTexts;
using testing::RecordingGauge;
using testing::TempDrives;

const char* const kOutputs[] = {"B1.Rst", "B2.Rst", "B3.Rst", "B4.Rst", "B1.rdc", "B2.rdc", "B3.rdc", "B4.rdc"};
// A line holds four bands of 2520 bytes, 4 * 2520 = 10080, and a scene has 2436 lines after the
// header.
constexpr std::size_t kSceneBytes = testing::kLissTwoHeader + std::size_t{2436} * 10080;

// A drives folder as the tools window leaves it, run from a working directory of its own (where
// irs1b.inf goes).
struct Scene {
  TempDrives drives;
  // Must stay declared after drives: members are built in declaration order, and this one needs
  // drives.root().
  testing::CurrentDirectory cwd{drives.root()};
  ProgramState state;
  ScriptedHost host;
  RecordingGauge gauge;

  Scene() { state.workFolder = kWorkFolder; }
  void import() { importLissTwo(state, host, gauge, kLissTwoImagery, kLissTwoLeader); }
  std::string get(const std::string& name) const { return testing::readBytes(drives.temp() / name); }
  std::map<std::string, std::string> folder() const {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(drives.temp())) {
      // Files of 1000 bytes or more are compared by name only, which avoids reading the 24 MB
      // imagery. The regular-file test comes first because file_size fails on a folder.
      out[e.path().filename().string()] = e.is_regular_file() && e.file_size() < 1000 ? testing::readBytes(e.path())
                                                                                      : "(large)";
    }
    return out;
  }
  // Gives an empty string when nothing is thrown, so a run that wrongly succeeds also fails the
  // comparison with the expected message.
  std::string message(void (Scene::*run)()) {
    try {
      (this->*run)();
    } catch (const RunError& e) {
      return e.what();
    }
    return "";
  }
};

TEST(LissTwoImport, FullSceneSplitsIntoFourBandsWithTheirRdcFiles) {
  Scene s;
  const std::string imagery = testing::lissTwoImagery();
  ASSERT_EQ(imagery.size(), kSceneBytes);
  const LissTwoLeaderTexts texts;
  testing::writeBytes(s.drives.temp() / "Imagery.L2a", imagery);
  testing::writeBytes(s.drives.temp() / "Leader.l2a", testing::lissTwoLeader(texts));
  s.import();
  // The bands are checked against the copy in memory, and without the imagery the folder count at
  // the end is 9.
  std::filesystem::remove(s.drives.temp() / "Imagery.L2a");

  const std::string title = testing::lissTwoTitle(texts);
  // "LIS2 " is 5 characters, the identifier 9, the eight coordinates 8 each, and every coordinate
  // is followed by a comma or the closing full stop: 5 + 9 + 64 + 8 = 86.
  EXPECT_EQ(title.size(), 86u);
  EXPECT_EQ(s.state.sceneTitle, title);
  for (int band = 1; band <= 4; ++band) {
    const std::string b = std::to_string(band);
    const std::string raster = s.get("B" + b + ".Rst");
    EXPECT_EQ(raster.size(), 6138720u);
    // Record length and pixel count are both 2520, so no bytes are dropped at the end of a row.
    EXPECT_TRUE(raster == testing::deinterleave(imagery, testing::kLissTwoHeader, 2436, 2520, 2520, band))
        << "band " << band;
    EXPECT_EQ(s.get("B" + b + ".rdc"), testing::expectedRdc(2520, 2436, title));
  }
  EXPECT_EQ(testing::readBytes(s.drives.root() / "irs1b.inf"), "IRS1B - LIS2 INFO FILE\r\n");
  EXPECT_EQ(s.gauge.values, (std::vector<int>{0,  4,  8,  12, 16, 21, 25, 29, 33, 37, 41, 45, 49,
                                              53, 58, 62, 66, 70, 74, 78, 82, 86, 90, 94, 99}));
  EXPECT_EQ(s.host.texts("information"), std::vector<std::string>{"Lis II Bands 1-4 extracted..."});
  EXPECT_EQ(s.state.binaryOpenMode, BinaryOpenMode::ReadOnly);
  EXPECT_EQ(s.folder().size(), 9u) << "the leader and the eight outputs";
}

TEST(LissTwoLeader, TitleTakesItsPiecesWithControlBytesBlanked) {
  struct TitleCase {
    const char* what;
    LissTwoLeaderTexts texts;
    std::string title;
  };
  LissTwoLeaderTexts withControls;
  withControls.identifier = std::string("IRS\r\n1\0\x1f\x7f", 9);
  withControls.coordinates[7] = std::string("\t77.02\x80\x1e", 8);
  // The second title is joined from two literals because \x7f directly followed by the digits of
  // 12.345N would be read as one longer hex escape.
  const TitleCase cases[] = {
      {"plain", LissTwoLeaderTexts{},
       "LIS2 IRS1B-04212.345N ,077.123E,12.300N ,078.000E,11.500N ,078.010E,11.400N ,077.020E."},
      {"line ends and control bytes", withControls,
       std::string("LIS2 IRS  1  \x7f") +
           "12.345N ,077.123E,12.300N ,078.000E,11.500N ,078.010E,11.400N , 77.02\x80 ."},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    // 4355 bytes is the shortest leader that is accepted; the refusal table below has 4354
    // failing.
    testing::writeBytes(s.drives.temp() / "Leader.l2a", testing::lissTwoLeader(c.texts, 4355));
    readLissTwoLeader(s.state, kLissTwoLeader);
    EXPECT_EQ(s.state.sceneTitle, c.title);
    // The info file comes from reading the leader, so it appears even when no import is run.
    EXPECT_EQ(testing::readBytes(s.drives.root() / "irs1b.inf"), "IRS1B - LIS2 INFO FILE\r\n");
  }
}

// What cannot convert is refused before any band or RDC file is touched; irs1b.inf is written
// as soon as the leader opens.
TEST(LissTwoImport, RefusedInputsLeaveThePreviousSceneAlone) {
  struct RefusalCase {
    const char* what;
    std::size_t leaderSize;
    long long imagerySize;  // -1: no imagery file
    bool leaderPresent;
    std::string message;
    // The last two flags differ for a short leader: it opens, so irs1b.inf is written, but it
    // fails before the title is stored.
    bool infoWritten;
    bool titleSet;
  };
  const RefusalCase cases[] = {
      {"imagery one byte short", 4400, kSceneBytes - 1, true, "Read beyond end of file", true, true},
      {"imagery of the header alone", 4400, testing::kLissTwoHeader, true, "Read beyond end of file", true, true},
      {"empty imagery", 4400, 0, true, "Read beyond end of file", true, true},
      {"no imagery", 4400, -1, true, "File not found", true, true},
      {"leader one byte short", 4354, kSceneBytes, true, "Read beyond end of file", true, false},
      {"no leader", 4400, kSceneBytes, false, "File not found", false, false},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    for (const char* name : kOutputs) testing::writeBytes(s.drives.temp() / name, std::string("old ") + name);
    if (c.leaderPresent) testing::writeBytes(s.drives.temp() / "Leader.l2a", testing::lissTwoLeader({}, c.leaderSize));
    if (c.imagerySize >= 0) {
      // Sparse: the size is all that matters before the refusal.
      testing::writeBytes(s.drives.temp() / "Imagery.L2a", "");
      std::filesystem::resize_file(s.drives.temp() / "Imagery.L2a", static_cast<std::uintmax_t>(c.imagerySize));
    }
    s.state.sceneTitle = "previous";
    const auto before = s.folder();
    EXPECT_EQ(s.message(&Scene::import), c.message);
    EXPECT_EQ(s.folder(), before);
    // Here the gauge does not move until lines are copied, whereas the LISS 3 conversion already
    // shows 10 when its imagery turns out to be missing.
    EXPECT_TRUE(s.gauge.values.empty());
    EXPECT_TRUE(s.host.events.empty());
    EXPECT_EQ(std::filesystem::exists(s.drives.root() / "irs1b.inf"), c.infoWritten);
    // A refusal caused by the imagery comes after the leader was read, so the state then holds the
    // new title while the folder still holds the previous scene.
    EXPECT_EQ(s.state.sceneTitle != "previous", c.titleSet);
  }
}

TEST(LissTwoImport, ReadOnlyOutputIsRefusedBeforeTheCopy) {
  Scene s;
  for (const char* name : kOutputs) testing::writeBytes(s.drives.temp() / name, "old");
  files::setReadOnly(s.drives.temp() / "B4.Rst", true);
  testing::writeBytes(s.drives.temp() / "Leader.l2a", testing::lissTwoLeader({}));
  testing::writeBytes(s.drives.temp() / "Imagery.L2a", "");
  // The imagery has its full length, so the read-only B4.Rst is the one reason left for a refusal.
  std::filesystem::resize_file(s.drives.temp() / "Imagery.L2a", kSceneBytes);
  const auto before = s.folder();
  EXPECT_EQ(s.message(&Scene::import), "File access denied");
  EXPECT_EQ(s.folder(), before);
  EXPECT_TRUE(s.gauge.values.empty());
}

}  // namespace
}  // namespace parvell
