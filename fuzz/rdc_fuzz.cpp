// readRdc on arbitrary bytes: it must read any file without crashing, and an error it raises must
// be one of the run-time errors the tools expect, never anything else.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "idrisi/rdc.h"
#include "platform/errors.h"

namespace {

const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("parvell-rdc-fuzz-" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto base = scratch() / "in";
  {
    std::ofstream out(base.string() + ".rdc", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  parvell::RdcInfo info{1, 2, 3, 4, 5, 6, 7};
  try {
    parvell::readRdc(base.string(), info);
  } catch (const parvell::RunError&) {
    __builtin_trap();  // the file exists and is readable: nothing may fail
  }
  return 0;
}
