/*
 * Keeps a process-wide table of the output folders held here, each with its lock file and a
 * reference count, guarded by one mutex. Constructing a lock reduces the folder to a key, then
 * joins an existing entry or polls the lock file until it is taken, proves unlockable, or the wait
 * is interrupted or times out. Unless told otherwise, it recovers a newly taken folder before
 * returning. Inside a run, the thread's run list adds its own reference, so the folder stays held
 * after the single lock goes; dropping the last reference removes the lock file.
 */
#include "platform/folder_lock.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/commit.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/native_file.h"

namespace parvell::files {

namespace fs = std::filesystem;

namespace {

// An unlockable folder gets an entry too, so later locks join it instead of trying the file again.
struct Held {
  std::unique_ptr<NativeFile> file;  // null: a folder that cannot be locked
  fs::path lockPath;
  int refs = 0;
};

struct Registry {
  std::mutex lock;
  std::map<fs::path, Held> held;
  std::function<void(const std::string&)> notice;
  std::function<void()> whileWaiting;
  std::chrono::milliseconds wait{std::chrono::minutes(2)};
};

Registry& registry() {
  static Registry* r = new Registry;  // outlives the locks of static objects
  return *r;
}

// The folders the running RunScope holds for its whole run.
thread_local std::vector<fs::path>* runHeld = nullptr;

// Different spellings of a folder must give one key, or the process would compete with itself:
// /out/a/.. normalizes to /out/, and dropping the empty last name leaves /out. A bare root has no
// relative part and stays as it is.
fs::path keyOf(const fs::path& folder) {
  std::error_code ec;
  fs::path key = absolutePath(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) key = folder;
  key = key.lexically_normal();
  if (key.has_relative_path() && key.filename().empty()) key = key.parent_path();
  return key;
}

std::string text(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

// Busy makes the caller wait and try again; Unlockable lets it go on without a lock file.
enum class Take { Taken, Busy, Unlockable };

// One try at the folder's lock file; the file is the one at the path, not one a run that just let
// go removed.
Take tryTake(const fs::path& lockPath, std::unique_ptr<NativeFile>& out) {
  for (int again = 0; again < 8; ++again) {
    std::unique_ptr<NativeFile> file;
    try {
      file = std::make_unique<NativeFile>(lockPath, NativeFile::Mode::OpenAlways);
    } catch (const RunError& e) {
      // Removed while another let go (Windows refuses to open a file pending deletion): again.
      if (e.ioCode() == io::AccessDenied && pathExists(lockPath, false) && again < 7) continue;
      return Take::Unlockable;
    }
    if (!file->tryLock()) return Take::Busy;
    // A run can open the file just before its holder unlinks it, then lock a file that no longer
    // has a name while another run locks a new one at the path. A mismatch therefore drops this
    // file and tries again; when the tries run out, the result is Busy.
    if (file->isAt(lockPath)) {
      out = std::move(file);
      return Take::Taken;
    }
  }
  return Take::Busy;
}

void addRef(const fs::path& key) {
  std::lock_guard<std::mutex> guard(registry().lock);
  ++registry().held[key].refs;
}

void release(const fs::path& key) {
  std::unique_ptr<NativeFile> file;
  fs::path lockPath;
  {
    std::lock_guard<std::mutex> guard(registry().lock);
    auto it = registry().held.find(key);
    // With refs at 2 this leaves 1 and returns; only the drop to 0 goes on to give up the file.
    if (it == registry().held.end() || --it->second.refs > 0) return;
    file = std::move(it->second.file);
    lockPath = it->second.lockPath;
    registry().held.erase(it);
  }
  if (!file) return;
  // Removed while still held, so that no run takes a file that is going.
  if (file->isAt(lockPath)) unlinkQuietly(lockPath);
  try {
    file->close();
  } catch (const RunError&) {
  }
}

}  // namespace

std::string folderNameOf(std::string_view name) {
  const std::string t(name);
  const bool drive = t.size() >= 2 && t[1] == ':';
  const std::size_t cut = t.find_last_of(drive ? "\\/" : "/\\");
  if (cut == std::string::npos) return {};
  // The root keeps its separator: "c:\gps1.csv" gives "c:\", as "c:" alone would not name the
  // root.
  if (drive && cut == 2) return t.substr(0, 3);
  return t.substr(0, cut);
}

void tellUser(const std::string& message) {
  std::function<void(const std::string&)> notice;
  {
    std::lock_guard<std::mutex> guard(registry().lock);
    // Copied so that it runs outside the mutex, which is not recursive; a notice that calls a
    // setter here would otherwise deadlock.
    notice = registry().notice;
  }
  if (notice) {
    notice(message);
  } else {
    std::cerr << message << std::endl;
  }
}

FolderLock::FolderLock(const fs::path& folder, std::string shown, bool recover) : key_(keyOf(folder)) {
  // A staging folder is this run's own, inside a folder the run holds.
  if (isCommitLeftover(key_.filename().string())) {
    // The empty key tells the destructor that there is nothing to release.
    key_.clear();
    return;
  }
  if (shown.empty()) shown = text(folder.empty() ? fs::path(".") : folder);
  const auto start = std::chrono::steady_clock::now();
  bool told = false;
  for (;;) {
    {
      // Held across both the lookup and the try, so two threads of this process cannot both take
      // the folder fresh.
      std::lock_guard<std::mutex> guard(registry().lock);
      auto it = registry().held.find(key_);
      if (it != registry().held.end()) {
        ++it->second.refs;
        break;
      }
      const fs::path lockPath = key_ / kLockFileName;
      std::unique_ptr<NativeFile> file;
      const Take took = tryTake(lockPath, file);
      if (took != Take::Busy) {
        Held& h = registry().held[key_];
        h.file = std::move(file);
        h.lockPath = lockPath;
        h.refs = 1;
        fresh_ = true;
        sole_ = h.file != nullptr;
        break;
      }
    }
    if (interruptSignal() != 0) {
      RunError e(Fault::Interrupted, 0, faultMessage(Fault::Interrupted));
      throw e;
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    // Checked before the notice, so a limit of zero fails on the first busy try without any
    // waiting message.
    if (waited >= folderWait()) {
      const long long ms = folderWait().count();
      char seconds[32];
      // 120000 ms prints as "120", 1500 ms as "1.5".
      std::snprintf(seconds, sizeof seconds, ms % 1000 ? "%.1f" : "%.0f", static_cast<double>(ms) / 1000.0);
      try {
        throwIo(io::AccessDenied, std::string("another Parvell run kept the folder for ") + seconds + " s");
      } catch (RunError& e) {
        e.setPlace({shown, text(key_), 0});
        throw;
      }
    }
    if (!told) {
      told = true;
      tellUser("waiting for another Parvell run in " + shown);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::function<void()> tick;
    {
      std::lock_guard<std::mutex> guard(registry().lock);
      tick = registry().whileWaiting;
    }
    if (tick) tick();
  }
  if (runHeld != nullptr && std::find(runHeld->begin(), runHeld->end(), key_) == runHeld->end()) {
    // The run's own reference: refs goes from 1 to 2, back to 1 when this lock is destroyed, and
    // to 0 when the run ends. The search above keeps it to one per folder.
    addRef(key_);
    runHeld->push_back(key_);
  }
  if (fresh_ && recover) {
    try {
      recoverHeldFolder(key_, sole_);
    } catch (...) {
      // The destructor does not run when the constructor throws, so this lock's reference is given
      // back here.
      release(key_);
      throw;
    }
  }
}

FolderLock::FolderLock(std::string_view outputName)
    : FolderLock(resolve(outputName).parent_path(), folderNameOf(outputName)) {}

FolderLock::~FolderLock() {
  if (!key_.empty()) release(key_);
}

RunScope::RunScope() : outer_(runHeld == nullptr) {
  // The list is per thread, so locks taken on other threads do not join this run.
  if (outer_) runHeld = new std::vector<fs::path>;
}

RunScope::~RunScope() {
  if (!outer_) return;
  std::vector<fs::path>* held = runHeld;
  runHeld = nullptr;
  for (auto it = held->rbegin(); it != held->rend(); ++it) release(*it);
  delete held;
}

void setWaitNotice(std::function<void(const std::string&)> notice) {
  std::lock_guard<std::mutex> guard(registry().lock);
  registry().notice = std::move(notice);
}

void setWhileWaiting(std::function<void()> tick) {
  std::lock_guard<std::mutex> guard(registry().lock);
  registry().whileWaiting = std::move(tick);
}

void setFolderWait(std::chrono::milliseconds limit) {
  std::lock_guard<std::mutex> guard(registry().lock);
  registry().wait = limit;
}

std::chrono::milliseconds folderWait() {
  std::lock_guard<std::mutex> guard(registry().lock);
  return registry().wait;
}

}  // namespace parvell::files
