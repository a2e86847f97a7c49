#pragma once
// The thin layer over the operating system's file calls; the only place that includes POSIX or
// Windows headers. Every failure is raised as a RunError with the system's I/O code.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace parvell::files {

struct ByteSpan;

class NativeFile {
 public:
  enum class Mode { Read, CreateNew, CreateOrTruncate, Append };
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
  void close();

 private:
  int fd_ = -1;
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

// For tests: a system call that fails, or a process that dies, at the k-th step of putting
// outputs in place. The steps counted are the renames, flushes and removals above, from the
// moment the fault is set (k = 1 is the next one). Fail raises "I/O error" as a damaged disc would
// (EIO); Abort ends the process at once with status 134, as kill -9 would, leaving the files as
// they are at that moment. StepFault::None (the default) counts without failing, so a test can
// first measure how many steps a run takes with stepsForTests().
enum class StepFault { None, Fail, Abort };
void setStepFaultForTests(std::int64_t k, StepFault how);
std::int64_t stepsForTests();

}  // namespace parvell::files
