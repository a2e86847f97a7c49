// readRdc on arbitrary bytes: any file that exists is read without a crash and without an error,
// maxValue is reset when no line sets it, and fields whose labels cannot occur keep their values.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "idrisi/rdc.h"
#include "platform/errors.h"

namespace {

// The reader takes a file name, so every input goes through a file. Rewriting a file on a disk
// costs milliseconds; a memory file system, where there is one, keeps the run fast. The name is
// unique to this process, and the file is removed after every input.
const std::string& scratchBase() {
  static const std::string base = [] {
    std::random_device rd;
    std::error_code ec;
    const std::filesystem::path shm("/dev/shm");
    const auto root = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return (root / ("parvell-rdc-fuzz-" + std::to_string(rd()))).string();
  }();
  return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& base = scratchBase();
  {
    std::ofstream out(base + ".rdc", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  parvell::RdcInfo info{1, 2, 3, 4, 5, 6, 7};
  try {
    parvell::readRdc(base, info);
  } catch (const parvell::RunError&) {
    __builtin_trap();  // the file exists and is readable: nothing may fail
  }
  std::error_code ignored;
  std::filesystem::remove(base + ".rdc", ignored);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Every label that sets a field holds one of these letters; without them nothing may change.
  if (bytes.find_first_of("Vv") == std::string_view::npos && info.maxValue != 0) __builtin_trap();
  if (bytes.find_first_of("Cc") == std::string_view::npos && info.columns != 1) __builtin_trap();
  if (bytes.find_first_of("Rr") == std::string_view::npos && info.rows != 2) __builtin_trap();
  return 0;
}
