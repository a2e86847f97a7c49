// What a commit leaves when the power fails at any step, and what recovery does with the journals
// of runs that ended: a dead run's set rolled back whatever process its id now names, a later
// run's files never replaced by an earlier set's backups, a long-lived program recovering before
// each run, a journal still locked by its run left alone, and planted journals refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/commit.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/native_file.h"
#include "step_fault.h"
#include "temp_drives.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace parvell {
namespace {

namespace fs = std::filesystem;
using testing::TempDrives;

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// One line of a journal: the file the set put in the target's place is `placed` (the part, or the
// target itself once swapped in).
std::string entryLine(const std::string& target, const std::string& backup, const std::string& part,
                      const fs::path& placed) {
  const files::FileIdentity id = files::identityOf(placed);
  return "E\t" + target + "\t" + backup + "\t" + part + "\t" + std::to_string(id.device) + "\t" +
         std::to_string(id.inode) + "\t" + std::to_string(id.size) + "\t" + std::to_string(id.modified) + "\n";
}

// Collects what the file layer tells the user (waits, refused journals) for one test.
class Told {
 public:
  Told() {
    files::setWaitNotice([this](const std::string& t) { lines.push_back(t); });
  }
  ~Told() { files::setWaitNotice({}); }
  std::vector<std::string> lines;
};

// ---- power cuts ----

// The memory file system keeps what reached its disk; a set of files in one folder or in two.
struct PowerSet {
  const char* name;
  std::vector<std::string> targets;  // names under the drives folder
};

void writeSet(const PowerSet& set) {
  std::vector<std::unique_ptr<files::FileWriter>> writers;
  std::vector<files::FileWriter*> all;
  for (const std::string& t : set.targets) {
    writers.push_back(std::make_unique<files::FileWriter>(t));
    writers.back()->write("new " + t);
    all.push_back(writers.back().get());
  }
  files::commitTogether(all);
}

std::string stateOf(const PowerSet& set) {
  std::string out;
  for (const std::string& t : set.targets) {
    out += files::fileIsPresent(t) ? files::readAll(t) : std::string("(none)");
    out += "|";
  }
  return out;
}

void putOld(const PowerSet& set) {
  files::makeFolders("/drives/c/temp");
  files::makeFolders("/drives/c/yy");
  // The first file of each set had an earlier one; the others are new.
  files::writeAll(set.targets[0], "old");
}

TEST(PowerCut, AtEveryStepTheDiskHoldsTheOldSetOrTheNewOneAndTheNewOneOnceSuccessIsTold) {
  const std::vector<PowerSet> sets = {
      {"one folder", {"c:\\temp\\a.txt", "c:\\temp\\b.txt", "c:\\temp\\c.txt"}},
      {"two folders", {"c:\\temp\\a.txt", "c:\\yy\\b.txt", "c:\\temp\\c.txt"}},
      {"a lone file", {"c:\\temp\\a.txt"}},
  };
  files::useMemoryFileSystemForTests(true);
  files::setDrivesRoot("/drives");
  for (const PowerSet& set : sets) {
    SCOPED_TRACE(set.name);
    files::resetMemoryFileSystemForTests();
    putOld(set);
    const std::string before = stateOf(set);
    const std::int64_t start = files::stepsForTests();
    writeSet(set);
    const std::int64_t steps = files::stepsForTests() - start;
    const std::string after = stateOf(set);
    ASSERT_NE(before, after);
    // Step k + 1 stands for the moment after the last step, when the tool says it is done.
    for (std::int64_t k = 1; k <= steps + 1; ++k) {
      SCOPED_TRACE("power cut before step " + std::to_string(k) + " of " + std::to_string(steps));
      files::resetMemoryFileSystemForTests();
      putOld(set);
      files::trackDurabilityForTests(true);
      if (k <= steps) files::setStepFaultForTests(k, files::StepFault::PowerCut);
      writeSet(set);
      files::setStepFaultForTests(0, files::StepFault::None);
      const auto image = k <= steps ? files::takePowerCutImageForTests() : files::diskImageForTests();
      ASSERT_NE(image, nullptr);
      files::powerOnForTests(*image);
      files::trackDurabilityForTests(false);
      files::recoverFolder("/drives/c/temp");
      files::recoverFolder("/drives/c/yy");
      const std::string now = stateOf(set);
      if (k > steps) {
        EXPECT_EQ(now, after);
      } else {
        EXPECT_TRUE(now == before || now == after) << now;
      }
      for (const char* dir : {"/drives/c/temp", "/drives/c/yy"}) {
        std::error_code ec;
        for (const files::FolderEntry& e : files::listFolder(dir, ec)) {
          EXPECT_FALSE(files::isCommitLeftover(e.path.filename().string())) << e.path;
        }
      }
    }
  }
  files::setDrivesRoot({});
  files::resetMemoryFileSystemForTests();
  files::useMemoryFileSystemForTests(false);
}

// ---- stale journals ----

// A run that died mid-commit left its journal (its lock gone with it), one backup and two parts:
// the next writer into the folder puts the earlier files back and removes the rest, whether the
// run's process id is free now or names a process that runs (init; this very process).
TEST(StaleJournal, ADeadRunsSetIsRolledBackWhateverItsProcessIdNowNames) {
  for (const std::string& pid :
       {std::string("99999999"), std::string("1"), std::to_string(files::currentProcessId())}) {
    SCOPED_TRACE("pid " + pid);
    TempDrives d;
    const std::string dead = pid + "-0badc0de";
    d.put("c/temp/a.txt", "new a");                     // swapped in
    d.put("c/temp/.a.txt." + dead + ".old", "old a");   // its backup
    d.put("c/temp/b.txt", "new b");                     // swapped in, no earlier file
    d.put("c/temp/.c.txt." + dead + ".part", "new c");  // not yet swapped
    d.put("c/temp/c.txt", "old c");
    d.put("c/temp/.x.txt." + dead + ".part", "orphan part");
    d.put("c/temp/.y.txt." + dead + ".old", "orphan backup of a committed set");
    const fs::path t = d.temp();
    d.put("c/temp/.parvell." + dead + ".journal",
          "parvell-journal 2\n" +
              entryLine("a.txt", ".a.txt." + dead + ".old", ".a.txt." + dead + ".part", t / "a.txt") +
              entryLine("b.txt", "", ".b.txt." + dead + ".part", t / "b.txt") +
              entryLine("c.txt", ".c.txt." + dead + ".old", ".c.txt." + dead + ".part",
                        t / (".c.txt." + dead + ".part")));

    files::writeAll("c:\\temp\\other.txt", "any tool's output");

    EXPECT_EQ(namesIn(d.temp()), (std::vector<std::string>{"a.txt", "c.txt", "other.txt"}));
    EXPECT_EQ(d.get("c/temp/a.txt"), "old a");
    EXPECT_EQ(d.get("c/temp/c.txt"), "old c");
  }
}

// A recovery is itself a row of steps a failing disk may stop at any point: what it leaves, the
// next recovery finishes, and the earlier set comes back whole.
TEST(StaleJournal, ARecoveryFailingAtAnyStepIsFinishedByTheNext) {
  const std::string dead = "99999999-0badf00d";
  auto plant = [&](const TempDrives& d) {
    const fs::path t = d.temp();
    d.put("c/temp/a.txt", "new a");
    d.put("c/temp/.a.txt." + dead + ".old", "old a");
    d.put("c/temp/b.txt", "new b");
    d.put("c/temp/.c.txt." + dead + ".part", "new c");
    d.put("c/temp/c.txt", "old c");
    d.put("c/temp/.parvell." + dead + ".journal",
          "parvell-journal 2\n" +
              entryLine("a.txt", ".a.txt." + dead + ".old", ".a.txt." + dead + ".part", t / "a.txt") +
              entryLine("b.txt", "", ".b.txt." + dead + ".part", t / "b.txt") +
              entryLine("c.txt", ".c.txt." + dead + ".old", ".c.txt." + dead + ".part",
                        t / (".c.txt." + dead + ".part")));
  };
  std::int64_t steps = 0;
  {
    TempDrives d;
    plant(d);
    const std::int64_t before = files::stepsForTests();
    files::recoverFolder(d.temp());
    steps = files::stepsForTests() - before;
    EXPECT_EQ(namesIn(d.temp()), (std::vector<std::string>{"a.txt", "c.txt"}));
  }
  ASSERT_GT(steps, 3);
  for (std::int64_t k = 1; k <= steps; ++k) {
    SCOPED_TRACE("step " + std::to_string(k) + " of " + std::to_string(steps));
    TempDrives d;
    plant(d);
    {
      testing::StepFaultAt fault(k, files::StepFault::Fail);
      files::recoverFolder(d.temp());  // never raises: what it could not do waits
    }
    files::recoverFolder(d.temp());
    EXPECT_EQ(namesIn(d.temp()), (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(d.get("c/temp/a.txt"), "old a");
    EXPECT_EQ(d.get("c/temp/c.txt"), "old c");
  }
}

// The journal of set A outlived it while a later run put its own a.txt and b.txt in place (a
// journal whose run was slowed, then killed): rolling A back removes A's backups and leaves the
// later files, which are not the files A put there.
TEST(StaleJournal, ALaterRunsFilesSurviveTheRollbackOfAnEarlierSet) {
  TempDrives d;
  const std::string dead = "99999999-0000abcd";
  const fs::path t = d.temp();
  d.put("c/temp/a.txt", "A's a");
  d.put("c/temp/b.txt", "A's b");
  d.put("c/temp/.a.txt." + dead + ".old", "before A");
  const std::string journal = "parvell-journal 2\n" +
                              entryLine("a.txt", ".a.txt." + dead + ".old", ".a.txt." + dead + ".part", t / "a.txt") +
                              entryLine("b.txt", "", ".b.txt." + dead + ".part", t / "b.txt");
  // The later set, in place of both (new files, as a commit makes them).
  fs::remove(t / "a.txt");
  fs::remove(t / "b.txt");
  d.put("c/temp/a.txt", "later a");
  d.put("c/temp/b.txt", "later b");
  d.put("c/temp/.parvell." + dead + ".journal", journal);

  files::writeAll("c:\\temp\\other.txt", "x");

  EXPECT_EQ(namesIn(t), (std::vector<std::string>{"a.txt", "b.txt", "other.txt"}));
  EXPECT_EQ(d.get("c/temp/a.txt"), "later a");
  EXPECT_EQ(d.get("c/temp/b.txt"), "later b");
}

// A long-lived program (the window) recovers a folder at each run, not once: a journal a dead run
// left after the program's first run into the folder is rolled back by its second.
TEST(StaleJournal, ALongLivedProgramRecoversBeforeEveryRun) {
  TempDrives d;
  {
    files::RunScope run;
    files::writeAll("c:\\temp\\first.txt", "first run");
  }
  const std::string dead = "99999999-00001234";
  d.put("c/temp/a.txt", "new a");
  d.put("c/temp/.a.txt." + dead + ".old", "old a");
  d.put("c/temp/.parvell." + dead + ".journal",
        "parvell-journal 2\n" +
            entryLine("a.txt", ".a.txt." + dead + ".old", ".a.txt." + dead + ".part", d.temp() / "a.txt"));
  {
    files::RunScope run;
    files::writeAll("c:\\temp\\second.txt", "second run");
  }
  EXPECT_EQ(namesIn(d.temp()), (std::vector<std::string>{"a.txt", "first.txt", "second.txt"}));
  EXPECT_EQ(d.get("c/temp/a.txt"), "old a");
}

// A journal whose run still holds its lock is that run's: left alone, whatever its process id
// says. Once the run is gone (killed after another run committed over the same targets), the
// rollback leaves that later set.
TEST(StaleJournal, AJournalStillLockedIsLeftAndItsRollbackLaterSparesTheNewerSet) {
  TempDrives d;
  const std::string gone = "99999999-00005678";  // as if its process had ended: only the lock tells
  const fs::path t = d.temp();
  d.put("c/temp/a.txt", "X's a");
  d.put("c/temp/.a.txt." + gone + ".old", "before X");
  const fs::path journal = d.put(
      "c/temp/.parvell." + gone + ".journal",
      "parvell-journal 2\n" + entryLine("a.txt", ".a.txt." + gone + ".old", ".a.txt." + gone + ".part", t / "a.txt"));
  auto holder = std::make_unique<files::NativeFile>(journal, files::NativeFile::Mode::Read);
  ASSERT_TRUE(holder->tryLock());

  // Run Y replaces a.txt and b.txt while X's journal is held.
  {
    files::FileWriter a("c:\\temp\\a.txt"), b("c:\\temp\\b.txt");
    a.write("Y's a");
    b.write("Y's b");
    files::commitTogether({&a, &b});
  }
  EXPECT_TRUE(fs::exists(journal));
  EXPECT_TRUE(fs::exists(t / (".a.txt." + gone + ".old")));

  holder.reset();  // X dies
  files::writeAll("c:\\temp\\other.txt", "x");
  EXPECT_EQ(namesIn(t), (std::vector<std::string>{"a.txt", "b.txt", "other.txt"}));
  EXPECT_EQ(d.get("c/temp/a.txt"), "Y's a");
  EXPECT_EQ(d.get("c/temp/b.txt"), "Y's b");
}

#ifndef _WIN32
// Names as typed: a run with a relative drives folder dies with its set half in place; its journal
// names the files within its own folder, so a run from another working folder (the drives folder
// named absolutely) rolls the set back.
TEST(StaleJournal, ARelativeDrivesFolderIsRecoveredFromAnotherWorkingFolder) {
  TempDrives d;
  d.put("c/temp/a.txt", "old a");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    fs::current_path(d.root().parent_path());
    files::setDrivesRoot(d.root().filename());
    // Both parts flushed, the journal and the folder, a's backup and both renames: then it dies.
    files::setStepFaultForTests(8, files::StepFault::Abort);
    files::FileWriter a("c:\\temp\\a.txt"), b("c:\\temp\\b.txt");
    a.write("new a");
    b.write("new b");
    files::commitTogether({&a, &b});
    std::_Exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 134);
  ASSERT_EQ(d.get("c/temp/b.txt"), "new b");  // the set half in place
  files::writeAll("c:\\temp\\other.txt", "x");
  EXPECT_EQ(namesIn(d.temp()), (std::vector<std::string>{"a.txt", "other.txt"}));
  EXPECT_EQ(d.get("c/temp/a.txt"), "old a");
}
#endif

// ---- planted journals ----

#ifndef _WIN32
// Journals that another user could have planted, or that name files outside their folder: refused
// with a warning naming them, left in place, and nothing anywhere changes.
TEST(PlantedJournal, IsRefusedNamedAndLeftAndNothingOutsideItsFolderChanges) {
  struct Row {
    const char* what;
    std::string lines;  // after the head
    bool otherOwner;
    const char* why;
  };
  const std::string tag = "99999999-0000beef";
  const std::vector<Row> rows = {
      {"a target in another folder", "E\t../yy/victim.txt\t.victim.txt." + tag + ".old\t\t0\t0\t-1\t0\n", false,
       "it names a file outside its folder"},
      {"an absolute target", "E\t/etc/hostname\t\t\t0\t0\t-1\t0\n", false, "it names a file outside its folder"},
      {"a backup that is a plain file", "E\tkeep.txt\tvictim.txt\t\t0\t0\t-1\t0\n", false,
       "it names a file that is no backup of its folder"},
      {"a part elsewhere", "E\tkeep.txt\t\t../yy/victim.txt\t0\t0\t-1\t0\n", false,
       "it names a file that is no part of its folder"},
      {"a pointer to another file", "P\t../yy/victim.txt\n", false,
       "it points to a file that is no journal of its set"},
      {"a well-formed journal of another user", "E\tkeep.txt\t.keep.txt." + tag + ".old\t\t0\t0\t-1\t0\n", true,
       "owned by another user"},
  };
  // As root, and as an unprivileged user (nobody) running in a folder root planted into.
  std::vector<uid_t> runners = {::geteuid()};
  if (::geteuid() == 0) runners.push_back(65534);
  for (const uid_t runner : runners) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.what) + ", run by uid " + std::to_string(runner));
      TempDrives d;
      d.put("c/yy/victim.txt", "victim");
      d.put("c/temp/keep.txt", "keep");
      d.put("c/temp/victim.txt", "victim here");
      d.put("c/temp/.keep.txt." + tag + ".old", "planted backup");
      const fs::path journal = d.put("c/temp/.parvell." + tag + ".journal", "parvell-journal 2\n" + r.lines);
      const uid_t owner = r.otherOwner ? (runner == 0 ? 65534 : 0) : runner;
      ASSERT_EQ(::chown(journal.c_str(), owner, owner), 0);
      fs::permissions(d.temp(), fs::perms::all);
      const std::string expected = "refused the journal " + journal.string() + " (" + r.why + "); it is left in place";
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        if (runner != ::geteuid() && (::setgid(runner) != 0 || ::setuid(runner) != 0)) std::_Exit(3);
        Told told;
        try {
          files::writeAll("c:\\temp\\other.txt", "x");
        } catch (const RunError&) {
          std::_Exit(4);
        }
        std::_Exit(told.lines == std::vector<std::string>{expected} ? 0 : 5);
      }
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no such user, 4: the run failed, 5: not told as " << expected;
      EXPECT_TRUE(fs::exists(journal));
      EXPECT_EQ(d.get("c/yy/victim.txt"), "victim");
      EXPECT_EQ(d.get("c/temp/keep.txt"), "keep");
      EXPECT_EQ(d.get("c/temp/victim.txt"), "victim here");
      EXPECT_EQ(d.get("c/temp/other.txt"), "x");
    }
  }
}
#endif

}  // namespace
}  // namespace parvell
