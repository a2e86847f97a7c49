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
  void close();

 private:
  int fd_ = -1;
};

// Renames from over to, replacing to. Raises the I/O code on failure.
void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);
#ifdef _WIN32
// The path with each existing component spelled as it is on disk (the file system ignores
// letter case, but a replaced file keeps its own spelling, as when it is rewritten in place).
std::filesystem::path spelledAsOnDisk(const std::filesystem::path& path);
#endif
// Raises the I/O code for errno-like value err on path.
[[noreturn]] void raiseFor(int err, const std::filesystem::path& path);

// For tests: a disk that fills up. Once set, the writes of every NativeFile together may put at
// most `bytes` more bytes; the write that reaches the limit puts what fits and then fails with
// "Disk full", as a full disk does. A negative value lifts the limit (the default, under which
// nothing changes). bytesWrittenForTests() counts every byte written since the program started,
// so a test can first measure what a run writes.
void setWriteLimitForTests(std::int64_t bytes);
std::int64_t bytesWrittenForTests();

}  // namespace parvell::files
