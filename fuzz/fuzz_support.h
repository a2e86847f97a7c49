#pragma once
// What the fuzz targets share: a drives folder of their own on the memory file system of the
// platform seam (every input goes through files, and no real file is touched, so an input costs
// no system call), whole-file helpers and the check that stops the run on a broken invariant.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/commit.h"
#include "platform/files.h"
#include "platform/memory_files.h"
#include "platform/native_file.h"

// The checkers of a fuzz target: their loops over every byte of an output would otherwise be
// instrumented for coverage, which guides nothing (only the code under test should steer the
// fuzzer) and cost more than the code under test. The sanitizers still check them.
#define PARVELL_FUZZ_CHECKER __attribute__((no_sanitize("coverage")))

namespace parvell::fuzzing {

// A broken invariant: abort, so libFuzzer keeps the input as a crash, saying which check it was.
inline void check(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "check failed: %s:%d\n", file, line);
  std::abort();
}

// A point set's lines as its file gives them back: a UTF-8 set's byte-order mark belongs to the
// file, not to its first line (whose station is judged without it).
inline std::vector<std::string> linesAsRead(std::vector<std::string> lines) {
  if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
  return lines;
}

// The drives folder (c:\temp\ is <it>/c/temp/), on the memory file system, which is switched on
// at the first call. It is also the current folder, where the tools put the files they name
// without a folder.
inline const std::filesystem::path& scratchRoot() {
  static const std::filesystem::path root = [] {
    files::useMemoryFileSystemForTests(true);
    const std::filesystem::path dir = "/parvell-fuzz";
    files::setDrivesRoot(dir);
    return dir;
  }();
  return root;
}

// The native path of a file in c:\temp\.
inline std::filesystem::path tempFile(std::string_view name) {
  // One path made from one string: every "/" of a path object parses it again.
  std::string text = scratchRoot().generic_string();
  text += "/c/temp/";
  text += name;
  return std::filesystem::path(std::move(text));
}

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  files::NativeFile out(path, files::NativeFile::Mode::CreateOrTruncate);
  out.writeAll(bytes.data(), bytes.size());
  out.close();
}

// A file of size bytes, zeros but for the pieces (offset, bytes) given; the zeros cost no memory,
// so a whole satellite scene is made in no time. Pieces past the size are cut off.
inline void writeSparse(const std::filesystem::path& path, std::int64_t size,
                        const std::vector<std::pair<std::int64_t, std::string>>& pieces) {
  files::memfs::Handle out;
  check(files::memfs::open(path, files::memfs::OpenAs::CreateOrTruncate, out) == 0);
  for (const auto& [offset, bytes] : pieces) {
    out.position = offset;
    files::memfs::write(out, bytes.data(), bytes.size());
  }
  files::resizeFile(path, std::max<std::int64_t>(size, 0));
}

// The bytes of a file; empty when there is none.
inline std::string readBytes(const std::filesystem::path& path, std::int64_t offset = 0, std::int64_t n = -1) {
  if (!files::pathExists(path) || files::isFolder(path)) return {};
  files::NativeFile in(path, files::NativeFile::Mode::Read);
  if (n < 0) n = std::max<std::int64_t>(in.size() - offset, 0);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  bytes.resize(in.readAt(offset, bytes.data(), bytes.size()));
  return bytes;
}

// The whole file into bytes, whose memory is kept from call to call: a target that reads a large
// output for every input takes no fresh mapping each time.
inline void readBytesInto(const std::filesystem::path& path, std::string& bytes) {
  bytes.clear();
  if (!files::pathExists(path) || files::isFolder(path)) return;
  files::NativeFile in(path, files::NativeFile::Mode::Read);
  bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(in.size(), 0)));
  bytes.resize(in.readAt(0, bytes.data(), bytes.size()));
}

inline bool exists(const std::filesystem::path& path) { return files::pathExists(path); }
inline std::int64_t fileSize(const std::filesystem::path& path) { return files::fileSizeOf(path); }

// A fresh file system: only the drives folder's c:\temp\, nothing of the last input.
inline void clearScratch() {
  files::resetMemoryFileSystemForTests();
  files::makeFolders(scratchRoot() / "c" / "temp");
  files::setMemoryCurrentFolderForTests(scratchRoot());
}

// One input's file system: fresh when the input starts, and fresh again when it is done. libFuzzer
// looks for leaks (a scan of the whole heap) after every input that ends with more memory blocks
// than it started with; files freed only when the next input starts made that every input, and
// the scan most of the time an input took.
class ScratchRun {
 public:
  ScratchRun() { clearScratch(); }
  ~ScratchRun() { clearScratch(); }
  ScratchRun(const ScratchRun&) = delete;
  ScratchRun& operator=(const ScratchRun&) = delete;
};

// No part, backup or journal of an unfinished output may stay behind, anywhere.
inline bool noPartFiles(const std::filesystem::path& folder = "/") {
  std::error_code ec;
  for (const files::FolderEntry& entry : files::listFolder(folder, ec)) {
    const std::string name = entry.path.filename().string();
    if (name.ends_with(".part") || files::isCommitLeftover(name)) return false;
    if (!entry.isFile && !noPartFiles(entry.path)) return false;
  }
  return !ec;
}

// Reads the input front to back; past the end every read gives zeros (or the empty text).
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint64_t u64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | byte();
    return v;
  }
  std::string text(std::size_t n) {
    const std::size_t take = std::min(n, size_ - at_);
    std::string s(reinterpret_cast<const char*>(data_ + at_), take);
    at_ += take;
    return s;
  }
  // A text whose length is the next byte (at most max).
  std::string shortText(std::size_t max) { return text(std::min<std::size_t>(byte(), max)); }
  std::string rest() { return text(size_ - at_); }
  bool empty() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace parvell::fuzzing
