// The file layer on both file systems behind the platform seam: the disk and the memory file
// system that tests and fuzzers choose. Each behaviour that tools rely on (all-or-none replacement
// under a step fault, names matched without regard to letter case, read-only files, a missing
// folder, a disk that fills up, the staging folder, recovery after a crash) runs on both and must
// give the same result. The memory file system's own promises follow: no real file touched, sparse
// files that cost nothing, and an open file that keeps its bytes when renamed away.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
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
using testing::writeThree;

// A drives folder with c/temp and c/yy, on the disk or in memory; every access goes through the
// seam, so the same test code runs on both.
class Drives {
 public:
  explicit Drives(bool memory) : memory_(memory) {
    if (!memory_) {
      disk_ = std::make_unique<testing::TempDrives>();
      root_ = disk_->root();
      return;
    }
    files::useMemoryFileSystemForTests(true);
    files::resetMemoryFileSystemForTests();
    // A folder name of its own each time: recovery runs once a folder in a process.
    static std::atomic<int> count{0};
    root_ = fs::path("/parvell-memory-test-" + std::to_string(++count));
    files::makeFolders(root_ / "c" / "temp");
    files::makeFolders(root_ / "c" / "yy");
    files::setDrivesRoot(root_);
  }
  ~Drives() {
    if (memory_) {
      files::resetMemoryFileSystemForTests();
      files::useMemoryFileSystemForTests(false);
      files::setDrivesRoot({});
    }
  }
  Drives(const Drives&) = delete;
  Drives& operator=(const Drives&) = delete;

  const fs::path& root() const { return root_; }
  fs::path temp() const { return root_ / "c" / "temp"; }

  void put(const std::string& relative, const std::string& bytes) const {
    files::NativeFile out(root_ / relative, files::NativeFile::Mode::CreateOrTruncate);
    out.writeAll(bytes.data(), bytes.size());
    out.close();
  }
  std::string get(const std::string& relative) const {
    files::NativeFile in(root_ / relative, files::NativeFile::Mode::Read);
    std::string bytes(static_cast<std::size_t>(in.size()), '\0');
    bytes.resize(in.readAt(0, bytes.data(), bytes.size()));
    return bytes;
  }
  std::vector<std::string> names(const std::string& relative = "c/temp") const {
    std::error_code ec;
    std::vector<std::string> out;
    for (const files::FolderEntry& e : files::listFolder(root_ / relative, ec))
      out.push_back(e.path.filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  bool memory_;
  std::unique_ptr<testing::TempDrives> disk_;
  fs::path root_;
};

int ioCodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.ioCode();
  }
  return 0;
}

class FullDiskAfter {
 public:
  explicit FullDiskAfter(std::int64_t bytes) { files::setWriteLimitForTests(bytes); }
  ~FullDiskAfter() { files::setWriteLimitForTests(-1); }
};

// Runs each test on the disk (false) and in memory (true).
class BothFileSystems : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Seam, BothFileSystems, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Memory" : "Disk"; });

TEST_P(BothFileSystems, ASetIsReplacedAllOrNoneWhateverStepFails) {
  std::int64_t steps = 0;
  {
    Drives d(GetParam());
    d.put("c/temp/a.txt", "old a");
    d.put("c/temp/c.txt", "old c");
    const std::int64_t before = files::stepsForTests();
    writeThree();
    steps = files::stepsForTests() - before;
    EXPECT_EQ(d.names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(d.get("c/temp/a.txt"), "new a");
    EXPECT_EQ(d.get("c/temp/b.txt"), "new b");
  }
  // The same steps on both: three part flushes, the journal's and its folder's, two backups, three
  // renames, the folder's flush, the journal's removal and the folder's flush again.
  EXPECT_EQ(steps, 13);
  for (std::int64_t k = 1; k <= steps; ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    Drives d(GetParam());
    d.put("c/temp/a.txt", "old a");
    d.put("c/temp/c.txt", "old c");
    int code = 0;
    {
      StepFaultAt fault(k, files::StepFault::Fail);
      code = ioCodeOf(writeThree);
    }
    EXPECT_EQ(code, io::WriteFault);
    EXPECT_EQ(d.names(), (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(d.get("c/temp/a.txt"), "old a");
    EXPECT_EQ(d.get("c/temp/c.txt"), "old c");
  }
}

TEST_P(BothFileSystems, NamesAreMatchedWithoutRegardToLetterCase) {
  Drives d(GetParam());
  d.put("c/temp/Dms.TXT", "old");
  files::makeFolders(d.root() / "c" / "Survey Data");
  EXPECT_EQ(files::resolve("c:\\TEMP\\dms.txt"), d.temp() / "Dms.TXT");
  EXPECT_EQ(files::resolve("c:\\survey data\\NEW.txt"), d.root() / "c" / "Survey Data" / "NEW.txt");
  // The folder spelled as on disk: only the file's own name is matched.
  EXPECT_EQ(files::resolve("c:\\temp\\dMS.tXT"), d.temp() / "Dms.TXT");
  EXPECT_EQ(files::resolve("c:\\temp\\Dms.TXT"), d.temp() / "Dms.TXT");
  EXPECT_EQ(files::resolve("c:\\temp\\Dms.TXT.bak"), d.temp() / "Dms.TXT.bak");
  EXPECT_EQ(files::resolve("c:\\temp\\Dms.TXT\\x"), d.temp() / "Dms.TXT" / "x");
  EXPECT_EQ(files::readAll("C:\\Temp\\DMS.txt"), "old");
  // A replaced file keeps its own spelling.
  files::writeAll("c:\\temp\\DMS.txt", "new");
  EXPECT_EQ(d.names(), std::vector<std::string>{"Dms.TXT"});
  EXPECT_EQ(d.get("c/temp/Dms.TXT"), "new");
  EXPECT_TRUE(files::fileIsPresent("c:\\TEMP\\d?S.*"));
  EXPECT_TRUE(files::fileIsPresent("c:\\temp\\DMS.TXT"));
  EXPECT_FALSE(files::fileIsPresent("c:\\temp\\x*"));
}

TEST_P(BothFileSystems, AReadOnlyFileIsReadButNeverReplaced) {
  Drives d(GetParam());
  d.put("c/temp/gps1.csv", "kept");
  files::setReadOnly(d.temp() / "gps1.csv", true);
  EXPECT_TRUE(files::isReadOnly(d.temp() / "gps1.csv"));
  EXPECT_EQ(ioCodeOf([] { files::writeAll("c:\\temp\\gps1.csv", "new"); }), io::AccessDenied);
  EXPECT_EQ(ioCodeOf([] {
              files::LogFile log;
              log.open("c:\\temp\\GPS1.csv");
            }),
            io::AccessDenied);
  EXPECT_EQ(files::readAll("c:\\temp\\gps1.csv"), "kept");
  EXPECT_EQ(d.names(), std::vector<std::string>{"gps1.csv"});
  files::setReadOnly(d.temp() / "gps1.csv", false);
  EXPECT_FALSE(files::isReadOnly(d.temp() / "gps1.csv"));
  files::writeAll("c:\\temp\\gps1.csv", "new");
  EXPECT_EQ(d.get("c/temp/gps1.csv"), "new");
}

TEST_P(BothFileSystems, MissingFilesFoldersAndFoldersInAFilesPlace) {
  Drives d(GetParam());
  files::makeFolders(d.temp() / "B3.RST");
  struct Row {
    const char* what;
    std::function<void()> run;
    int code;
  };
  const std::vector<Row> rows = {
      {"read a missing file", [] { files::readAll("c:\\temp\\none.txt"); }, io::FileNotFound},
      {"read in a missing folder", [] { files::readAll("c:\\nowhere\\none.txt"); }, io::InvalidFilename},
      {"write in a missing folder", [] { files::writeAll("c:\\nowhere\\x.txt", "x"); }, io::InvalidFilename},
      {"read a folder", [] { files::readAll("c:\\temp\\b3.rst"); }, io::AccessDenied},
      {"write over a folder", [] { files::writeAll("c:\\temp\\B3.RST", "x"); }, io::AccessDenied},
      {"stage over a folder", [] { files::StagingFolder s("c:\\temp\\b3.rst"); }, io::AccessDenied},
      {"stage in a missing folder", [] { files::StagingFolder s("c:\\nowhere\\a.shp"); }, io::InvalidFilename},
  };
  for (const Row& r : rows) EXPECT_EQ(ioCodeOf(r.run), r.code) << r.what;
  EXPECT_EQ(d.names(), std::vector<std::string>{"B3.RST"});
  EXPECT_TRUE(files::isFolder(d.temp() / "B3.RST"));
}

TEST_P(BothFileSystems, ADiskThatFillsUpFailsTheWriteAndKeepsTheEarlierFile) {
  Drives d(GetParam());
  d.put("c/temp/out.txt", "earlier");
  const std::string text(5000, 'x');
  for (const std::int64_t room : {0, 1, 4999}) {
    SCOPED_TRACE("room " + std::to_string(room));
    const std::int64_t before = files::bytesWrittenForTests();
    int code = 0;
    {
      FullDiskAfter full(room);
      code = ioCodeOf([&] { files::writeAll("c:\\temp\\out.txt", text); });
    }
    EXPECT_EQ(code, io::DiskFull);
    EXPECT_EQ(files::bytesWrittenForTests() - before, room);  // what fitted was written
    EXPECT_EQ(d.get("c/temp/out.txt"), "earlier");
    EXPECT_EQ(d.names(), std::vector<std::string>{"out.txt"});
  }
  files::writeAll("c:\\temp\\out.txt", text);
  EXPECT_EQ(d.get("c/temp/out.txt"), text);
}

TEST_P(BothFileSystems, StagingFolderLogAndTextReaderWork) {
  Drives d(GetParam());
  d.put("c/temp/ROUTE.SHP", "old shapes");
  d.put("c/temp/route.qix", "old index");
  {
    files::StagingFolder staging("c:\\temp\\route.shp");
    EXPECT_EQ(staging.target(), d.temp() / "ROUTE.SHP");
    for (const char* name : {"ROUTE.SHP", "ROUTE.dbf"}) {
      files::NativeFile out(staging.staged(name), files::NativeFile::Mode::CreateNew);
      out.writeAll("new", 3);
      out.close();
    }
    EXPECT_EQ(d.names().size(), 4u);  // the two earlier files, the staging folder and the run's lock
    staging.commit({"route.qix"});
  }
  EXPECT_EQ(d.names(), (std::vector<std::string>{"ROUTE.SHP", "ROUTE.dbf"}));
  EXPECT_EQ(d.get("c/temp/ROUTE.dbf"), "new");

  {
    files::LogFile log;
    log.open("c:\\temp\\ErrLog.txt");
    log.writeLine("first");
    log.close();
    log.openForAppend("c:\\temp\\errlog.TXT");
    log.writeLine("second");
  }
  files::TextReader reader("c:\\temp\\ERRLOG.txt");
  std::string line;
  std::vector<std::string> lines;
  while (reader.readLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
}

TEST_P(BothFileSystems, WhatADeadProcessLeftIsRecoveredByTheNextWrite) {
  Drives d(GetParam());
  const std::string dead = "99999999-0badc0de";
  d.put("c/temp/a.txt", "new a");
  d.put("c/temp/.a.txt." + dead + ".old", "old a");
  d.put("c/temp/.x.txt." + dead + ".part", "orphan part");
  const fs::path t = d.temp();
  const files::FileIdentity placed = files::identityOf(t / "a.txt");
  d.put("c/temp/.parvell." + dead + ".journal", "parvell-journal 2\nE\ta.txt\t.a.txt." + dead + ".old\t.a.txt." + dead +
                                                    ".part\t" + std::to_string(placed.device) + "\t" +
                                                    std::to_string(placed.inode) + "\t" + std::to_string(placed.size) +
                                                    "\t" + std::to_string(placed.modified) + "\n");
  files::writeAll("c:\\temp\\other.txt", "x");
  EXPECT_EQ(d.names(), (std::vector<std::string>{"a.txt", "other.txt"}));
  EXPECT_EQ(d.get("c/temp/a.txt"), "old a");
}

// ---- the memory file system's own promises ----

TEST(MemoryFileSystem, NoRealFileIsTouched) {
  const fs::path real = fs::temp_directory_path() / "parvell-memory-probe";
  std::error_code ec;
  fs::remove_all(real, ec);
  {
    Drives d(true);
    files::makeFolders(real / "c" / "temp");
    files::setDrivesRoot(real);
    files::writeAll("c:\\temp\\a.txt", "in memory");
    files::LogFile log;
    log.open("relative.log");  // in the memory file system's current folder
    log.writeLine("x");
    log.close();
    EXPECT_EQ(files::readAll("c:\\temp\\A.TXT"), "in memory");
    EXPECT_TRUE(files::pathExists("/relative.log"));
    EXPECT_FALSE(fs::exists(real, ec));
    EXPECT_FALSE(fs::exists("relative.log", ec));
  }
  EXPECT_FALSE(files::memoryFileSystemInUse());
  EXPECT_FALSE(fs::exists(real, ec));
}

TEST(MemoryFileSystem, SparseFilesCostNothingAndReadAsZeros) {
  Drives d(true);
  const fs::path p = d.temp() / "scene.bin";
  const std::int64_t big = std::int64_t{25} << 20;
  d.put("c/temp/scene.bin", "head");
  files::resizeFile(p, big);
  EXPECT_EQ(files::fileSizeOf(p), big);
  {
    files::NativeFile f(p, files::NativeFile::Mode::Append);
    f.writeAll("tail", 4);
  }
  files::NativeFile in(p, files::NativeFile::Mode::Read);
  EXPECT_EQ(in.size(), big + 4);
  std::string bytes(70000, 'q');
  // Across a block boundary: written bytes and zeros in one read.
  EXPECT_EQ(in.readAt(0, bytes.data(), bytes.size()), bytes.size());
  EXPECT_EQ(bytes.substr(0, 4), "head");
  EXPECT_EQ(bytes.find_first_not_of('\0', 4), std::string::npos);
  EXPECT_EQ(in.readAt(big - 2, bytes.data(), 100), 6u);
  EXPECT_EQ(bytes.substr(0, 6), std::string("\0\0tail", 6));
  EXPECT_EQ(in.readAt(big + 10, bytes.data(), 10), 0u);
  // Cut short and grown again: what was cut off reads as zeros.
  files::resizeFile(p, 2);
  files::resizeFile(p, 70000);
  EXPECT_EQ(in.readAt(0, bytes.data(), bytes.size()), 70000u);
  EXPECT_EQ(bytes.substr(0, 2), "he");
  EXPECT_EQ(bytes.find_first_not_of('\0', 2), std::string::npos);
}

// Blocks of removed files are reused without being cleared: every byte a new file did not write
// must still read as zero, wherever it lies in a reused block.
TEST(MemoryFileSystem, ReusedBlocksNeverShowAnEarlierFilesBytes) {
  Drives d(true);
  const fs::path old = d.temp() / "old.bin";
  d.put("c/temp/old.bin", std::string(200000, '\xff'));
  ASSERT_TRUE(files::removePath(old));
  const fs::path p = d.temp() / "new.bin";
  d.put("c/temp/new.bin", "ab");
  files::resizeFile(p, 100000);
  {
    files::NativeFile f(p, files::NativeFile::Mode::Append);
    f.writeAll("z", 1);
  }
  std::string bytes(100001, 'q');
  {
    files::NativeFile in(p, files::NativeFile::Mode::Read);
    ASSERT_EQ(in.readAt(0, bytes.data(), bytes.size()), bytes.size());
  }
  EXPECT_EQ(bytes.substr(0, 2), "ab");
  EXPECT_EQ(bytes.find_first_not_of('\0', 2), 100000u);
  EXPECT_EQ(bytes.back(), 'z');
  // Cut inside a block and grown again by writing past the end.
  files::resizeFile(p, 1);
  files::resizeFile(p, 5);
  {
    files::NativeFile f(p, files::NativeFile::Mode::Append);
    f.writeAll("e", 1);
  }
  files::NativeFile in(p, files::NativeFile::Mode::Read);
  ASSERT_EQ(in.readAt(0, bytes.data(), 6), 6u);
  EXPECT_EQ(bytes.substr(0, 6), std::string("a\0\0\0\0e", 6));
}

TEST(MemoryFileSystem, FilesAndFoldersBehaveAsOnPosix) {
  Drives d(true);
  d.put("c/temp/old.txt", "earlier");
  files::NativeFile reader(d.temp() / "old.txt", files::NativeFile::Mode::Read);
  // Renamed over and removed, the open file keeps its bytes.
  d.put("c/temp/new.txt", "later");
  files::replaceFile(d.temp() / "new.txt", d.temp() / "old.txt");
  EXPECT_EQ(d.get("c/temp/old.txt"), "later");
  char held[7] = {};
  EXPECT_EQ(reader.readAt(0, held, 7), 7u);
  EXPECT_EQ(std::string(held, 7), "earlier");
  EXPECT_TRUE(files::removePath(d.temp() / "old.txt"));
  EXPECT_FALSE(files::removePath(d.temp() / "old.txt"));
  EXPECT_EQ(reader.size(), 7);

  // A folder holding files is not removed by one step, nor replaced by a file.
  files::makeFolders(d.root() / "c" / "yy" / "sub");
  d.put("c/yy/sub/a.txt", "a");
  EXPECT_EQ(ioCodeOf([&] { files::removePath(d.root() / "c" / "yy"); }), io::WriteFault);
  d.put("c/temp/f.txt", "f");
  EXPECT_EQ(ioCodeOf([&] { files::replaceFile(d.temp() / "f.txt", d.root() / "c" / "yy"); }), io::AccessDenied);
  EXPECT_EQ(ioCodeOf([&] { files::NativeFile n(d.temp() / "f.txt", files::NativeFile::Mode::CreateNew); }),
            io::AccessDenied);
  EXPECT_EQ(ioCodeOf([&] { files::syncFolder(d.root() / "c" / "none"); }), io::FileNotFound);
  files::removeAllQuietly(d.root() / "c" / "yy");
  EXPECT_FALSE(files::pathExists(d.root() / "c" / "yy" / "sub" / "a.txt"));
  EXPECT_EQ(d.names("c"), std::vector<std::string>{"temp"});
  // Permission bits go with a replaced file.
  d.put("c/temp/g.txt", "g");
  files::setReadOnly(d.temp() / "g.txt", true);
  d.put("c/temp/h.txt", "h");
  files::copyModeOf(d.temp() / "g.txt", d.temp() / "h.txt");
  EXPECT_TRUE(files::isReadOnly(d.temp() / "h.txt"));
}

}  // namespace
}  // namespace parvell
