/*
 * Runs the program's file work against either the disk or an in-memory file system, and turns
 * failures into the program's I/O codes. Calls that take a path choose the side by one
 * process-wide flag. An open NativeFile goes by whether mem_ is set, so it stays on the side it
 * was opened on even if the flag changes. Writes draw on a shared limit and byte count, while
 * renames, flushes and removePath pass through a shared step counter before they act, which lets a
 * test make a chosen write or step fail. Helpers for errors, listing and test control come first,
 * then the handle calls in a Windows and a POSIX version.
 */
#include "platform/native_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/memory_files.h"

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#endif

namespace parvell::files {

namespace fs = std::filesystem;

namespace {

// Bytes the test limit still lets through, counted down as writes draw on it. Zero is a full disk
// and -1 means no limit, so a negative value must never come from the countdown itself.
std::atomic<std::int64_t> writeLimit{-1};
std::atomic<std::int64_t> bytesWritten{0};

// How many of n bytes the test limit lets through (all of them without a limit).
std::size_t allowedByLimit(std::size_t n) {
  std::int64_t left = writeLimit.load(std::memory_order_relaxed);
  while (left >= 0) {
    const std::int64_t take = std::min<std::int64_t>(left, static_cast<std::int64_t>(n));
    // A lost race reloads left, so take is worked out again from what the other thread left over.
    // With a limit of 10 and two writes of 8, the first gets 8 and the second gets 2.
    if (writeLimit.compare_exchange_weak(left, left - take, std::memory_order_relaxed)) {
      return static_cast<std::size_t>(take);
    }
  }
  return n;
}

// Counts up for the life of the process and is not reset between tests, so faults are set relative
// to its current value.
std::atomic<std::int64_t> stepCount{0};
std::mutex powerCutLock;
// Guarded by powerCutLock. Holds the latest image until a test takes it or another power cut
// replaces it.
std::shared_ptr<const DiskImage> powerCutImage;
// The step number the fault waits for; zero or less means that no fault is set.
std::atomic<std::int64_t> faultAtStep{0};
std::atomic<int> faultKind{0};

// Microseconds to sleep before a step is counted; zero or less means no wait.
std::atomic<std::int64_t> stepDelay{0};

// Counts one rename, flush or removal; a test's fault strikes here.
void countStep() {
  if (const std::int64_t us = stepDelay.load(std::memory_order_relaxed); us > 0) {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
  }
  // fetch_add gives the count before this step, so adding 1 yields the step's own number. Two
  // threads can't get the same number, so a fault strikes a single step.
  const std::int64_t n = stepCount.fetch_add(1, std::memory_order_relaxed) + 1;
  const std::int64_t at = faultAtStep.load(std::memory_order_relaxed);
  if (at <= 0 || n != at) return;
  switch (static_cast<StepFault>(faultKind.load())) {
    // Callers count the step before they touch the file, so throwing here leaves the rename, flush
    // or removal undone.
    case StepFault::Fail: throwIo(io::WriteFault, std::strerror(EIO));
    // _Exit runs no destructors and no exit handlers, so part files and locks are left just as a
    // crash would leave them.
    case StepFault::Abort: std::_Exit(134);
    // The image shows the disk as it stood before this step; the step itself and the rest of the
    // run then go on as usual. It is taken before the lock, which then covers only the pointer
    // swap.
    case StepFault::PowerCut: {
      auto image = memfs::diskImage();
      std::lock_guard<std::mutex> guard(powerCutLock);
      powerCutImage = std::move(image);
      break;
    }
    case StepFault::None: break;
  }
}

// The system's text for an errno value, for the faults that have no message of their own.
std::string systemText(int err) { return std::strerror(err); }

}  // namespace

void setStepFaultForTests(std::int64_t k, StepFault how) {
  faultKind.store(static_cast<int>(how));
  // k counts from the steps already done: after 7 steps, k = 1 strikes the 8th. StepFault::None
  // stores 0, which switches the fault off.
  faultAtStep.store(how == StepFault::None ? 0 : stepCount.load() + k);
}

std::int64_t stepsForTests() { return stepCount.load(); }

void setStepDelayForTests(std::int64_t microseconds) { stepDelay.store(microseconds); }

void trackDurabilityForTests(bool on) { memfs::trackDurability(on); }

std::shared_ptr<const DiskImage> diskImageForTests() { return memfs::diskImage(); }

std::shared_ptr<const DiskImage> takePowerCutImageForTests() {
  std::lock_guard<std::mutex> guard(powerCutLock);
  // Moving out leaves the shared pointer null, so a second call returns null until another power
  // cut happens. The result is built before the guard lets go of the lock.
  return std::move(powerCutImage);
}

void powerOnForTests(const DiskImage& image) { memfs::restore(image); }

void setWriteLimitForTests(std::int64_t bytes) { writeLimit.store(bytes < 0 ? -1 : bytes); }

std::int64_t bytesWrittenForTests() { return bytesWritten.load(); }

// Draws on the limit and counts the granted bytes as written at once, whereas writeAll counts them
// after the system has taken them. Bytes granted here and then passed to writeAll would be counted
// twice. A result below n means the limit has run out.
std::size_t writeAllowance(std::size_t n) {
  const std::size_t put = allowedByLimit(n);
  bytesWritten.fetch_add(static_cast<std::int64_t>(put), std::memory_order_relaxed);
  return put;
}

// ENOENT alone doesn't tell a missing file from a missing folder on the way to it, so the caller
// has to say which through parentMissing. The reading flag matters only for values without a case
// of their own.
int ioCodeFromErrno(int err, bool parentMissing, bool reading) {
  switch (err) {
    case ENOENT: return parentMissing ? io::InvalidFilename : io::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: return io::InvalidFilename;
    case EMFILE:
    case ENFILE: return io::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case ETXTBSY: return io::AccessDenied;
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota is reported as a full disk. The guard is there because not every platform
    // defines this constant.
    case EDQUOT:
#endif
    case EFBIG: return io::DiskFull;
    default: return reading ? io::ReadFault : io::WriteFault;
  }
}

namespace {
// Raises the code for err, with the system's text where the code has no message of its own.
[[noreturn]] void raiseErrno(int err, bool reading = false, bool parentMissing = false) {
  const int code = ioCodeFromErrno(err, parentMissing, reading);
  if (code == io::WriteFault || code == io::ReadFault) throwIo(code, systemText(err));
  throwIo(code);
}
}  // namespace

// Looks at the parent folder only after an ENOENT. For out/a.txt with no folder out, the code is
// InvalidFilename; a bare a.txt has an empty parent and gives FileNotFound. Taking err by value
// matters, since the folder check may itself change errno.
void raiseFor(int err, const fs::path& path, bool reading) {
  bool parentMissing = false;
  if (err == ENOENT) {
    const fs::path parent = path.parent_path();
    parentMissing = !parent.empty() && !isFolder(parent);
  }
  raiseErrno(err, reading, parentMissing);
}

// ---- the memory file system behind the seam ----

namespace {

std::atomic<bool> memoryOn{false};

bool inMemory() { return memoryOn.load(std::memory_order_relaxed); }

// The memory file system reports failures as errno values with 0 for success, so they take the
// same route to an I/O code as those of the disk.
void raiseIf(int err, const fs::path& path) {
  if (err != 0) raiseFor(err, path);
}

std::unique_ptr<memfs::Handle> openInMemory(const fs::path& path, NativeFile::Mode mode) {
  memfs::OpenAs how = memfs::OpenAs::Read;
  switch (mode) {
    case NativeFile::Mode::Read: break;
    case NativeFile::Mode::CreateNew: how = memfs::OpenAs::CreateNew; break;
    case NativeFile::Mode::CreateOrTruncate: how = memfs::OpenAs::CreateOrTruncate; break;
    case NativeFile::Mode::Append: how = memfs::OpenAs::Append; break;
    case NativeFile::Mode::OpenAlways: how = memfs::OpenAs::OpenAlways; break;
  }
  auto handle = std::make_unique<memfs::Handle>();
  // If the open fails, the exception frees the handle through its unique_ptr and the NativeFile
  // under construction never gets it.
  raiseIf(memfs::open(path, how, *handle), path);
  return handle;
}

// A write to a memory file, under the same test limit and count as the disk's.
void writeInMemory(memfs::Handle& h, const void* data, std::size_t n) {
  // Writing to a handle opened for reading gives EBADF, which has no I/O code of its own and so
  // surfaces as a WriteFault with the system's text.
  if (!h.writable) raiseErrno(EBADF);
  const std::size_t put = allowedByLimit(n);
  memfs::write(h, data, put);
  bytesWritten.fetch_add(static_cast<std::int64_t>(put), std::memory_order_relaxed);
  // The allowed part is already in the file when this throws, as on a real disk that fills up:
  // with 5 bytes left and 8 to write, 5 land and then DiskFull is raised.
  if (put < n) throwIo(io::DiskFull);
}

// An empty dir is what parent_path gives for a bare file name, and it stands for the current
// folder.
void syncMemoryFolder(const fs::path& dir) { raiseIf(memfs::syncFolder(dir.empty() ? fs::path(".") : dir), dir); }

void copyMemoryMode(const fs::path& other, const fs::path& path) {
  const int mode = memfs::modeOf(other);
  // A negative mode means there is none to copy; path then keeps the mode it has and nothing is
  // raised.
  if (mode >= 0) raiseIf(memfs::setMode(path, mode), path);
}

void copyMemoryMode(const fs::path& other, memfs::Handle& file) {
  const int mode = memfs::modeOf(other);
  if (mode >= 0) memfs::setMode(file, mode);
}

}  // namespace

void useMemoryFileSystemForTests(bool on) { memoryOn.store(on); }

bool memoryFileSystemInUse() { return inMemory(); }

void resetMemoryFileSystemForTests() { memfs::reset(); }

void setMemoryCurrentFolderForTests(const fs::path& folder) {
  // Anything but a folder is refused as if it were missing, an existing file included, and the
  // current folder stays as it was.
  if (memfs::kindOf(folder) != memfs::Kind::Folder) raiseFor(ENOENT, folder);
  memfs::setWorkingFolder(folder);
}

bool pathExists(const fs::path& path, bool followLinks) {
  if (inMemory()) return memfs::kindOf(path) != memfs::Kind::None;
  std::error_code ec;
  // The two tests differ for a link whose target is gone: following links it doesn't exist,
  // otherwise it does. An error counts as not existing.
  return followLinks ? fs::exists(path, ec) : fs::exists(fs::symlink_status(path, ec));
}

std::int64_t fileSizeOf(const fs::path& path) {
  if (inMemory()) return memfs::fileSize(path);
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  // On failure file_size returns the largest unsigned value, so ec has to decide and not the size.
  return ec ? -1 : static_cast<std::int64_t>(size);
}

// The result says whether a folder was made and ec whether the call failed. On disk, a folder that
// is already there gives false with ec clear.
bool makeFolder(const fs::path& path, std::error_code& ec) {
  if (!inMemory()) return fs::create_directory(path, ec);
  bool made = false;
  const int err = memfs::makeFolder(path, &made);
  ec = err ? std::error_code(err, std::generic_category()) : std::error_code();
  return made;
}

void makeFolders(const fs::path& path) {
  std::error_code ec;
  if (!inMemory()) {
    fs::create_directories(path, ec);
    // raiseFor expects errno values, while ec may hold a Windows error number. The default
    // condition maps it to the generic value, such as access denied to EACCES.
    if (ec) raiseFor(ec.default_error_condition().value(), path);
    return;
  }
  fs::path at;
  // Builds the path up from its root, so /a/b makes /, then /a, then /a/b. A failure stops the
  // walk and is judged by the folder it struck, not by the full path.
  for (const fs::path& part : memfs::absolute(path)) {
    at /= part;
    makeFolder(at, ec);
    if (ec) raiseFor(ec.value(), at);
  }
}

std::vector<FolderEntry> listFolder(const fs::path& folder, std::error_code& ec) {
  std::vector<FolderEntry> out;
  ec.clear();
  if (inMemory()) {
    std::vector<memfs::Entry> entries;
    if (const int err = memfs::list(folder, entries)) {
      ec = std::error_code(err, std::generic_category());
      return out;
    }
    for (memfs::Entry& e : entries) out.push_back({std::move(e.path), e.isFile});
    return out;
  }
  // Testing ec in the loop covers both a folder that won't open and a listing that breaks off part
  // way. In the second case the entries found so far are still returned, so callers must check ec
  // before taking the list as complete.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code keeps one entry that can't be examined from ending the listing; it is
    // reported as not a regular file.
    std::error_code typeEc;
    out.push_back({it->path(), it->is_regular_file(typeEc)});
  }
  return out;
}

void forEachEntry(const fs::path& folder, const EntryVisitor& visit, std::error_code& ec) {
  ec.clear();
  if (inMemory()) {
    if (const int err = memfs::forEachEntry(folder, visit)) ec = std::error_code(err, std::generic_category());
    return;
  }
  // A visitor that returns false ends the walk early with ec clear, so ec alone doesn't tell a
  // full walk from one that was stopped.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    const bool isFile = it->is_regular_file(typeEc);
#ifdef _WIN32
    // Named as path::string() names it, as the memory file system's keys are.
    if (!visit(it->path().filename().string(), isFile)) return;
#else
    const std::string& native = it->path().native();
    const std::size_t cut = native.find_last_of('/');
    // Passes the name without its folder and without a copy: in /var/log/x.txt the last slash is
    // at 8, so the view starts at 9. It points into the iterator's current entry, so a visitor
    // that keeps the name must copy it.
    if (!visit(std::string_view(native).substr(cut == std::string::npos ? 0 : cut + 1), isFile)) return;
#endif
  }
}

// Drops the error and counts no step, so clearing up with it doesn't shift the step numbers a test
// relies on.
void removeAllQuietly(const fs::path& path) {
  if (inMemory()) {
    memfs::removeAll(path);
    return;
  }
  std::error_code ec;
  fs::remove_all(path, ec);
}

void resizeFile(const fs::path& path, std::int64_t size) {
  if (inMemory()) {
    raiseIf(memfs::resize(path, size), path);
    return;
  }
  std::error_code ec;
  // A negative size is raised to 0 first; cast to unsigned as it stands, -1 would ask for the
  // largest size there is.
  fs::resize_file(path, static_cast<std::uintmax_t>(std::max<std::int64_t>(size, 0)), ec);
  if (ec) raiseFor(ec.default_error_condition().value(), path);
}

fs::path currentFolder(std::error_code& ec) {
  ec.clear();
  if (inMemory()) return memfs::workingFolder();
  return fs::current_path(ec);
}

fs::path absolutePath(const fs::path& path, std::error_code& ec) {
  ec.clear();
  if (inMemory()) return memfs::absolute(path);
  return fs::absolute(path, ec);
}

// ---- the seam's calls ----

bool isFolder(const fs::path& path) {
  if (inMemory()) return memfs::kindOf(path) == memfs::Kind::Folder;
  std::error_code ec;
  // Links are followed and errors count as no folder. Because it doesn't raise for them, raiseFor
  // can use it while handling another failure.
  return fs::is_directory(path, ec);
}

bool removePath(const fs::path& path) {
  countStep();
  if (inMemory()) {
    bool removed = false;
    raiseIf(memfs::remove(path, &removed), path);
    return removed;
  }
  std::error_code ec;
  // Takes a file or an empty folder. A path that isn't there gives false with ec clear, so it is
  // no failure.
  const bool removed = fs::remove(path, ec);
  if (ec) raiseFor(ec.value(), path);
  return removed;
}

PathKind pathKindOf(const fs::path& path) {
  if (inMemory()) {
    switch (memfs::kindOf(path)) {
      case memfs::Kind::None: return PathKind::None;
      case memfs::Kind::File: return PathKind::Regular;
      case memfs::Kind::Folder: return PathKind::Folder;
    }
  }
  std::error_code ec;
  // status follows links, so a link is classed by its target and one with a missing target is
  // None. Devices, sockets and pipes end up as Other.
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return PathKind::None;
  if (fs::is_regular_file(st)) return PathKind::Regular;
  if (fs::is_directory(st)) return PathKind::Folder;
  return PathKind::Other;
}

bool NativeFile::isAt(const fs::path& path) const {
  const FileIdentity here = identity();
  // Tells whether path still names the file this handle has open, which stops being so once the
  // file is replaced or removed. The known() test comes first because a failed lookup yields an
  // empty identity on either side, and two of those must not count as a match.
  return here.known() && identityOf(path) == here;
}

bool ownedRegularFile(const fs::path& path, std::string* why) {
  // Sets the reason and returns false in one go, so a refusal can be written as a single
  // expression. On success why is left untouched.
  auto refuse = [&](const char* text) {
    if (why) *why = text;
    return false;
  };
  if (inMemory()) return memfs::kindOf(path) == memfs::Kind::File || refuse("not a regular file");
#ifdef _WIN32
  const DWORD attrs = GetFileAttributesW(path.wstring().c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) return refuse("not found");
  // Reparse points include symbolic links and junctions, so a link is refused even when its target
  // is a regular file.
  if (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) {
    return refuse("not a regular file");
  }
  return true;
#else
  struct stat st {};
  // lstat looks at the link itself, so a link to a regular file is refused by the next test.
  if (::lstat(path.c_str(), &st) != 0) return refuse("not found");
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  if (st.st_uid != ::geteuid()) return refuse("owned by another user");
  return true;
#endif
}

bool isReadOnly(const fs::path& path) {
  if (inMemory()) {
    const int mode = memfs::modeOf(path);
    // 0222 is the write bit of owner, group and others, and all three must be clear: 0444 is
    // read-only, 0464 is not. A missing file counts as writable here, as in the branches below.
    return mode >= 0 && (mode & 0222) == 0;
  }
#ifdef _WIN32
  DWORD attrs = GetFileAttributesW(path.wstring().c_str());
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY) != 0;
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
#endif
}

void setReadOnly(const fs::path& path, bool readOnly) {
  if (inMemory()) {
    const int mode = memfs::modeOf(path);
    if (mode < 0) raiseFor(ENOENT, path);
    // Setting clears all three write bits but clearing gives back only the owner's, so the two
    // don't undo each other: 0664 becomes 0444 and then 0644.
    raiseIf(memfs::setMode(path, readOnly ? (mode & ~0222) : (mode | 0200)), path);
    return;
  }
#ifdef _WIN32
  DWORD attrs = GetFileAttributesW(path.wstring().c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) raiseFor(ENOENT, path);
  attrs = readOnly ? (attrs | FILE_ATTRIBUTE_READONLY) : (attrs & ~DWORD(FILE_ATTRIBUTE_READONLY));
  if (!SetFileAttributesW(path.wstring().c_str(), attrs)) raiseFor(EACCES, path);
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) raiseFor(errno, path);
  // st_mode also holds the file type; the mask keeps just the bits chmod accepts, which are the
  // permissions plus set-user, set-group and sticky.
  mode_t mode = st.st_mode & 07777;
  mode = readOnly ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (::chmod(path.c_str(), mode) != 0) raiseFor(errno, path);
#endif
}

#ifdef _WIN32

namespace {
// The I/O code of a Windows error; one with no code of its own is a read or write fault with the
// system's text.
[[noreturn]] void raiseWin(DWORD e, bool reading = false) {
  switch (e) {
    case ERROR_FILE_NOT_FOUND: throwIo(io::FileNotFound);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: throwIo(io::InvalidFilename);
    case ERROR_TOO_MANY_OPEN_FILES: throwIo(io::TooManyOpenFiles);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: throwIo(io::AccessDenied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: throwIo(io::DiskFull);
    default: break;
  }
  char text[256] = {};
  // No arguments are passed for insert sequences, so the system must be told to leave them alone.
  // If it has no message for e, the zeroed buffer gives an empty text.
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, e, 0, text, sizeof text, nullptr);
  std::string t(text);
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ' || t.back() == '.')) t.pop_back();
  throwIo(reading ? io::ReadFault : io::WriteFault, t);
}
}  // namespace

NativeFile::NativeFile(const fs::path& path, Mode mode) {
  if (inMemory()) {
    mem_ = openInMemory(path, mode);
    return;
  }
  // Every file is opened sharing read, write and delete: a file the viewer shows, or an earlier
  // output a reader holds, can still be renamed away when a tool replaces it.
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  // These flags tell the C runtime how to treat the handle. Without _O_BINARY it could translate
  // line ends, and offsets and byte counts would no longer match the file.
  int flags = _O_BINARY | _O_NOINHERIT;
  switch (mode) {
    case Mode::Read: flags |= _O_RDONLY; break;
    case Mode::CreateNew:
      access = GENERIC_WRITE;
      disposition = CREATE_NEW;
      flags |= _O_WRONLY;
      break;
    case Mode::CreateOrTruncate:
      access = GENERIC_WRITE;
      disposition = CREATE_ALWAYS;
      flags |= _O_WRONLY;
      break;
    case Mode::Append:
      // With append access and no general write access, the system itself puts each write at the
      // current end of the file, even when others append to it too.
      access = FILE_APPEND_DATA;
      disposition = OPEN_ALWAYS;
      flags |= _O_WRONLY | _O_APPEND;
      break;
    case Mode::OpenAlways:
      access = GENERIC_READ | GENERIC_WRITE;
      disposition = OPEN_ALWAYS;
      flags |= _O_RDWR;
      break;
  }
  const HANDLE h = CreateFileW(path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    // Both errors go through raiseFor, which checks the parent folder itself, so a missing file
    // and a missing folder get the same codes as on POSIX.
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) raiseFor(ENOENT, path);
    raiseWin(e);
  }
  if (mode == Mode::Read) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      // The destructor doesn't run for a constructor that throws, so the handle has to be closed
      // here.
      CloseHandle(h);
      throwIo(io::AccessDenied);
    }
  }
  // On success the descriptor owns h, and closing the descriptor closes both. On failure h is
  // still ours, hence the CloseHandle below.
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
  if (fd_ < 0) {
    CloseHandle(h);
    throwIo(io::TooManyOpenFiles);
  }
}

NativeFile::~NativeFile() {
  if (mem_) memfs::unlock(*mem_);
  // A failed close goes unreported here. Callers that need to know call close() first, which
  // leaves fd_ at -1 and nothing to do.
  if (fd_ >= 0) _close(fd_);
}

std::int64_t NativeFile::size() const {
  if (mem_) return memfs::size(*mem_);
  struct _stat64 st {};
  if (_fstat64(fd_, &st) != 0) throwIo(io::NotOpen);
  return st.st_size;
}

std::size_t NativeFile::readAt(std::int64_t offset, void* buffer, std::size_t n) const {
  if (mem_) return memfs::readAt(*mem_, offset, buffer, n);
  if (_lseeki64(fd_, offset, SEEK_SET) < 0) throwIo(io::ReadBeyondEnd);
  std::size_t done = 0;
  char* out = static_cast<char*>(buffer);
  while (done < n) {
    // _read returns an int, so a request is capped at 1 GiB, which fits; reading 3 GiB takes at
    // least three rounds.
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(n - done, 1u << 30));
    const int got = _read(fd_, out + done, chunk);
    if (got < 0) raiseErrno(errno, true);
    // The end of the file is no error: the caller gets a count below n, or 0 when the offset is
    // already at the end.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void NativeFile::writeAll(const void* data, std::size_t n) {
  if (mem_) return writeInMemory(*mem_, data, n);
  const char* in = static_cast<const char*>(data);
  // Keeps the full request, because n is cut to what the test limit allows. The check at the end
  // compares the two and raises DiskFull once the allowed part has been written.
  const std::size_t wanted = n;
  n = allowedByLimit(n);
  while (n > 0) {
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30));
    const int put = _write(fd_, in, chunk);
    if (put < 0) raiseErrno(errno);
    // Without this, a write that takes no bytes and reports no error would repeat forever.
    if (put == 0) throwIo(io::DiskFull);
    in += put;
    n -= static_cast<std::size_t>(put);
    bytesWritten.fetch_add(put, std::memory_order_relaxed);
  }
  if (static_cast<std::size_t>(in - static_cast<const char*>(data)) < wanted) throwIo(io::DiskFull);
}

void NativeFile::writeAllGathered(const ByteSpan* pieces, std::size_t count) {
  if (mem_) {
    for (std::size_t i = 0; i < count; ++i) writeInMemory(*mem_, pieces[i].data, pieces[i].size);
    return;
  }
  // The C runtime has no gathered write on plain file handles; piece by piece keeps the order.
  for (std::size_t i = 0; i < count; ++i) writeAll(pieces[i].data, pieces[i].size);
}

void NativeFile::sync() {
  countStep();
  if (mem_) return memfs::syncFile(*mem_);
  if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)))) raiseWin(GetLastError());
}

void NativeFile::copyModeOf(const fs::path& other) {
  // Windows has no permission bits; the read-only attribute of an earlier file refuses the
  // replacement before it gets here.
  if (mem_) copyMemoryMode(other, *mem_);
}

namespace {
FileIdentity identityOfHandle(HANDLE h) {
  FileIdentity out;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) return out;
  out.device = info.dwVolumeSerialNumber;
  // The file index comes in two 32-bit halves; widening the high one before the shift keeps its
  // bits. High 1 and low 2 give 4294967298.
  out.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  out.size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
  // Counted in units of 100 nanoseconds since 1601, unlike the POSIX version's nanoseconds since
  // 1970, so values fit for comparing only within one platform.
  out.modified = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                           info.ftLastWriteTime.dwLowDateTime);
  return out;
}
}  // namespace

bool NativeFile::tryLock() {
  if (mem_) return memfs::tryLock(*mem_);
  OVERLAPPED at{};
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  // Locks one byte at offset 0. Windows allows a lock past the end of a file, so this works on an
  // empty one, and the call returns at once if another handle holds it.
  if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return true;
  const DWORD e = GetLastError();
  if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) return false;
  raiseWin(e);
}

FileIdentity NativeFile::identity() const {
  if (mem_) {
    // Only the id and size are filled in for a memory file; the other fields keep their defaults.
    FileIdentity out;
    out.inode = memfs::idOf(*mem_);
    out.size = memfs::size(*mem_);
    return out;
  }
  return identityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)));
}

FileIdentity identityOf(const fs::path& path) {
  if (inMemory()) return memfs::identityOf(path);
  // Backup semantics let a folder be opened at all, and the reparse flag opens a link itself
  // rather than its target. Asking only for attributes avoids needing the right to read the data.
  const HANDLE h = CreateFileW(path.wstring().c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  FileIdentity out = identityOfHandle(h);
  BY_HANDLE_FILE_INFORMATION info{};
  // Folders get an empty identity, as in the POSIX version, so they can't match an open file.
  if (GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) out = {};
  CloseHandle(h);
  return out;
}

bool unlinkQuietly(const fs::path& path) {
  if (inMemory()) {
    bool removed = false;
    // Returns true only if something was removed, so a missing file and a failed removal look the
    // same to the caller. No step is counted.
    return memfs::remove(path, &removed) == 0 && removed;
  }
  return DeleteFileW(path.wstring().c_str()) != 0;
}

void NativeFile::close() {
  if (mem_) {
    memfs::unlock(*mem_);
    mem_.reset();
    return;
  }
  if (fd_ >= 0) {
    const int r = _close(fd_);
    // Cleared before the result is checked: if the next line throws, the destructor must not close
    // the same number again, which by then may belong to another file.
    fd_ = -1;
    if (r != 0) raiseErrno(errno);
  }
}

void syncFile(const fs::path& path) {
  countStep();
  if (inMemory()) {
    raiseIf(memfs::syncFile(path), path);
    return;
  }
  // FlushFileBuffers requires a handle with write access, so reading rights are not enough here.
  const HANDLE h = CreateFileW(path.wstring().c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) raiseWin(GetLastError());
  const BOOL ok = FlushFileBuffers(h);
  // Saved before CloseHandle, which may overwrite the last error.
  const DWORD e = GetLastError();
  CloseHandle(h);
  if (!ok) raiseWin(e);
}

void syncFolder(const fs::path& dir) {
  // NTFS journals its folders' entries itself, and the renames were made with write-through.
  countStep();
  // The step is counted even when no flush follows, which keeps step numbers in line with the
  // POSIX version.
  if (inMemory()) syncMemoryFolder(dir);
}

void copyModeOf(const fs::path& other, const fs::path& path) {
  if (inMemory()) copyMemoryMode(other, path);
}

long currentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool processIsRunning(long pid) {
  if (pid <= 0) return false;
  const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  // Being denied access proves that the process exists, so it counts as running.
  if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const BOOL ok = GetExitCodeProcess(h, &code);
  CloseHandle(h);
  // A process can still be opened after it has ended while someone holds a handle to it, so its
  // exit code decides. If the code can't be read, the answer is that it runs.
  return !ok || code == STILL_ACTIVE;
}

fs::path spelledAsOnDisk(const fs::path& path) {
  fs::path out = path.root_path();
  // Turns false at the first part that isn't found; nothing below it can exist, so the rest keeps
  // the spelling given. With Data on disk and no new inside it, C:\DATA\new\X becomes
  // C:\Data\new\X.
  bool onDisk = true;
  for (const fs::path& comp : path.relative_path()) {
    fs::path next = out / comp;
    const std::wstring part = comp.wstring();
    // Wildcards would make the search match another name.
    if (onDisk && !part.empty() && part != L"." && part != L".." && part.find_first_of(L"*?") == std::wstring::npos) {
      WIN32_FIND_DATAW found;
      const HANDLE h = FindFirstFileW(next.c_str(), &found);
      if (h != INVALID_HANDLE_VALUE) {
        FindClose(h);
        // The search returns the name as the folder stores it, and that replaces the caller's
        // spelling before the next part is looked up.
        next = out / found.cFileName;
      } else {
        onDisk = false;
      }
    }
    out = std::move(next);
  }
  return out;
}

void replaceFile(const fs::path& from, const fs::path& to) {
  countStep();
  if (inMemory()) {
    raiseIf(memfs::rename(from, to), to);
    return;
  }
  // Part files lie beside their targets, so the move is a rename; write-through makes it durable
  // before the call returns.
  if (!MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    raiseWin(GetLastError());
  }
}

#else

NativeFile::NativeFile(const fs::path& path, Mode mode) {
  if (inMemory()) {
    mem_ = openInMemory(path, mode);
    return;
  }
  // Keeps the descriptor from passing to programs this process starts, as _O_NOINHERIT does on
  // Windows.
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    // O_EXCL makes the open fail with EEXIST if anything has the name, even a dangling link; that
    // is reported as AccessDenied.
    case Mode::CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
    case Mode::CreateOrTruncate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Mode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    // A lock file: never opened through a link someone put in its place.
    case Mode::OpenAlways: flags |= O_RDWR | O_CREAT | O_NOFOLLOW; break;
  }
  do {
    // 0666 is the most a new file can get; the process's umask takes bits away from it.
    fd_ = ::open(path.c_str(), flags, 0666);
    // An open a signal broke (a FIFO with no writer, a slow network file) is not tried again
    // once the run is to stop.
    if (fd_ < 0 && errno == EINTR && interruptSignal() != 0) {
      RunError e(Fault::Interrupted, 0, faultMessage(Fault::Interrupted));
      throw e;
    }
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) raiseFor(errno, path);
  if (mode == Mode::Read) {
    // A folder opens for reading on POSIX but never as a file on the users' systems.
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      throwIo(io::AccessDenied);
    }
  }
}

NativeFile::~NativeFile() {
  if (mem_) memfs::unlock(*mem_);
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t NativeFile::size() const {
  if (mem_) return memfs::size(*mem_);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throwIo(io::NotOpen);
  return static_cast<std::int64_t>(st.st_size);
}

std::size_t NativeFile::readAt(std::int64_t offset, void* buffer, std::size_t n) const {
  if (mem_) return memfs::readAt(*mem_, offset, buffer, n);
  std::size_t done = 0;
  char* out = static_cast<char*>(buffer);
  while (done < n) {
    // pread takes its own offset and leaves the file position alone, so no seek is needed. It may
    // return less than asked, so the loop goes on until n bytes are in or the file ends.
    const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      raiseErrno(errno, true);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void NativeFile::writeAll(const void* data, std::size_t n) {
  if (mem_) return writeInMemory(*mem_, data, n);
  const char* in = static_cast<const char*>(data);
  const std::size_t wanted = n;
  n = allowedByLimit(n);
  while (n > 0) {
    const ssize_t put = ::write(fd_, in, n);
    if (put < 0) {
      // EINTR means that no byte was taken, so the same call can be repeated. A signal that
      // arrives later shows up as a short count, which the loop carries on from.
      if (errno == EINTR) continue;
      raiseErrno(errno);
    }
    if (put == 0) throwIo(io::DiskFull);
    in += put;
    n -= static_cast<std::size_t>(put);
    bytesWritten.fetch_add(put, std::memory_order_relaxed);
  }
  if (static_cast<std::size_t>(in - static_cast<const char*>(data)) < wanted) throwIo(io::DiskFull);
}

void NativeFile::writeAllGathered(const ByteSpan* pieces, std::size_t count) {
  if (mem_) {
    for (std::size_t i = 0; i < count; ++i) writeInMemory(*mem_, pieces[i].data, pieces[i].size);
    return;
  }
#ifdef IOV_MAX
  // writev refuses a call with more pieces than this, so longer lists go out in batches.
  constexpr std::size_t kMaxIov = IOV_MAX;
#else
  constexpr std::size_t kMaxIov = 1024;
#endif
  if (writeLimit.load(std::memory_order_relaxed) >= 0) {
    // A test's disk that fills up: piece by piece, each write counted against the limit.
    for (std::size_t i = 0; i < count; ++i) writeAll(pieces[i].data, pieces[i].size);
    return;
  }
  // Lives on the stack, so its size is capped at 1024 entries even where the system allows more.
  iovec iov[kMaxIov < 1024 ? kMaxIov : 1024];
  constexpr std::size_t kBatch = sizeof iov / sizeof iov[0];
  std::size_t next = 0;  // the first piece not yet in iov
  // Stays below the size of pieces[next] whenever it isn't 0, so the subtractions below can't wrap
  // round.
  std::size_t skip = 0;  // bytes of pieces[next] already written
  while (next < count) {
    std::size_t n = 0;
    for (std::size_t i = next; i < count && n < kBatch; ++i) {
      const std::size_t off = i == next ? skip : 0;
      // Leaves out empty pieces, so they take no room in the batch.
      if (pieces[i].size == off) continue;
      iov[n].iov_base = const_cast<char*>(static_cast<const char*>(pieces[i].data)) + off;
      iov[n].iov_len = pieces[i].size - off;
      ++n;
    }
    // Only empty pieces were left, so everything has been written.
    if (n == 0) return;
    const ssize_t put = ::writev(fd_, iov, static_cast<int>(n));
    if (put < 0) {
      if (errno == EINTR) continue;
      raiseErrno(errno);
    }
    if (put == 0) throwIo(io::DiskFull);
    bytesWritten.fetch_add(put, std::memory_order_relaxed);
    // Move past what was written; a short write leaves the rest of a piece for the next call.
    std::size_t left = static_cast<std::size_t>(put);
    // For pieces of 4, 0 and 6 bytes and a write of 7: the first uses 4, the empty one is passed
    // with 3 left, and the third stays with skip at 3. The next call then sends its last 3 bytes.
    while (next < count && left >= pieces[next].size - skip) {
      left -= pieces[next].size - skip;
      skip = 0;
      ++next;
    }
    skip += left;
  }
}

namespace {
FileIdentity identityOfStat(const struct stat& st) {
  FileIdentity out;
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
  out.size = static_cast<std::int64_t>(st.st_size);
  // Joins seconds and nanoseconds into one number: 2 s and 5 ns give 2000000005.
  out.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return out;
}
}  // namespace

bool NativeFile::tryLock() {
  if (mem_) return memfs::tryLock(*mem_);
  for (;;) {
    // The lock belongs to this open of the file and lasts until it is closed. Another open of the
    // same file is refused even within this process.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return false;
    raiseErrno(errno);
  }
}

FileIdentity NativeFile::identity() const {
  if (mem_) {
    FileIdentity out;
    out.inode = memfs::idOf(*mem_);
    out.size = memfs::size(*mem_);
    return out;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return identityOfStat(st);
}

FileIdentity identityOf(const fs::path& path) {
  if (inMemory()) return memfs::identityOf(path);
  struct stat st {};
  // lstat doesn't follow links, so a link has no identity, and isAt fails if one has taken the
  // place of the open file.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return identityOfStat(st);
}

bool unlinkQuietly(const fs::path& path) {
  if (inMemory()) {
    bool removed = false;
    return memfs::remove(path, &removed) == 0 && removed;
  }
  return ::unlink(path.c_str()) == 0;
}

void NativeFile::close() {
  if (mem_) {
    memfs::unlock(*mem_);
    mem_.reset();
    return;
  }
  if (fd_ >= 0) {
    const int r = ::close(fd_);
    fd_ = -1;
    // Linux has already released the descriptor when close reports EINTR, so it counts as closed;
    // closing again could hit a file another thread has just opened.
    if (r != 0 && errno != EINTR) raiseErrno(errno);
  }
}

void NativeFile::sync() {
  countStep();
  if (mem_) return memfs::syncFile(*mem_);
  // EINVAL comes from things that can't be flushed, such as a pipe, and is not treated as a
  // failure.
  if (::fsync(fd_) != 0 && errno != EINVAL) raiseErrno(errno);
}

void NativeFile::copyModeOf(const fs::path& other) {
  if (mem_) return copyMemoryMode(other, *mem_);
  struct stat st {};
  // Without an earlier file to copy from, the file keeps the mode it was created with.
  if (::stat(other.c_str(), &st) != 0) return;
  // Unlike the mode given to open, this one isn't narrowed by the umask, so the bits arrive
  // exactly as other has them.
  if (::fchmod(fd_, st.st_mode & 07777) != 0) raiseErrno(errno);
}

void replaceFile(const fs::path& from, const fs::path& to) {
  countStep();
  if (inMemory()) {
    raiseIf(memfs::rename(from, to), to);
    return;
  }
  // Judged by the target: ENOENT gives InvalidFilename if the target's folder is missing, and
  // FileNotFound otherwise, as when from is gone.
  if (::rename(from.c_str(), to.c_str()) != 0) raiseFor(errno, to);
}

void syncFile(const fs::path& path) {
  countStep();
  if (inMemory()) {
    raiseIf(memfs::syncFile(path), path);
    return;
  }
  // fsync works on a descriptor opened for reading, so a file without write permission can be
  // flushed too.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raiseFor(errno, path);
  const int r = ::fsync(fd);
  // Saved before close, which may change errno.
  const int err = errno;
  ::close(fd);
  if (r != 0 && err != EINVAL) raiseErrno(err);
}

void syncFolder(const fs::path& dir) {
  countStep();
  if (inMemory()) return syncMemoryFolder(dir);
  // Flushing the folder is what makes renames and new names in it last through a power cut.
  // O_DIRECTORY turns anything but a folder into ENOTDIR, reported as InvalidFilename.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) raiseFor(errno, dir);
  const int r = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  // Some file systems cannot flush a folder (EINVAL): their entries are as safe as they get.
  if (r != 0 && err != EINVAL) raiseErrno(err);
}

void copyModeOf(const fs::path& other, const fs::path& path) {
  if (inMemory()) return copyMemoryMode(other, path);
  struct stat st {};
  if (::stat(other.c_str(), &st) != 0) return;
  if (::chmod(path.c_str(), st.st_mode & 07777) != 0) raiseFor(errno, path);
}

long currentProcessId() { return static_cast<long>(::getpid()); }

bool processIsRunning(long pid) {
  // To kill, 0 and negative numbers mean process groups rather than one process, so they must not
  // get through.
  if (pid <= 0) return false;
  // Signal 0 sends nothing and only checks whether the process could be signalled.
  if (::kill(static_cast<pid_t>(pid), 0) == 0) return true;
  // ESRCH alone means there is no such process; EPERM means it exists but belongs to another user.
  return errno != ESRCH;
}

#endif

}  // namespace parvell::files
