// Two runs into one folder at the same moment, in two processes, their commits slowed so that they
// would overlap if nothing kept them apart: both succeed in turn, nothing of either is lost, and
// every set is one run's whole set.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../core/imagery/imagery_scenes.h"
#include "cli_run.h"
#include "platform/native_file.h"
#include "temp_drives.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace parvell::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempDrives;

#ifndef _WIN32

constexpr int kPairs = 100;

// Runs both command lines at once, each in a process of its own whose counted steps take
// delayMicros each; returns their exit statuses.
std::pair<int, int> runPair(const std::vector<std::string>& a, const std::vector<std::string>& b,
                            std::int64_t delayMicros) {
  pid_t children[2];
  const std::vector<std::string>* args[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    children[i] = fork();
    if (children[i] == 0) {
      files::setStepDelayForTests(delayMicros);
      const testing::CliRun r = testing::runCli(*args[i]);
      std::_Exit(r.status);
    }
  }
  int status[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    int s = 0;
    waitpid(children[i], &s, 0);
    status[i] = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
  }
  return {status[0], status[1]};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    out.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return out;
}

// Each import's points (a latitude of its own in every line) are all in gps1.csv afterwards.
TEST(ConcurrentRuns, TwoImportsIntoOneSetKeepEveryPointOfBoth) {
  int lost = 0;
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    TempDrives d;
    d.put("c/temp/gps1.csv", "SET-1, 12~0~0, 76~0~0, A,0,0\r\n");
    d.put("c/temp/a.csv", "y,x\n10.5,76\n10.75,76\n");
    d.put("c/temp/b.csv", "y,x\n20.5,77\n20.75,77\n20.25,77\n");
    const std::string root = d.root().string();
    const auto [sa, sb] = runPair({"--drives", root, "gps", "import", "c:\\temp\\a.csv"},
                                  {"--drives", root, "gps", "import", "c:\\temp\\b.csv"}, 500);
    EXPECT_EQ(sa, 0);
    EXPECT_EQ(sb, 0);
    const std::vector<std::string> lines = linesOf(d.get("c/temp/gps1.csv"));
    int fromA = 0, fromB = 0;
    for (const std::string& l : lines) {
      fromA += l.find(", 10~") != std::string::npos;
      fromB += l.find(", 20~") != std::string::npos;
    }
    if (lines.size() != 6 || fromA != 2 || fromB != 3) ++lost;
    // Numbered on from each other: SET-1 to SET-6, once each.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].rfind("SET-" + std::to_string(i + 1) + ",", 0), 0u) << lines[i];
    }
  }
  EXPECT_EQ(lost, 0);
}

const char* const kScene[] = {"c/temp/B1.RST", "c/temp/B2.RST", "c/temp/B3.RST", "c/temp/B4.RST",
                              "c/temp/B1.rdc", "c/temp/B2.rdc", "c/temp/B3.rdc", "c/temp/B4.rdc"};

std::map<std::string, std::string> sceneOf(const TempDrives& d) {
  std::map<std::string, std::string> out;
  for (const char* f : kScene) out[f] = d.exists(f) ? d.get(f) : "(none)";
  return out;
}

void putScenes(const TempDrives& d) {
  testing::LissThreeLeaderTexts texts;
  texts.lines = "40";
  texts.pixels = "300";
  d.put("c/temp/Leader.L-3", testing::lissThreeLeader(texts));
  const std::string a = testing::lissThreeImagery(40, 320, testing::recordField(320));
  std::string b = a;
  b.replace(540, std::string::npos, testing::noiseBytes(a.size() - 540, 12));
  d.put("c/temp/A.L-3", a);
  d.put("c/temp/B.L-3", b);
}

// Two lis3 runs of two scenes into one folder: both succeed, and the folder holds one whole scene
// with nothing left over.
TEST(ConcurrentRuns, TwoImageryRunsSucceedInTurnAndLeaveOneWholeScene) {
  std::map<std::string, std::string> sceneA, sceneB;
  {
    TempDrives d;
    putScenes(d);
    ASSERT_EQ(
        testing::runCli({"--drives", d.root().string(), "lis3", "c:\\temp\\A.L-3", "c:\\temp\\Leader.L-3"}).status, 0);
    sceneA = sceneOf(d);
    ASSERT_EQ(
        testing::runCli({"--drives", d.root().string(), "lis3", "c:\\temp\\B.L-3", "c:\\temp\\Leader.L-3"}).status, 0);
    sceneB = sceneOf(d);
    ASSERT_NE(sceneA, sceneB);
  }
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    TempDrives d;
    putScenes(d);
    const std::string root = d.root().string();
    const auto [sa, sb] = runPair({"--drives", root, "lis3", "c:\\temp\\A.L-3", "c:\\temp\\Leader.L-3"},
                                  {"--drives", root, "lis3", "c:\\temp\\B.L-3", "c:\\temp\\Leader.L-3"}, 300);
    EXPECT_EQ(sa, 0);
    EXPECT_EQ(sb, 0);
    const auto now = sceneOf(d);
    EXPECT_TRUE(now == sceneA || now == sceneB);
    for (const auto& e : fs::directory_iterator(d.temp())) {
      const std::string name = e.path().filename().string();
      EXPECT_NE(name[0], '.') << name;
    }
  }
}

#endif

}  // namespace
}  // namespace parvell::cli
