// readRdc on arbitrary bytes: any file that exists is read without a crash and without an error,
// maxValue is reset when no line sets it, and fields whose labels cannot occur keep their values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "idrisi/rdc.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader takes a file name, so every input goes through a file: c:\temp\in.rdc on the
  // memory file system.
  parvell::fuzzing::scratchRoot();
  const parvell::fuzzing::ScratchRun scratch;
  parvell::fuzzing::writeBytes(parvell::fuzzing::tempFile("in.rdc"),
                               std::string_view(reinterpret_cast<const char*>(data), size));
  parvell::RdcInfo info{1, 2, 3, 4, 5, 6, 7};
  try {
    parvell::readRdc("c:\\temp\\in", info);
  } catch (const parvell::RunError&) {
    __builtin_trap();  // the file exists and is readable: nothing may fail
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Every label that sets a field holds one of these letters; without them nothing may change.
  if (bytes.find_first_of("Vv") == std::string_view::npos && info.maxValue != 0) __builtin_trap();
  if (bytes.find_first_of("Cc") == std::string_view::npos && info.columns != 1) __builtin_trap();
  if (bytes.find_first_of("Rr") == std::string_view::npos && info.rows != 2) __builtin_trap();
  return 0;
}
