#pragma once
// A fresh drives folder for one test: <tmp>/c/temp and <tmp>/c/yy exist, as after installing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>

#include "platform/files.h"

namespace parvell::testing {

class TempDrives {
 public:
  TempDrives() {
    std::random_device rd;
    // Names of one length: what a run writes (its journal names its files) must not depend on
    // the folder it runs in, so the disk-full tables can measure a run once and repeat it.
    char name[48];
    std::snprintf(name, sizeof name, "parvell-test-%010u-%010u", static_cast<unsigned>(rd()),
                  static_cast<unsigned>(rd()));
    root_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(root_ / "c" / "temp");
    std::filesystem::create_directories(root_ / "c" / "yy");
    files::setDrivesRoot(root_);
  }
  ~TempDrives() {
    std::error_code ec;
    // Read-only files left by a test must not stop the cleanup.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ec);
    }
    std::filesystem::remove_all(root_, ec);
    files::setDrivesRoot({});
  }
  TempDrives(const TempDrives&) = delete;
  TempDrives& operator=(const TempDrives&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path temp() const { return root_ / "c" / "temp"; }
  std::filesystem::path yy() const { return root_ / "c" / "yy"; }

  // Writes bytes to a native path under the drives folder (e.g. "c/temp/dms.txt", in UTF-8); the
  // path returned is spelled as the system spells paths (back-slashes on Windows).
  std::filesystem::path put(const std::string& relative, const std::string& bytes) const {
    const auto p = native(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  // The bytes of a native path under the drives folder.
  std::string get(const std::string& relative) const { return readWhole(native(relative)); }
  // The bytes of a file, read in one go (the tests read scenes of tens of megabytes); "" when it
  // cannot be read.
  static std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
  }
  // A sparse file of `size` zero bytes with each mark's text written at its offset. Returns the
  // file system's reason when it cannot hold such a file (the caller skips), else "".
  static std::string sparse(const std::filesystem::path& path, std::int64_t size,
                            std::initializer_list<std::pair<std::int64_t, std::string>> marks) {
    std::ofstream(path, std::ios::binary).close();
    std::error_code ec;
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size), ec);
    if (ec) return ec.message();
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    for (const auto& [offset, text] : marks) {
      f.seekp(offset);
      f << text;
    }
    return "";
  }
  bool exists(const std::string& relative) const { return std::filesystem::exists(native(relative)); }

 private:
  std::filesystem::path native(const std::string& relative) const {
    return (root_ / std::filesystem::path(std::u8string(relative.begin(), relative.end()))).make_preferred();
  }
  std::filesystem::path root_;
};

}  // namespace parvell::testing
