#pragma once
// The GDAL module (gdal_writers.h), loaded the first time an export needs it.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "gdal_writers.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace parvell {

// The module's writers. Looked for beside the installed program (../lib/.../parvell/ from its
// folder on Linux, the program's own folder on Windows), then, for the programs and tests of a
// build, where that build made it. Raises RunError Fault::Export "Cannot write FILE: the GDAL
// exports cannot be loaded (...)" when it is missing or does not fit.
const gdalw::Writers& gdalWriters(std::string_view fileName);
// The same, for reading fileName: a module that cannot be loaded is "Cannot read fileName: ...".
const gdalw::Writers& gdalReaders(std::string_view fileName);

// Why the module at that path must not be loaded, or empty when it may: it, or a folder above
// it, belongs to a user other than root and the one running the program, or is writable by
// group or others (a folder with the sticky bit, such as /tmp, excepted: no one may replace what
// another made there). Checked before the module is loaded, whose start-up code runs at once.
std::string gdalModuleDistrust(const std::filesystem::path& module);

// Raises RunError Fault::Export "Cannot write FILE: WHAT".
[[noreturn]] void failGisWrite(std::string_view fileName, const std::string& what);

// Runs a call into the module; a failure it raises becomes "Cannot write FILE: ...". A RunError
// of the program's own file layer (raised by a StagingSink) passes unchanged.
// After the module raised: a run interrupted meanwhile (the module stops as soon as it is) ends
// as every interrupted run does, with Fault::Interrupted, whatever the module said.
inline void passOnInterrupt() {
  if (files::interruptSignal() != 0) throw RunError(Fault::Interrupted, 0, faultMessage(Fault::Interrupted));
}

template <typename F>
decltype(auto) callGdal(std::string_view fileName, F&& call) {
  try {
    return call();
  } catch (const RunError&) {
    throw;
  } catch (const std::exception& e) {
    passOnInterrupt();
    // A library's own words for a full disk ("_tiffWriteProc: No space left on device") are the
    // program's "Disk full", naming the file, as for every other output.
    const std::string_view what = e.what();
    if (what.find("No space left on device") != std::string_view::npos ||
        what.find("Disk quota exceeded") != std::string_view::npos) {
      files::failOn(io::DiskFull, fileName);
    }
    failGisWrite(fileName, e.what());
  }
}

// A name in the style of fileName for another file of its folder: "c:\temp\r.shp" and
// "r_stations.dbf" give "c:\temp\r_stations.dbf".
std::string siblingName(std::string_view fileName, const std::string& name);

// Where the module's files go: each written into the staging folder through the file layer, so
// a full disk or a failed write is the file layer's error, naming the file as the user knows it
// (fileName's folder with the file's own name).
class StagingSink {
 public:
  StagingSink(files::StagingFolder& staging, std::string_view fileName);
  const gdalw::FileSink& sink() const { return sink_; }
  // A file of our own writers, streamed: write is given the function that adds the next piece,
  // and the file is complete when write returns (errors as for the module's files).
  void stream(const std::string& name,
              const std::function<void(const std::function<void(std::string_view)>&)>& write) const;

 private:
  static void put(void* self, const std::string& name, const unsigned char* data, std::size_t size);
  files::StagingFolder& staging_;
  std::string fileName_;
  gdalw::FileSink sink_;
};

}  // namespace parvell
