#pragma once
// The GDAL module (gdal_writers.h), loaded the first time an export needs it.

#include <string>
#include <string_view>

#include "gdal_writers.h"

namespace parvell {

// The module's writers. Looked for beside the installed program (../lib/.../parvell/ from its
// folder), then, for the programs and tests of a build, where that build made it. Raises RunError Fault::Export "Cannot write FILE: the
// GDAL exports cannot be loaded (...)" when it is missing or does not fit.
const gdalw::Writers& gdalWriters(std::string_view fileName);

// Raises RunError Fault::Export "Cannot write FILE: WHAT".
[[noreturn]] void failGisWrite(std::string_view fileName, const std::string& what);

// Runs a call into the module; a failure it raises becomes "Cannot write FILE: ...".
template <typename F>
decltype(auto) callGdal(std::string_view fileName, F&& call) {
  try {
    return call();
  } catch (const std::exception& e) {
    failGisWrite(fileName, e.what());
  }
}

}  // namespace parvell
