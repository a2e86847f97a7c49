#pragma once
// One run at a time per output folder.
//
// Every tool locks each folder it writes into for as long as it works there: a lock file
// (".parvell.lock") held with flock or LockFileEx, taken before the first output of the folder is
// begun (before the input a tool rewrites is read: `gps import` reads, appends and writes under it)
// and given up when the run ends (RunScope) or, outside a run, with the last writer there. A second
// run that wants the folder waits for it, saying once "waiting for another Parvell run in c:\temp",
// and gives up after a time (see setFolderWait) with "File access denied" naming the folder.
//
// The first run to take a folder rolls back what dead runs left there (recoverFolder), so every
// run finds the folder as the last complete set left it, and a long-lived program recovers anew at
// each run. A lock is the process's own: taking a folder it holds already only counts.
//
// A folder where no lock file can be made (read-only, missing) is not locked: nothing can be
// written there either, and the write says why.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace parvell::files {

class FolderLock {
 public:
  // The folder itself, named in messages as shown (its native path when empty). Without recover,
  // a folder taken fresh is not recovered (a recovery that follows a set into another folder
  // touches there only what that set's journal names).
  FolderLock(const std::filesystem::path& folder, std::string shown, bool recover = true);
  // The folder of an output named as FileWriter takes it ("c:\temp\gps1.csv": c:\temp).
  explicit FolderLock(std::string_view outputName);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // True when this lock took the folder (no earlier lock of this process held it).
  bool fresh() const { return fresh_; }

 private:
  std::filesystem::path key_;
  bool fresh_ = false;
  bool sole_ = false;  // the lock file is held: no other run works in the folder
};

// A run: every folder lock taken while it lives is held until it ends. The command line's run of a
// command and the window's run of a tool are one each. Scopes nest: an inner one joins the outer.
class RunScope {
 public:
  RunScope();
  ~RunScope();
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  bool outer_;
};

// Where the waiting message goes (stderr by default; the window puts it in its status line).
void setWaitNotice(std::function<void(const std::string&)> notice);
// What a run does while it waits for a folder, every few hundredths of a second: nothing unless
// set (the window keeps painting its status line meanwhile, and sees a signal or its close).
void setWhileWaiting(std::function<void()> tick);
// How long a run waits for another's folder before it gives up (two minutes unless set).
void setFolderWait(std::chrono::milliseconds limit);
std::chrono::milliseconds folderWait();

// Says something to the user that is no error: the wait for a folder, a journal refused. Goes where
// the waiting message goes.
void tellUser(const std::string& text);

// The folder part of an output's name as the user wrote it ("c:\temp\gps1.csv": "c:\temp"),
// empty when the name has none.
std::string folderNameOf(std::string_view outputName);

// The hidden name of the lock file in every locked folder.
inline constexpr const char* kLockFileName = ".parvell.lock";

}  // namespace parvell::files
