#pragma once
// The file system held in memory that tests and fuzzers put behind the platform seam (see
// useMemoryFileSystemForTests in native_file.h). Only native_file.cpp calls this; everything else
// reaches it through the seam's functions, which dispatch here while the memory file system is in
// use.
//
// It behaves as a POSIX file system does where the file layer can tell: a folder tree of files
// with permission bits, rename replacing its target, an open file that keeps its bytes after it is
// renamed away or removed. Failures are errno values, raised by the caller as the native calls'
// are. File bytes are kept in blocks, and a block never written holds zeros without taking any
// memory, so a file resized to a large size (a whole satellite scene) costs nothing until written.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/native_file.h"

namespace parvell::files::memfs {

struct Contents;

// An open file: its bytes and where the next write goes.
struct Handle {
  std::shared_ptr<Contents> contents;
  std::int64_t position = 0;
  bool append = false;
  bool writable = false;
  bool locked = false;  // holds the file's lock (see tryLock)
};

enum class OpenAs { Read, CreateNew, CreateOrTruncate, Append, OpenAlways };

// 0 on success, else the errno value of the failure.
int open(const std::filesystem::path& path, OpenAs how, Handle& out);
std::int64_t size(const Handle& h);
std::size_t readAt(const Handle& h, std::int64_t offset, void* buffer, std::size_t n);
void write(Handle& h, const void* data, std::size_t n);

// An exclusive lock per file, held by one handle at a time, as flock's is by one open file.
bool tryLock(Handle& h);
// Gives up the handle's lock, if it holds it.
void unlock(Handle& h);
// A number no other file of this file system has had, and the file's size.
std::uint64_t idOf(const Handle& h);
// The identity of the file at path (inode: its number), size -1 when there is no file.
FileIdentity identityOf(const std::filesystem::path& path);

// Durability (see trackDurabilityForTests): a file's bytes, or a folder's entries, reach the disk.
void syncFile(const Handle& h);
int syncFile(const std::filesystem::path& path);
int syncFolder(const std::filesystem::path& path);
void trackDurability(bool on);
std::shared_ptr<const DiskImage> diskImage();
void restore(const DiskImage& image);

int rename(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file or an empty folder; *removed tells whether there was one.
int remove(const std::filesystem::path& path, bool* removed);
int removeAll(const std::filesystem::path& path);
int makeFolder(const std::filesystem::path& path, bool* made);
int resize(const std::filesystem::path& path, std::int64_t size);
// The permission bits of a file or folder; -1 when there is none.
int modeOf(const std::filesystem::path& path);
int setMode(const std::filesystem::path& path, int mode);
void setMode(Handle& h, int mode);

enum class Kind { None, File, Folder };
Kind kindOf(const std::filesystem::path& path);
std::int64_t fileSize(const std::filesystem::path& path);  // -1 when no file

struct Entry {
  std::filesystem::path path;
  bool isFile;
};
int list(const std::filesystem::path& folder, std::vector<Entry>& out);
// Each entry of a folder by its name, until visit returns false (see files::forEachEntry).
int forEachEntry(const std::filesystem::path& folder, const EntryVisitor& visit);

// The folder relative paths start from, and the path made absolute against it.
std::filesystem::path workingFolder();
void setWorkingFolder(const std::filesystem::path& folder);
std::filesystem::path absolute(const std::filesystem::path& path);

// Forgets every file and folder (the root stays) and makes the root the working folder.
void reset();

}  // namespace parvell::files::memfs
