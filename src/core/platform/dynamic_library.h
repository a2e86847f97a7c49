#pragma once
// A library loaded while the program runs, for a part that is needed only sometimes and costs
// every start when linked in (the GIS exports load GDAL this way).

#include <filesystem>
#include <memory>
#include <string>

namespace parvell::platform {

class DynamicLibrary {
 public:
  // Loads the library at path; null with the system's reason in error when it cannot.
  static std::unique_ptr<DynamicLibrary> open(const std::filesystem::path& path, std::string& error);
  // Stays loaded for the rest of the run: what it handed out may still be in use.
  ~DynamicLibrary() = default;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // The address of an exported symbol, or null.
  void* symbol(const char* name) const;

 private:
  explicit DynamicLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

// Why a library at path could have been put or changed by someone other than root or the user
// running the program: it, or a folder above it, belongs to another user or is writable by group
// or others (a folder with the sticky bit, such as /tmp, keeps others from replacing what is in
// it). Empty when nobody else could have. Loading runs a library's start-up code at once, so this
// is asked before. On Windows, empty (its installers set the folders' rights).
std::string distrustOf(const std::filesystem::path& library);

// The folder of the running program's executable; empty when the system cannot tell.
std::filesystem::path executableDirectory();

}  // namespace parvell::platform
