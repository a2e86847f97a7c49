// One run at a time per output folder: a run that finds the folder held waits, says so once, and
// gives up after its time naming the folder; a run of this process that holds it already only
// counts; the lock file goes with the last hold. The same rows run under Wine (LockFileEx).

#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/native_file.h"
#include "temp_drives.h"

namespace parvell {
namespace {

namespace fs = std::filesystem;
using testing::TempDrives;

// Another run's hold on a folder, as a lock on its lock file.
std::unique_ptr<files::NativeFile> holdAsAnotherRun(const fs::path& folder) {
  auto file = std::make_unique<files::NativeFile>(folder / files::kLockFileName, files::NativeFile::Mode::OpenAlways);
  EXPECT_TRUE(file->tryLock());
  return file;
}

class Waits : public ::testing::Test {
 protected:
  Waits() {
    files::setWaitNotice([this](const std::string& t) { told.push_back(t); });
    files::setFolderWait(std::chrono::milliseconds(400));
  }
  ~Waits() override {
    files::setWaitNotice({});
    files::setFolderWait(std::chrono::minutes(2));
  }
  std::vector<std::string> told;
};

TEST_F(Waits, ARunGivesUpAfterItsTimeNamingTheFolderAndChangesNothing) {
  TempDrives d;
  d.put("c/temp/gps1.csv", "earlier");
  const auto other = holdAsAnotherRun(d.temp());
  try {
    files::writeAll("c:\\temp\\gps1.csv", "mine");
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.ioCode(), io::AccessDenied);
    EXPECT_STREQ(e.what(), "File access denied (another Parvell run kept the folder for 0.4 s)");
    ASSERT_NE(e.place(), nullptr);
    EXPECT_EQ(e.place()->name, "c:\\temp");
  }
  EXPECT_EQ(told, std::vector<std::string>{"waiting for another Parvell run in c:\\temp"});
  EXPECT_EQ(d.get("c/temp/gps1.csv"), "earlier");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(d.temp())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".parvell.lock", "gps1.csv"}));  // the other run's
}

TEST_F(Waits, ARunGoesOnOnceTheOtherLetsGo) {
  TempDrives d;
  auto other = holdAsAnotherRun(d.temp());
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    other.reset();
  });
  files::writeAll("c:\\temp\\dec.txt", "mine");
  release.join();
  EXPECT_EQ(d.get("c/temp/dec.txt"), "mine");
  EXPECT_EQ(told, std::vector<std::string>{"waiting for another Parvell run in c:\\temp"});
}

// This process's own holds only count: a run writes several files of one folder, and reads the
// one it rewrites under the same hold, without waiting on itself. The lock file lives as long as
// the run.
TEST_F(Waits, HoldsOfOneRunCountAndTheLockFileGoesWithTheLast) {
  TempDrives d;
  const fs::path lock = d.temp() / files::kLockFileName;
  {
    files::RunScope run;
    {
      files::FolderLock hold("c:\\temp\\gps1.csv");
      EXPECT_TRUE(hold.fresh());
      files::writeAll("c:\\temp\\gps1.csv", "one");
      files::FolderLock again("c:\\temp\\other.csv");
      EXPECT_FALSE(again.fresh());
    }
    files::writeAll("c:\\temp\\gps2.csv", "two");
    EXPECT_TRUE(fs::exists(lock));
  }
  EXPECT_FALSE(fs::exists(lock));
  EXPECT_TRUE(told.empty());
}

// A lock file left by a run that died (its lock went with it) is taken over at once.
TEST_F(Waits, ALockFileOfADeadRunIsTakenAtOnce) {
  TempDrives d;
  d.put("c/temp/.parvell.lock", "");
  files::writeAll("c:\\temp\\dec.txt", "mine");
  EXPECT_TRUE(told.empty());
  EXPECT_FALSE(fs::exists(d.temp() / files::kLockFileName));
}

#ifndef _WIN32
// A link planted as the lock file is never opened through: the file it names stays as it was.
TEST_F(Waits, ALinkInTheLockFilesPlaceIsNotFollowed) {
  TempDrives d;
  const fs::path outside = d.put("outside.txt", "not a lock");
  fs::create_symlink(outside, d.temp() / files::kLockFileName);
  files::writeAll("c:\\temp\\dec.txt", "mine");
  EXPECT_EQ(d.get("c/temp/dec.txt"), "mine");
  EXPECT_EQ(d.get("outside.txt"), "not a lock");
  EXPECT_TRUE(fs::is_symlink(d.temp() / files::kLockFileName));
  EXPECT_TRUE(told.empty());
}
#endif

}  // namespace
}  // namespace parvell
