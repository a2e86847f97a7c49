/*
 * Finds the GDAL module on the first request, checks that it fits this program and hands out its
 * table of functions. gdalWriters runs load() once and keeps the outcome, good or bad; load()
 * tries the possible places in order and collects why a module found there was turned down. A
 * stored error is raised through failGisWrite with the file name of the current call, so one
 * failed load serves every later export.
 */
#include "gdal_loader.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dynamic_library.h"
#include "platform/errors.h"

namespace parvell {

namespace {

// Either writers is set and library holds the module it came from, or writers is null and error
// says why. The two stay together because the table is usable only while the module is loaded.
struct Loaded {
  std::unique_ptr<platform::DynamicLibrary> library;
  const gdalw::Writers* writers = nullptr;
  std::string error;
};

// True when path lies in folder (both absolute, compared component by component).
bool liesIn(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path p = path.lexically_normal();
  const std::filesystem::path f = folder.lexically_normal();
  auto pi = p.begin();
  // Whole components are compared, so /src/build2 does not lie in /src/build, though its text
  // begins the same.
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // a trailing separator
    if (pi == p.end() || *pi != *fi) return false;
  }
  return true;
}

Loaded load() {
  Loaded result;
  std::vector<std::filesystem::path> places;
  const std::filesystem::path exeDir = platform::executableDirectory();
  if (!exeDir.empty()) places.push_back(exeDir / PARVELL_GDAL_MODULE_FROM_BINDIR);
  // The module where the build made it serves the programs and tests of that build only: an
  // installed program never loads code from wherever its sources were once built.
  if (!exeDir.empty() && liesIn(exeDir, PARVELL_BUILD_TREE)) places.push_back(PARVELL_GDAL_MODULE_BUILT);
  std::string reasons;
  for (const auto& place : places) {
    std::error_code ec;
    // An absent module is passed over silently; only one that is there but unusable adds to
    // reasons.
    if (!std::filesystem::exists(place, ec)) continue;
    std::string error;
    auto library = platform::DynamicLibrary::open(place, error);
    if (!library) {
      reasons += (reasons.empty() ? "" : "; ") + error;
      continue;
    }
    using Entry = const gdalw::Writers* (*)();
    auto entry = reinterpret_cast<Entry>(library->symbol("parvell_gdal_writers"));
    const gdalw::Writers* writers = entry ? entry() : nullptr;
    // The version is checked before any function pointer of the table is used. A module without
    // the entry point is turned down here as well.
    if (!writers || writers->abiVersion != gdalw::kAbiVersion) {
      reasons += (reasons.empty() ? "" : "; ") + place.string() + " belongs to another build";
      continue;
    }
    result.library = std::move(library);
    result.writers = writers;
    return result;
  }
  result.error = reasons.empty() ? "no " + std::filesystem::path(PARVELL_GDAL_MODULE_BUILT).filename().string() +
                                       " beside the program or in the build"
                                 : reasons;
  return result;
}

}  // namespace

void failGisWrite(std::string_view fileName, const std::string& what) {
  throw RunError(Fault::Export, 0, "Cannot write " + std::string(fileName) + ": " + what);
}

const gdalw::Writers& gdalWriters(std::string_view fileName) {
  static std::once_flag once;
  static Loaded loaded;
  // Concurrent first callers wait for the one load. A failure it returns is not retried, so a
  // module put in place later is found only by a new run.
  std::call_once(once, [] { loaded = load(); });
  if (!loaded.writers) failGisWrite(fileName, "the GDAL exports cannot be loaded (" + loaded.error + ")");
  return *loaded.writers;
}

}  // namespace parvell
