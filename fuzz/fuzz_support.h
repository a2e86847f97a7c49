#pragma once
// What the fuzz targets share: a drives folder of their own (in memory where the system has a
// memory file system, since every input goes through files), whole-file helpers and the check
// that stops the run on a broken invariant.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace parvell::fuzzing {

// A broken invariant: abort, so libFuzzer keeps the input as a crash.
inline void check(bool ok) {
  if (!ok) std::abort();
}

// A scratch folder unique to this process, made the drives folder (c:\temp\ is <it>/c/temp/).
// Made once, on first use.
inline const std::filesystem::path& scratchRoot() {
  static const std::filesystem::path root = [] {
    std::random_device rd;
    std::error_code ec;
    const std::filesystem::path shm("/dev/shm");
    const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    const auto dir = base / ("parvell-fuzz-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir / "c" / "temp");
    files::setDrivesRoot(dir);
    // Gone again when the run ends normally (a crash leaves it, beside its input). The name is
    // kept where the ending program's destructors cannot reach it.
    static const std::filesystem::path* const made = new std::filesystem::path(dir);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*made, ignored);
    });
    return dir;
  }();
  return root;
}

// The native path of a file in c:\temp\.
inline std::filesystem::path tempFile(std::string_view name) { return scratchRoot() / "c" / "temp" / std::string(name); }

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Empties c:\temp\ and the scratch folder's top level, so no input sees the files of the last.
inline void clearScratch() {
  std::error_code ec;
  for (const auto& dir : {scratchRoot(), scratchRoot() / "c" / "temp"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      if (entry.is_regular_file(ec)) std::filesystem::remove(entry.path(), ec);
    }
  }
}

// No ".part" file of an unfinished output may stay behind.
inline bool noPartFiles() {
  std::error_code ec;
  for (const auto& dir : {scratchRoot(), scratchRoot() / "c" / "temp"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0) return false;
    }
  }
  return true;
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
