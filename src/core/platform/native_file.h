#pragma once
// The thin layer over the operating system's file calls; the only place that includes POSIX or
// Windows headers. Every failure is raised as a RunError with the system's I/O code.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace parvell::files {

struct ByteSpan;
namespace memfs {
struct Handle;
}

// What tells one file from another where it stands: the same file keeps it when renamed, a file
// put in its place (even of the same size) has another. size is -1 for no file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;  // the file id on Windows
  std::int64_t size = -1;
  std::int64_t modified = 0;  // nanoseconds (100 ns units on Windows) since the system's epoch
  bool known() const { return size >= 0; }
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class NativeFile {
 public:
  // OpenAlways: read and write, made when missing, never truncated (a lock file).
  enum class Mode { Read, CreateNew, CreateOrTruncate, Append, OpenAlways };
  NativeFile(const std::filesystem::path& path, Mode mode);
  ~NativeFile();
  NativeFile(const NativeFile&) = delete;
  NativeFile& operator=(const NativeFile&) = delete;

  std::int64_t size() const;
  std::size_t readAt(std::int64_t offset, void* buffer, std::size_t n) const;
  void writeAll(const void* data, std::size_t n);
  // Every byte of the pieces, in order.
  void writeAllGathered(const ByteSpan* pieces, std::size_t count);
  // Flushes what was written to the disk itself (fsync, FlushFileBuffers): a counted step.
  void sync();
  // Gives the file the permission bits of another (the earlier file it is to replace).
  void copyModeOf(const std::filesystem::path& other);
  // Takes an exclusive lock on the file (flock, LockFileEx), without waiting: false when another
  // open of it holds one, in this process or another. The lock goes with the file's close, or
  // with the process however it ends.
  bool tryLock();
  // The identity of the open file, and whether the file at path is still this one.
  FileIdentity identity() const;
  bool isAt(const std::filesystem::path& path) const;
  void close();

 private:
  int fd_ = -1;
  std::unique_ptr<memfs::Handle> mem_;  // set instead of fd_ on the memory file system
};

// Renames from over to, replacing to, durably where the system offers it (MOVEFILE_WRITE_THROUGH).
// Raises the I/O code on failure. A counted step (see setStepFaultForTests).
void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file (or an empty folder); false when there was none. A counted step.
bool removePath(const std::filesystem::path& path);
// Flushes a file written by someone else (a library) to the disk. A counted step.
void syncFile(const std::filesystem::path& path);
// Flushes a folder's entries (the renames and removals in it) to the disk. A counted step.
// Windows keeps its folders' entries in its own journal and offers no such call: nothing to do.
void syncFolder(const std::filesystem::path& dir);
// Gives path the permission bits of other, when other exists (a replaced output keeps them).
void copyModeOf(const std::filesystem::path& other, const std::filesystem::path& path);
// True for a folder (not a file) at path.
bool isFolder(const std::filesystem::path& path);
// What is at path, following links: nothing, a regular file, a folder, or anything else (a FIFO,
// a device, a socket), told without opening it.
enum class PathKind { None, Regular, Folder, Other };
PathKind pathKindOf(const std::filesystem::path& path);
// The identity of the file at path, not following a link (size -1 when there is none).
FileIdentity identityOf(const std::filesystem::path& path);
// Whether the file at path may be trusted as the file layer's own: a regular file (not a link)
// that the user running the tool owns. Where owners mean nothing (Windows, the memory file
// system) any regular file is. why tells what is wrong otherwise.
bool ownedRegularFile(const std::filesystem::path& path, std::string* why);
// Removes a file without counting a step (a lock file going with its lock); false on failure.
bool unlinkQuietly(const std::filesystem::path& path);

// The calls of std::filesystem that the file layer makes, on whichever file system is in use.
// pathExists: a file or folder at path (with followLinks false, a dangling link counts too).
bool pathExists(const std::filesystem::path& path, bool followLinks = true);
// The size of the file at path, -1 when there is no file there.
std::int64_t fileSizeOf(const std::filesystem::path& path);
// Makes a folder (its own folder must exist): true when made, false when one was there; ec tells
// a failure, as std::filesystem::create_directory does.
bool makeFolder(const std::filesystem::path& path, std::error_code& ec);
// Makes a folder and every missing folder above it; raises the I/O code on failure.
void makeFolders(const std::filesystem::path& path);
// The entries of a folder, each named as folder / its name; ec tells a failure.
struct FolderEntry {
  std::filesystem::path path;
  bool isFile;  // a regular file (following a link), not a folder or anything else
};
std::vector<FolderEntry> listFolder(const std::filesystem::path& folder, std::error_code& ec);
// Calls visit(name, isFile) for each entry of a folder, by its name alone, until it returns false:
// looking a name up makes no path for every entry it passes. The visitor must not call the file
// layer (the memory file system holds its lock meanwhile).
class EntryVisitor {
 public:
  template <typename F>
  EntryVisitor(F&& f)  // NOLINT: made from a lambda at the call, lives for that call
      : context_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* c, std::string_view name, bool isFile) -> bool {
          return (*static_cast<std::remove_reference_t<F>*>(c))(name, isFile);
        }) {}
  bool operator()(std::string_view name, bool isFile) const { return call_(context_, name, isFile); }

 private:
  void* context_;
  bool (*call_)(void*, std::string_view, bool);
};
void forEachEntry(const std::filesystem::path& folder, const EntryVisitor& visit, std::error_code& ec);
// Removes a file or a folder with all it holds; a failure leaves what it could not remove.
void removeAllQuietly(const std::filesystem::path& path);
// Cuts a file short or extends it with zeros; raises the I/O code on failure.
void resizeFile(const std::filesystem::path& path, std::int64_t size);
// The folder relative paths start from, and path made absolute against it.
std::filesystem::path currentFolder(std::error_code& ec);
std::filesystem::path absolutePath(const std::filesystem::path& path, std::error_code& ec);

// For tests and fuzzers only: every call of this layer (NativeFile and the functions above) goes
// to a file system held in memory instead of the disk, as GDAL's /vsimem/ does, until switched off
// again. It starts empty but for its root, which is its current folder; files keep their bytes
// across a switch off and on. No real file is touched while it is in use. Nothing outside the
// tests chooses it: no option or variable of the environment does.
void useMemoryFileSystemForTests(bool on);
bool memoryFileSystemInUse();
// Forgets every file and folder of the memory file system, and makes its root the current folder.
void resetMemoryFileSystemForTests();
// The memory file system's current folder (it has to exist there).
void setMemoryCurrentFolderForTests(const std::filesystem::path& folder);

// This process's id, and whether a process of that id still runs (any process we may not signal
// counts as running: its files are left alone).
long currentProcessId();
bool processIsRunning(long pid);
#ifdef _WIN32
// The path with each existing component spelled as it is on disk (the file system ignores
// letter case, but a replaced file keeps its own spelling, as when it is rewritten in place).
std::filesystem::path spelledAsOnDisk(const std::filesystem::path& path);
#endif
// Raises the I/O code for errno-like value err on path (reading: the operation was a read).
[[noreturn]] void raiseFor(int err, const std::filesystem::path& path, bool reading = false);

// For tests: a disk that fills up. Once set, the writes of every NativeFile together may put at
// most `bytes` more bytes; the write that reaches the limit puts what fits and then fails with
// "Disk full", as a full disk does. A negative value lifts the limit (the default, under which
// nothing changes). bytesWrittenForTests() counts every byte written since the program started,
// so a test can first measure what a run writes.
void setWriteLimitForTests(std::int64_t bytes);
std::int64_t bytesWrittenForTests();
// How many of n bytes a library writing a file itself (GDAL, a GeoTIFF) may put on the disk now,
// counted with the file layer's own: all of them, but under the tests' disk that fills up, so
// such a write meets a full disk where every other output does.
std::size_t writeAllowance(std::size_t n);

// For tests: a system call that fails, or a process that dies, at the k-th step of putting
// outputs in place. The steps counted are the renames, flushes and removals above, from the
// moment the fault is set (k = 1 is the next one). Fail raises "I/O error" as a damaged disc would
// (EIO); Abort ends the process at once with status 134, as kill -9 would, leaving the files as
// they are at that moment. StepFault::None (the default) counts without failing, so a test can
// first measure how many steps a run takes with stepsForTests().
//
// PowerCut keeps the run going but captures, just before step k, what the memory file system's
// disk would hold if the power failed then (see trackDurabilityForTests); the test takes it with
// takePowerCutImageForTests.
enum class StepFault { None, Fail, Abort, PowerCut };
void setStepFaultForTests(std::int64_t k, StepFault how);
std::int64_t stepsForTests();
// For tests: every counted step first waits this many microseconds (0, the default: none), so
// that the commits of two runs would overlap if nothing kept them apart.
void setStepDelayForTests(std::int64_t microseconds);

// For tests: the memory file system's disk, as a power cut leaves it. While tracked, a file's
// bytes reach the disk only when it is flushed, and a folder's entries (files made, renamed,
// removed in it) only when that folder is flushed; every other change is lost in a cut. The
// state when tracking starts counts as on the disk.
struct DiskImage;
void trackDurabilityForTests(bool on);
// What the disk holds now, and what the last PowerCut fault captured (null when none did).
std::shared_ptr<const DiskImage> diskImageForTests();
std::shared_ptr<const DiskImage> takePowerCutImageForTests();
// The memory file system as the machine finds it when the power comes back: the image alone.
void powerOnForTests(const DiskImage& image);

}  // namespace parvell::files
