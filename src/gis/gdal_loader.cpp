#include "gdal_loader.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/dynamic_library.h"
#include "platform/errors.h"

namespace parvell {

namespace fs = std::filesystem;

std::string gdalModuleDistrust(const fs::path& module) { return platform::distrustOf(module); }

namespace {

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
  auto refuse = [&](const std::string& why) { reasons += (reasons.empty() ? "" : "; ") + why; };
  for (const auto& place : places) {
    std::error_code ec;
    if (!std::filesystem::exists(place, ec)) continue;
    // Loading runs the library's start-up code at once: a module anyone else could have put or
    // changed is refused before that.
    if (const std::string distrust = gdalModuleDistrust(place); !distrust.empty()) {
      refuse("refused to load " + distrust);
      continue;
    }
    const fs::path real = fs::canonical(place, ec);
    std::string error;
    auto library = platform::DynamicLibrary::open(real, error);
    if (!library) {
      refuse(error);
      continue;
    }
    using Entry = const gdalw::Writers* (*)();
    auto entry = reinterpret_cast<Entry>(library->symbol(PARVELL_GDAL_ENTRY_NAME));
    const gdalw::Writers* writers = entry ? entry() : nullptr;
    if (!writers) {
      refuse(real.string() + " belongs to another build");
      continue;
    }
    // The module's long loops stop as soon as the run is interrupted, not at its next write.
    writers->watchInterrupts([] { return files::interruptSignal() != 0; });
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

std::string siblingName(std::string_view fileName, const std::string& name) {
  const std::size_t slash = fileName.find_last_of("/\\");
  return slash == std::string_view::npos ? name : std::string(fileName.substr(0, slash + 1)) + name;
}

StagingSink::StagingSink(files::StagingFolder& staging, std::string_view fileName)
    : staging_(staging), fileName_(fileName), sink_{this, &StagingSink::put} {}

void StagingSink::put(void* self, const std::string& name, const unsigned char* data, std::size_t size) {
  auto* s = static_cast<StagingSink*>(self);
  try {
    files::FileWriter out(files::NativePath{s->staging_.staged(name)});
    out.write(data, size);
    out.commit();
  } catch (const RunError& e) {
    // The staged copy's own path means nothing to the user: name the file it becomes.
    if (e.fault() == Fault::Io) files::failOnAs(e, siblingName(s->fileName_, name));
    throw;
  }
}

void StagingSink::stream(const std::string& name,
                         const std::function<void(const std::function<void(std::string_view)>&)>& write) const {
  try {
    files::FileWriter out(files::NativePath{staging_.staged(name)});
    write([&](std::string_view piece) { out.write(piece); });
    out.commit();
  } catch (const RunError& e) {
    if (e.fault() == Fault::Io) files::failOnAs(e, siblingName(fileName_, name));
    throw;
  }
}

void failGisWrite(std::string_view fileName, const std::string& what) {
  throw RunError(Fault::Export, 0, "Cannot write " + std::string(fileName) + ": " + what);
}

const gdalw::Writers& gdalWriters(std::string_view fileName) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] { loaded = load(); });
  if (!loaded.writers) failGisWrite(fileName, "the GDAL exports cannot be loaded (" + loaded.error + ")");
  return *loaded.writers;
}

const gdalw::Writers& gdalReaders(std::string_view fileName) {
  try {
    return gdalWriters(fileName);
  } catch (const RunError& e) {
    // The loader speaks of the exports it serves first; this file is being read.
    const std::string what = e.what();
    const std::string written = "Cannot write ";
    if (what.compare(0, written.size(), written) != 0) throw;
    throw RunError(e.fault(), e.ioCode(), "Cannot read " + what.substr(written.size()));
  }
}

}  // namespace parvell
