#pragma once
// Files as the tools see them.
//
// Names: a Windows-style name with a drive ("c:\temp\dms.txt") lives under the drives folder,
// at <drives>/c/temp/dms.txt; any other name (a native path, what a file dialog returns) is used
// as it is. Every path component is matched without regard to letter case, as on the users'
// Windows machines, so "c:\TEMP\Dms.TXT" opens an existing dms.txt and creating "soi.MIF"
// replaces an existing soi.mif (which keeps its spelling).
//
// On Windows the drives are the real ones unless a drives folder is chosen explicitly
// (setDrivesRoot, PARVELL_DRIVES), as tests and side-by-side runs do; a native path that already
// lies in the chosen folder is then not mapped again.
//
// Read-only: a file with no write permission bits (on Windows: the read-only attribute) counts
// as read-only; replacing it fails with "File access denied", even for root. Files that are only read are always opened read-only.
//
// Output: a FileWriter writes a new file beside its target and replaces the target only on
// commit(), so a run that fails half-way leaves the earlier file as it was. The files of one run
// are one set, replaced all or none (commitTogether, StagingFolder::commit; see commit.h).
//
// Names: in a Windows-style name ".." stops at the drive root, as on Windows, so no such name
// leads out of the drives folder.
//
// Offsets are 64-bit throughout. Every failure raises RunError with the system's I/O code and
// the file it concerns (its name as given and the native path it stood for; see FilePlace).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace parvell {
class RunError;
}

namespace parvell::files {

// The folder that holds one sub-folder per drive letter. Set explicitly (--drives), else taken
// from PARVELL_DRIVES, else ${XDG_DATA_HOME:-~/.local/share}/parvell/drives (not used on Windows).
void setDrivesRoot(const std::filesystem::path& root);
std::filesystem::path drivesRoot();
// The default from the environment alone, ignoring any explicit setting.
std::filesystem::path defaultDrivesRoot();

// The native path that a name stands for, with each existing component spelled as it is on disk.
std::filesystem::path resolve(std::string_view name);

// True when a file or folder of that name exists; "*" and "?" in the last component match.
bool fileIsPresent(std::string_view name);

bool isReadOnly(const std::filesystem::path& path);
// Marks a file read-only (clears every write bit) or writable again; for tests and tools.
void setReadOnly(const std::filesystem::path& path, bool readOnly);

// Maps an errno value onto the system's I/O codes. parentMissing tells ENOENT for a file
// (2, "File not found") apart from ENOENT for its folder (3). A value with no code of its own
// (EIO among them) is a read fault when reading, else a write fault; never another listed code.
int ioCodeFromErrno(int err, bool parentMissing, bool reading = false);

class NativeFile;
class FolderLock;

// Raises the I/O code as a failure of the named file.
[[noreturn]] void failOn(int code, std::string_view name);
// Raises e again, with its code and message, as a failure of the named file (a file written on
// the way to it, whose own path means nothing to the user).
[[noreturn]] void failOnAs(const RunError& e, std::string_view name);
// Raises "File access denied" for the named file when it is read-only (before a tool starts
// writing files that must replace their targets together).
void refuseReadOnly(std::string_view name);
// Checks that a tool may put a new file in place of the named one, before it writes anything:
// "Invalid filename" when its folder is missing, "File access denied" when a folder stands in
// its place or the file is read-only. The error names the file.
void checkTarget(std::string_view name);
void checkTarget(const std::filesystem::path& target, const std::string& name);

// Interrupts (Ctrl+C, the window closed mid-run): once requested, the next write of any
// FileWriter fails with Fault::Interrupted, so the running tool stops at its next chunk and its
// part files go with it. The signal number is kept for the exit status.
void requestInterrupt(int signal);
int interruptSignal();  // 0 while none was requested
void clearInterrupt();
// How many outputs are being made now (file writers, staging folders, commit scopes, a recovery):
// while none is, a run may end at once on a signal, as nothing it leaves needs undoing.
int outputsInProgress();
// Counts one output in progress for as long as it lives.
class OutputInProgress {
 public:
  OutputInProgress();
  ~OutputInProgress();
  OutputInProgress(const OutputInProgress&) = delete;
  OutputInProgress& operator=(const OutputInProgress&) = delete;
};

// One piece of a gathered write: size bytes from data.
struct ByteSpan {
  const void* data;
  std::size_t size;
};

// Marks a native path that is not to be mapped or matched again.
struct NativePath {
  std::filesystem::path path;
};

// A byte file opened for reading only.
class ByteReader {
 public:
  explicit ByteReader(std::string_view name);
  explicit ByteReader(NativePath native);
  ~ByteReader();
  ByteReader(ByteReader&&) noexcept;
  ByteReader& operator=(ByteReader&&) noexcept;

  std::int64_t size() const;
  std::int64_t position() const { return pos_; }
  void seek(std::int64_t pos) { pos_ = pos; }
  // Up to n bytes from the current position, in as few system calls as the OS allows;
  // returns how many were read (0 at the end). The position moves past them.
  std::size_t readSome(void* buffer, std::size_t n);
  // Exactly n bytes, or "Read beyond end of file".
  void readExact(void* buffer, std::size_t n);
  // Up to n bytes at offset; the position is not used nor moved.
  std::size_t readAt(std::int64_t offset, void* buffer, std::size_t n) const;
  const std::filesystem::path& path() const { return path_; }
  // The name the file was opened by.
  const std::string& name() const { return name_; }
  // Raises the I/O code as a failure of this file (a check of the caller's found it short).
  [[noreturn]] void fail(int code) const;

 private:
  ByteReader(std::string name, const std::filesystem::path& path);
  std::unique_ptr<NativeFile> file_;
  std::filesystem::path path_;
  std::string name_;
  std::int64_t pos_ = 0;
};

// One file of a set of outputs: the complete part file to put in place of target or, with no
// part, an earlier file that goes with the set (a side file that would describe the old output).
// name is how errors name it; synced tells that the part was flushed to disk already.
struct SetEntry {
  std::string name;
  std::filesystem::path target;
  std::filesystem::path part;
  bool synced = false;
};

// A new file that replaces its target when complete.
class FileWriter {
 public:
  explicit FileWriter(std::string_view name);
  explicit FileWriter(NativePath native);
  ~FileWriter();  // discards the new file unless commit() ran
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void write(const void* data, std::size_t n);
  void write(std::string_view text) { write(text.data(), text.size()); }
  // The text followed by CR LF.
  void writeLine(std::string_view text);
  // The pieces one after another. Large gathers go to the system in one call where it allows
  // (writev), so rows cut out of a bigger buffer reach the file without being copied first.
  void writeGathered(const ByteSpan* pieces, std::size_t count);
  // Flushes and closes the new file without putting it in place yet, so that several files can
  // be completed first and then replace their targets together (see commitTogether). Later
  // writes are errors; completing twice is harmless.
  void complete();
  // Flushes (unless complete() ran), then puts the file in place of the target ("File access
  // denied" when the target is read-only). Later writes are errors.
  void commit();
  const std::filesystem::path& target() const { return target_; }
  const std::string& name() const { return name_; }

 private:
  FileWriter(std::string name, const std::filesystem::path& target);
  void openNew();
  void flush();
  [[noreturn]] void fail(int code) const;
  friend void commitTogether(const std::vector<FileWriter*>& writers, const std::vector<SetEntry>& more);
  OutputInProgress busy_;             // first made, last gone
  std::unique_ptr<FolderLock> hold_;  // the target's folder, for as long as the part may be there
  std::unique_ptr<NativeFile> file_;
  std::string name_;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::vector<char> buffer_;
  bool completed_ = false;
  bool committed_ = false;
};

// Commits files that belong together as one, with any further entries (the files of a staging
// folder): all of them replace their targets, or none does. See commitSet in commit.h.
void commitTogether(const std::vector<FileWriter*>& writers, const std::vector<SetEntry>& more = {});
inline void commitTogether(std::initializer_list<FileWriter*> writers, const std::vector<SetEntry>& more = {}) {
  commitTogether(std::vector<FileWriter*>(writers), more);
}

// The outputs of several steps of one tool as one set: while a scope lives, commitTogether and
// StagingFolder::commit hand their files to it instead of putting them in place, and commit()
// puts all of them in place together (a MapInfo export and the GIS file written from it, say).
// Without a commit the scope removes what it was handed. Scopes do not nest: an inner scope
// joins the outer one.
class CommitScope {
 public:
  CommitScope();
  ~CommitScope();
  CommitScope(const CommitScope&) = delete;
  CommitScope& operator=(const CommitScope&) = delete;
  void commit();

 private:
  friend void commitTogether(const std::vector<FileWriter*>& writers, const std::vector<SetEntry>& more);
  friend class StagingFolder;
  static CommitScope* active();
  OutputInProgress busy_;
  bool outer_;
  bool committed_ = false;
  std::vector<SetEntry> entries_;
  std::vector<std::filesystem::path> folders_;      // staging folders handed over, removed at the end
  std::vector<std::unique_ptr<FolderLock>> holds_;  // the folders of the parts handed over
};

// A new folder beside a target, for writers that make their files themselves (a library writing
// a format of several files): the files are made in the folder, then replace their namesakes in
// the target's folder together. The folder and whatever is left in it go with the object, so a
// run that fails half-way leaves the target's folder as it was.
class StagingFolder {
 public:
  // The target is a name as FileWriter takes it; its folder must exist. Refuses with "File access
  // denied" when the target exists read-only, before anything is made.
  explicit StagingFolder(std::string_view target);
  ~StagingFolder();
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  // The native path of the target, its existing components spelled as on disk.
  const std::filesystem::path& target() const { return target_; }
  // Where the writer makes a file of that name.
  std::filesystem::path staged(const std::string& fileName) const { return folder_ / fileName; }
  // Puts every file made in the folder in place of its namesake in the target's folder (matched
  // without regard to letter case, as FileWriter does), once none of those is read-only; the
  // files of the target's folder named in stale that were not just put there go in the same
  // step. All or none. Returns the files put in place, in name order.
  std::vector<std::filesystem::path> commit(const std::vector<std::string>& stale = {});
  // The same set as entries, for a commit together with other files (commitTogether).
  std::vector<SetEntry> entries(const std::vector<std::string>& stale = {}) const;

 private:
  OutputInProgress busy_;
  std::unique_ptr<FolderLock> hold_;
  std::string name_;
  std::filesystem::path target_;
  std::filesystem::path folder_;
};

// The lines of a text file, opened read-only. A line ends at CR LF, LF or CR; the last line
// need not end at all. A UTF-8 byte-order mark (EF BB BF) at the very start is skipped.
class TextReader {
 public:
  explicit TextReader(std::string_view name);
  explicit TextReader(NativePath native);
  // The next line, keeping its first maxLen characters (the rest of the line is skipped).
  // False at the end of the file.
  bool readLine(std::string& line, std::size_t maxLen = 255);
  bool atEnd();
  // The number of the line readLine gave last (1 for the first line; 0 before it).
  std::int64_t lineNumber() const { return lineNumber_; }
  // Marks e as a fault of the line read last, unless it names a file already (a failing output).
  // Readers call it for the errors that the text of a line causes.
  void blameLine(RunError& e) const;

 private:
  void skipByteOrderMark();
  bool fill();
  int peekByte();
  ByteReader reader_;
  // Not zero-filled: only the bytes a read put there are looked at.
  std::unique_ptr<char[]> buffer_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  std::int64_t lineNumber_ = 0;
};

// A diagnostic text file kept open for a whole run: created (or emptied) by open(), which puts an
// empty file in its place as any output is put (a link there is replaced, never written through),
// one flushed line at a time, closed by close() or the destructor. Writing while it is not open fails with
// "I/O error 103", as for any file that is not open.
class LogFile {
 public:
  LogFile();
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  void open(std::string_view name);
  // Opens the file keeping what it holds; new lines go at its end. Created when missing.
  void openForAppend(std::string_view name);
  void writeLine(std::string_view text);
  // What the log holds now, read back (a tool that writes the log's next version as one file of
  // its set starts from it); "I/O error 103" when it is not open.
  std::string contents() const;
  // Goes on appending to the file now at the log's name (after a set replaced it).
  void reopen();
  void close();
  bool isOpen() const { return file_ != nullptr; }

 private:
  std::unique_ptr<NativeFile> file_;
  std::string name_;
  std::filesystem::path path_;
};

// Whole-file helpers for small files.
std::string readAll(std::string_view name);
void writeAll(std::string_view name, std::string_view bytes);

}  // namespace parvell::files
