// A set of outputs replaced all or none: the rollback of a failed step, the recovery of what a
// process that died left behind, the permission bits a replaced file keeps, a reader holding an
// earlier file, names that try to leave the drives folder, and the codes of unlisted system errors.
// The same table of every multi-file tool, with a fault at each step, is in the CLI tests.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/commit.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/native_file.h"
#include "step_fault.h"
#include "temp_drives.h"

namespace parvell {
namespace {

namespace fs = std::filesystem;
using testing::StepFaultAt;
using testing::TempDrives;
using testing::writeThree;

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Commit, AFailureAtAnyStepLeavesEveryEarlierFileAndNoLeftovers) {
  std::int64_t steps = 0;
  {
    TempDrives d;
    d.put("c/temp/a.txt", "old a");
    d.put("c/temp/c.txt", "old c");
    const std::int64_t before = files::stepsForTests();
    writeThree();
    steps = files::stepsForTests() - before;
    EXPECT_EQ(namesIn(d.temp()), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(d.get("c/temp/b.txt"), "new b");
  }
  // Three part flushes, the journal's and its folder's, two backups and three renames, the folder,
  // the journal's removal and the folder again (the commit point on the disk before success).
  EXPECT_EQ(steps, 13);
  for (std::int64_t k = 1; k <= steps; ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    TempDrives d;
    d.put("c/temp/a.txt", "old a");
    d.put("c/temp/c.txt", "old c");
    try {
      StepFaultAt fault(k, files::StepFault::Fail);
      writeThree();
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.ioCode(), io::WriteFault);
      EXPECT_STREQ(e.what(), "I/O error 29 (Input/output error)");
      ASSERT_NE(e.place(), nullptr);
      EXPECT_EQ(e.place()->name.rfind("c:\\temp\\", 0), 0u) << e.place()->name;
    }
    EXPECT_EQ(namesIn(d.temp()), (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(d.get("c/temp/a.txt"), "old a");
    EXPECT_EQ(d.get("c/temp/c.txt"), "old c");
  }
}

TEST(Commit, ALoneFileIsOneRenameAndOneFolderFlush) {
  TempDrives d;
  d.put("c/temp/dec.txt", "old");
  const std::int64_t before = files::stepsForTests();
  files::writeAll("c:\\temp\\dec.txt", "new");
  EXPECT_EQ(files::stepsForTests() - before, 3);  // the file's flush, the rename, the folder's flush
  EXPECT_EQ(namesIn(d.temp()), std::vector<std::string>{"dec.txt"});
}

TEST(Commit, AFolderInATargetsPlaceFailsTheSetBeforeAnythingIsWritten) {
  TempDrives d;
  d.put("c/temp/a.txt", "old a");
  fs::create_directory(d.temp() / "b.txt");
  try {
    writeThree();
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.ioCode(), io::AccessDenied);
    ASSERT_NE(e.place(), nullptr);
    EXPECT_EQ(e.place()->name, "c:\\temp\\b.txt");
    EXPECT_EQ(e.place()->nativePath, (d.temp() / "b.txt").string());
  }
  EXPECT_EQ(namesIn(d.temp()), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(d.get("c/temp/a.txt"), "old a");
}

TEST(Commit, AJournalCutShortIsDroppedAndItsSetLeftAsItWas) {
  TempDrives d;
  const std::string dead = "99999998-00000001";
  d.put("c/temp/a.txt", "old a");
  d.put("c/temp/.parvell." + dead + ".journal", "parvell-journal 2\nE\ta.txt\t\t.a.txt." + dead + ".part");
  files::writeAll("c:\\temp\\other.txt", "x");
  EXPECT_EQ(namesIn(d.temp()), (std::vector<std::string>{"a.txt", "other.txt"}));
}

TEST(Commit, NamesOfLeftoversAreTold) {
  for (const char* name : {".B1.RST.123-0a1b2c3d.part", ".B1.RST.123-0a1b2c3d.old", ".parvell.4-ffffffff.journal"}) {
    EXPECT_TRUE(files::isCommitLeftover(name)) << name;
  }
  for (const char* name : {"B1.RST", ".B1.RST.part", ".B1.RST.0123456789abcdef.part", ".a.x-0a1b2c3d.part",
                           ".a.12-0a1b2c3.part", "journal"}) {
    EXPECT_FALSE(files::isCommitLeftover(name)) << name;
  }
}

// Ctrl+C or a closed window: the next write fails, the part goes with the writer, nothing is
// replaced.
TEST(Commit, AnInterruptStopsTheNextWriteAndLeavesTheEarlierFile) {
  TempDrives d;
  d.put("c/temp/B1.Rst", "old");
  try {
    files::FileWriter out("c:\\temp\\B1.Rst");
    out.write(std::string(100000, 'x'));
    files::requestInterrupt(15);
    out.write(std::string(2 << 20, 'y'));
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.fault(), Fault::Interrupted);
    EXPECT_STREQ(e.what(), "Interrupted");
  }
  EXPECT_EQ(files::interruptSignal(), 15);
  files::clearInterrupt();
  EXPECT_EQ(namesIn(d.temp()), std::vector<std::string>{"B1.Rst"});
  EXPECT_EQ(d.get("c/temp/B1.Rst"), "old");
}

#ifndef _WIN32
TEST(Commit, AReplacedFileKeepsItsPermissionBits) {
  TempDrives d;
  const fs::path target = d.put("c/temp/gps1.csv", "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  files::writeAll("c:\\temp\\gps1.csv", "new");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

// A reader holding an earlier file (the viewer, another program that shares deletion) does not
// stop the set from replacing it, on Windows too; the reader goes on reading what it opened.
TEST(Commit, AnOpenReaderDoesNotStopTheReplacement) {
  TempDrives d;
  d.put("c/temp/B1.Rst", "old one");
  d.put("c/temp/B2.Rst", "old two");
  files::ByteReader reader("c:\\temp\\B2.Rst");
  files::FileWriter b1("c:\\temp\\B1.Rst"), b2("c:\\temp\\B2.Rst");
  b1.write("new one");
  b2.write("new two");
  files::commitTogether({&b1, &b2});
  EXPECT_EQ(d.get("c/temp/B1.Rst"), "new one");
  EXPECT_EQ(d.get("c/temp/B2.Rst"), "new two");
  char held[7] = {};
  EXPECT_EQ(reader.readAt(0, held, 7), 7u);
  EXPECT_EQ(std::string(held, 7), "old two");
}

// ".." in a typed name stops at the drive's root, as on Windows: nothing leads out of the drives
// folder. The same rows run under Wine.
TEST(Drives, DotDotStopsAtTheDriveRoot) {
  TempDrives d;
  struct Row {
    const char* name;
    const char* under;  // the path under the drives folder
  };
  const std::vector<Row> rows = {
      {"c:\\..\\x.txt", "c/x.txt"},
      {"c:\\..\\..\\outside\\", "c/outside"},
      {"c:/../../../../etc/hostname", "c/etc/hostname"},
      {"c:\\temp\\..\\yy\\a.cs", "c/yy/a.cs"},
      {"c:\\temp\\..\\..\\..\\temp\\dms.txt", "c/temp/dms.txt"},
      {"d:\\a\\b\\..\\..\\..\\c.txt", "d/c.txt"},
      {"c:..\\x", "c/x"},
      {"c:\\temp\\.\\..\\.\\b.txt", "c/b.txt"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(files::resolve(r.name), d.root() / fs::path(r.under).make_preferred()) << r.name;
  }
}

TEST(Errors, UnlistedSystemErrorsAreReadOrWriteFaultsNeverAnotherCode) {
  struct Row {
    int err;
    bool reading;
    int code;
  };
  const std::vector<Row> rows = {
      {EIO, false, io::WriteFault},      {EIO, true, io::ReadFault},
      {EXDEV, false, io::WriteFault},    {ENXIO, true, io::ReadFault},
      {ENOENT, false, io::FileNotFound}, {EACCES, true, io::AccessDenied},
      {ENOSPC, false, io::DiskFull},     {EMFILE, false, io::TooManyOpenFiles},
  };
  for (const Row& r : rows) EXPECT_EQ(files::ioCodeFromErrno(r.err, false, r.reading), r.code) << r.err;
  EXPECT_EQ(ioErrorMessage(io::WriteFault), "I/O error 29");
}

}  // namespace
}  // namespace parvell
