#include "platform/dynamic_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <string>
#include <system_error>

namespace parvell::platform {

#ifdef _WIN32

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::filesystem::path& path, std::string& error) {
  // The DLLs the library loads in turn (libgdal and what it needs) are looked for in its own
  // folder, the program's and Windows' own, never in the current folder or along PATH, where
  // anyone could have put a DLL of the same name.
  HMODULE handle = LoadLibraryExW(path.wstring().c_str(), nullptr,
                                  LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (!handle) {
    error = std::system_category().message(static_cast<int>(GetLastError()));
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(reinterpret_cast<void*>(handle)));
}

void* DynamicLibrary::symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
}

std::filesystem::path executableDirectory() {
  std::wstring buffer(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  // A path that does not fit is cut and returns the buffer's full size, so n equal to that size
  // counts as failure.
  if (n == 0 || n >= buffer.size()) return {};
  buffer.resize(n);
  return std::filesystem::path(buffer).parent_path();
}

#else

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::filesystem::path& path, std::string& error) {
  // RTLD_LOCAL: the library's own dependencies stay out of the program's symbol space.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* why = dlerror();
    error = why ? why : "cannot be loaded";
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

void* DynamicLibrary::symbol(const char* name) const { return dlsym(handle_, name); }

std::filesystem::path executableDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

#endif

std::string distrustOf(const std::filesystem::path& library) {
#ifdef _WIN32
  (void)library;
  return {};
#else
  namespace fs = std::filesystem;
  std::error_code ec;
  // Links are resolved first, so the walk covers the folders that really hold the file.
  const fs::path real = fs::canonical(library, ec);
  if (ec) return library.string() + " cannot be found (" + ec.message() + ")";
  const uid_t me = geteuid();
  // The library, then every folder above it: whoever may replace any of them decides what runs.
  for (fs::path p = real;; p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return real.string() + ": " + p.string() + " cannot be examined";
    const bool isLibrary = p == real;
    const std::string what = isLibrary ? real.string() : real.string() + " lies in " + p.string() + ", which";
    if (st.st_uid != 0 && st.st_uid != me) {
      return what + " belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    }
    // Mode 1777 on a folder passes, 0777 does not; the bit excuses no library file.
    const bool sticky = !isLibrary && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !sticky) return what + " is writable by group or others";
    // The root is examined too, then ends the loop, since its parent is itself.
    if (!p.has_relative_path()) break;
  }
  return {};
#endif
}

}  // namespace parvell::platform
