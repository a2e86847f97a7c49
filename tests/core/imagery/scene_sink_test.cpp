// A second output of an import gets every line of the scene from the import's own reading, and
// is finished around the band rasters so that a failing one leaves the earlier scene alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "imagery/liss_three.h"
#include "imagery/liss_two.h"
#include "imagery/scene_sink.h"
#include "imagery_scenes.h"
#include "platform/errors.h"
#include "scripted_host.h"
#include "shell/program_state.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::TempDrives;

// Rebuilds the four bands from what it is handed, and notes what it was told and when.
class RecordingSink final : public SceneSink {
 public:
  explicit RecordingSink(const TempDrives& drives) : drives_(drives) {}
  void start(std::int32_t p, std::int32_t l) override {
    events.push_back("start " + std::to_string(p) + " " + std::to_string(l));
    pixels = p;
  }
  void writeLines(std::int64_t first, std::int64_t count, const unsigned char* data, std::int64_t lineStride,
                  std::int64_t bandStride) override {
    EXPECT_EQ(first, nextLine) << "lines out of order";
    nextLine = first + count;
    for (std::int64_t i = 0; i < count; ++i) {
      for (std::size_t b = 0; b < 4; ++b) {
        const auto* row = reinterpret_cast<const char*>(data + i * lineStride +
                                                        static_cast<std::int64_t>(b) * bandStride);
        bands[b].append(row, static_cast<std::size_t>(pixels));
      }
    }
  }
  void complete(const RdcInfo& info, std::string_view title) override {
    // The band rasters are not in place yet.
    events.push_back("complete " + std::to_string(info.columns) + "x" + std::to_string(info.rows) + " " +
                     std::string(title.substr(0, 10)) + (drives_.exists("c/temp/B1.RST") ? " after" : " before"));
    if (failOnComplete) throw RunError(Fault::Export, 0, "Cannot write scene.tif");
  }
  // Its own file joins the set of the eight Idrisi files: scene.out, made beside its target.
  std::vector<files::SetEntry> entries() override {
    events.push_back(std::string("entries") + (drives_.exists("c/temp/B1.RST") ? " after" : " before"));
    const auto part = drives_.put("c/temp/.scene.out.part-of-the-sink", "the sink's scene");
    return {{"c:\\temp\\scene.out", drives_.temp() / "scene.out", part, false}};
  }

  std::vector<std::string> events;
  std::string bands[4];
  std::int64_t nextLine = 0;
  int pixels = 0;
  bool failOnComplete = false;

 private:
  const TempDrives& drives_;
};

struct Scene {
  TempDrives drives;
  ProgramState state;
  ScriptedHost host;
  testing::RecordingGauge gauge;
  // More lines than one chunk of the import's reading holds, so the lines come in several calls.
  static constexpr int kLines = 450, kRecord = 4000, kPixels = 3999;

  Scene() {
    state.workFolder = kWorkFolder;
    testing::LissThreeLeaderTexts t;
    t.lines = std::to_string(kLines);
    t.pixels = std::to_string(kPixels);
    testing::writeBytes(drives.temp() / "Leader.L-3", testing::lissThreeLeader(t));
    testing::writeBytes(drives.temp() / "Imagery.L-3",
                        testing::lissThreeImagery(kLines, kRecord, testing::recordField(kRecord)));
  }
  void convert(SceneSink& sink) {
    convertLissThree(state, host, gauge, kLissThreeImagery, kLissThreeLeader, {}, &sink);
  }
};

TEST(SceneSink, GetsEveryLineOfEveryBandInOrder) {
  Scene scene;
  RecordingSink sink(scene.drives);
  scene.convert(sink);
  EXPECT_EQ(sink.events,
            (std::vector<std::string>{"start 3999 450", "complete 3999x450 SCENE-0042 before", "entries before"}));
  EXPECT_EQ(scene.drives.get("c/temp/scene.out"), "the sink's scene");
  EXPECT_EQ(sink.nextLine, Scene::kLines);
  for (int b = 1; b <= 4; ++b) {
    EXPECT_TRUE(sink.bands[b - 1] == scene.drives.get("c/temp/B" + std::to_string(b) + ".RST")) << "band " << b;
  }
}

TEST(SceneSink, AFailingSinkLeavesTheEarlierScene) {
  Scene scene;
  scene.drives.put("c/temp/B1.RST", "earlier band");
  scene.drives.put("c/temp/B1.rdc", "earlier rdc");
  RecordingSink sink(scene.drives);
  sink.failOnComplete = true;
  EXPECT_THROW(scene.convert(sink), RunError);
  EXPECT_EQ(scene.drives.get("c/temp/B1.RST"), "earlier band");
  EXPECT_EQ(scene.drives.get("c/temp/B1.rdc"), "earlier rdc");
  EXPECT_FALSE(scene.drives.exists("c/temp/B2.RST"));
  EXPECT_EQ(scene.host.events.size(), 0u);  // no "converted" report
}

// A folder where the sink's file would go fails the whole set: the bands stay the earlier ones.
TEST(SceneSink, ASinkTargetThatCannotBeReplacedLeavesTheEarlierScene) {
  Scene scene;
  scene.drives.put("c/temp/B1.RST", "earlier band");
  std::filesystem::create_directory(scene.drives.temp() / "scene.out");
  RecordingSink sink(scene.drives);
  try {
    scene.convert(sink);
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.ioCode(), io::AccessDenied);
    ASSERT_NE(e.place(), nullptr);
    EXPECT_EQ(e.place()->name, "c:\\temp\\scene.out");
  }
  EXPECT_EQ(scene.drives.get("c/temp/B1.RST"), "earlier band");
  EXPECT_FALSE(scene.drives.exists("c/temp/B2.RST"));
  EXPECT_EQ(scene.host.events.size(), 0u);
}

TEST(SceneSink, LissTwoFeedsItToo) {
  TempDrives drives;
  testing::CurrentDirectory cwd(drives.root());
  testing::writeBytes(drives.temp() / "Leader.l2a", testing::lissTwoLeader({}));
  testing::writeBytes(drives.temp() / "Imagery.L2a", testing::lissTwoImagery());
  ProgramState state;
  state.workFolder = kWorkFolder;
  ScriptedHost host;
  testing::RecordingGauge gauge;
  RecordingSink sink(drives);
  importLissTwo(state, host, gauge, kLissTwoImagery, kLissTwoLeader, &sink);
  EXPECT_EQ(sink.events.front(), "start 2520 2436");
  EXPECT_EQ(sink.nextLine, 2436);
  EXPECT_TRUE(sink.bands[2] == drives.get("c/temp/B3.Rst"));
}

}  // namespace
}  // namespace parvell
