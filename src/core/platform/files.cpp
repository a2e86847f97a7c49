#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>

#include "platform/commit.h"
#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/native_file.h"
#include "util/text.h"

namespace parvell::files {

namespace fs = std::filesystem;

namespace {

fs::path& explicitRoot() {
  static fs::path root;
  return root;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

// "*" and "?" as the users' file system matches them, without regard to letter case.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

#ifdef _WIN32
bool drivesRootChosen() {
  if (!explicitRoot().empty()) return true;
  const char* env = std::getenv("PARVELL_DRIVES");
  return env && *env;
}

// True when the native path lies in folder (both taken as absolute, letter case ignored), as the
// paths of files already in the drives folder do.
bool liesIn(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec).lexically_normal();
  const fs::path f = fs::absolute(folder, ec).lexically_normal();
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // a trailing separator
    if (pi == p.end() || !equalNoCase(pi->string(), fi->string())) return false;
  }
  return true;
}
#endif

// The tools' texts are single-byte: a name typed into a field reaches here as UTF-8 or, from a
// single-byte field, as Latin-1 ("relev\xE9"). Both stand for the same name, which the file
// system holds in UTF-8 (Linux) or in wide characters (Windows); a text that is not valid UTF-8
// is therefore read as Latin-1.
std::u8string utf8Of(std::string_view text) {
  std::u8string utf8;
  utf8.reserve(text.size());
  const bool already = isUtf8(text);
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (already || b < 0x80) {
      utf8 += static_cast<char8_t>(b);
    } else {
      utf8 += static_cast<char8_t>(0xC0 | (b >> 6));
      utf8 += static_cast<char8_t>(0x80 | (b & 0x3F));
    }
  }
  return utf8;
}

// The path of a name used as it is (no drive mapping). On Linux its bytes are the name, whatever
// they hold; on Windows the UTF-8 text is turned into the wide name.
fs::path nativePathOf(std::string_view name) {
#ifdef _WIN32
  return fs::path(utf8Of(name));
#else
  return fs::path(std::string(name));
#endif
}

bool hasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

// The path a name stands for, before letter case is matched against the disk.
fs::path mapName(std::string_view name) {
  if (!hasDrive(name)) return nativePathOf(name);
#ifdef _WIN32
  // On Windows the drives are the real ones. Only a drives folder chosen on purpose (--drives,
  // PARVELL_DRIVES, a test's temporary folder) moves them, so that tests and side-by-side runs
  // never touch the user's own c:\temp.
  if (!drivesRootChosen()) return nativePathOf(name);
  // A native path into the drives folder itself (one built from it, or a file dialog's answer)
  // is already mapped.
  if (liesIn(nativePathOf(name), drivesRoot())) return nativePathOf(name);
#endif
  fs::path out = drivesRoot() / std::string(1, lowerAscii(name[0]));
  // A typed name: under the drives folder its non-ASCII letters are spelled in UTF-8.
  std::u8string rest = utf8Of(name.substr(2));
  std::replace(rest.begin(), rest.end(), u8'\\', u8'/');
  // ".." takes back the component before it and stops at the drive's root, as on Windows: a typed
  // name never leads out of its drive, nor out of the drives folder.
  const std::u8string_view all(rest);
  std::vector<std::u8string_view> parts;
  std::size_t start = 0;
  while (start <= all.size()) {
    const std::size_t slash = all.find(u8'/', start);
    const std::u8string_view part = all.substr(
        start, slash == std::u8string_view::npos ? std::u8string_view::npos : slash - start);
    if (part == u8"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u8".") {
      parts.push_back(part);
    }
    if (slash == std::u8string_view::npos) break;
    start = slash + 1;
  }
  // Joined first and appended once: every append of a path parses it again.
  std::u8string joined;
  joined.reserve(rest.size());
  for (const std::u8string_view part : parts) {
    if (!joined.empty()) joined += static_cast<char8_t>(fs::path::preferred_separator);
    joined += part;
  }
  if (!joined.empty()) out /= fs::path(joined);
  return out;
}

// The entry of dir whose name equals part without regard to letter case, if any.
bool findNoCase(const fs::path& dir, const std::string& part, fs::path& found) {
  std::error_code ec;
  std::string name;
  forEachEntry(
      dir,
      [&](std::string_view entry, bool) {
        if (!equalNoCase(entry, part)) return true;
        name.assign(entry);
        return false;
      },
      ec);
  if (name.empty()) return false;
  found = dir / fs::path(name);
  return true;
}

// A native path as text for messages: UTF-8 on every system.
std::string displayPath(const fs::path& path) {
  const std::u8string u = path.u8string();
  return std::string(u.begin(), u.end());
}

void placeIn(RunError& e, const std::string& name, const fs::path& path, std::int64_t line = 0) {
  e.setPlace({name, displayPath(path), line});
}

// Runs an operation on one file; a failure it raises names that file.
template <typename F>
decltype(auto) onFile(const std::string& name, const fs::path& path, F&& operation) {
  try {
    return operation();
  } catch (RunError& e) {
    placeIn(e, name, path);
    throw;
  }
}

[[noreturn]] void failOnPath(int code, const std::string& name, const fs::path& path) {
  RunError e(Fault::Io, code, ioErrorMessage(code));
  placeIn(e, name, path);
  throw e;
}

std::atomic<int> interruptedBy{0};

// The write buffers of finished FileWriters, kept for the next ones: a tool writes several files
// at once, and a buffer of a megabyte from the system costs a mapping and its page faults each
// time.
constexpr std::size_t kWriteBuffer = std::size_t{1} << 20;
thread_local std::vector<std::vector<char>> spareWriteBuffers;

std::vector<char> takeWriteBuffer() {
  std::vector<char> buffer;
  if (!spareWriteBuffers.empty()) {
    buffer = std::move(spareWriteBuffers.back());
    spareWriteBuffers.pop_back();
  }
  buffer.clear();
  buffer.reserve(kWriteBuffer);
  return buffer;
}

void giveWriteBuffer(std::vector<char> buffer) {
  if (buffer.capacity() == kWriteBuffer && spareWriteBuffers.size() < 8) {
    buffer.clear();
    spareWriteBuffers.push_back(std::move(buffer));
  }
}

[[noreturn]] void throwInterrupted() { throw RunError(Fault::Interrupted, 0, faultMessage(Fault::Interrupted)); }

}  // namespace

void requestInterrupt(int signal) { interruptedBy.store(signal == 0 ? -1 : signal); }
int interruptSignal() { return interruptedBy.load(); }
void clearInterrupt() { interruptedBy.store(0); }

namespace {
std::atomic<int> outputsMaking{0};
}

int outputsInProgress() { return outputsMaking.load(); }

OutputInProgress::OutputInProgress() { outputsMaking.fetch_add(1); }

OutputInProgress::~OutputInProgress() { outputsMaking.fetch_sub(1); }

void checkTarget(const fs::path& target, const std::string& name) {
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  if (!isFolder(dir)) failOnPath(io::InvalidFilename, name, target);
  if (isFolder(target) || isReadOnly(target)) failOnPath(io::AccessDenied, name, target);
}

void checkTarget(std::string_view name) { checkTarget(resolve(name), std::string(name)); }

void setDrivesRoot(const fs::path& root) { explicitRoot() = root; }

fs::path defaultDrivesRoot() {
  if (const char* env = std::getenv("PARVELL_DRIVES"); env && *env) return fs::path(env);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "parvell" / "drives";
  const char* home = std::getenv("HOME");
#ifdef _WIN32
  if (!home || !*home) home = std::getenv("USERPROFILE");
#endif
  return fs::path(home && *home ? home : ".") / ".local" / "share" / "parvell" / "drives";
}

fs::path drivesRoot() {
  if (!explicitRoot().empty()) return explicitRoot();
  return defaultDrivesRoot();
}

fs::path resolve(std::string_view name) {
  const fs::path mapped = mapName(name);
#ifdef _WIN32
  // The file system already ignores letter case; only the spelling of what exists is taken. The
  // memory file system of the tests matches letter case as the walk below does.
  if (!memoryFileSystemInUse()) return spelledAsOnDisk(mapped);
#endif
  if (pathExists(mapped)) return mapped;
  // Most often a new file in a folder that exists as spelled: only its own name is looked up.
  const fs::path parent = mapped.parent_path();
  const fs::path last = mapped.filename();
  if (!parent.empty() && parent != mapped && !last.empty() && last != "." && last != ".." && isFolder(parent)) {
    fs::path found;
    return findNoCase(parent, last.string(), found) ? found : mapped;
  }
  // Walk the components, taking the spelling on disk wherever the given one does not exist.
  fs::path out = mapped.root_path();
  bool onDisk = true;
  for (const fs::path& comp : mapped.relative_path()) {
    const std::string part = comp.string();
    fs::path next = out / comp;
    if (onDisk && !pathExists(next) && part != "." && part != "..") {
      fs::path found;
      if (findNoCase(out.empty() ? fs::path(".") : out, part, found)) {
        next = out.empty() ? found.filename() : found;
      } else {
        onDisk = false;
      }
    }
    out = std::move(next);
  }
  return out;
}

void failOn(int code, std::string_view name) { failOnPath(code, std::string(name), resolve(name)); }

void failOnAs(const RunError& e, std::string_view name) {
  RunError out(e.fault(), e.ioCode(), e.what());
  placeIn(out, std::string(name), resolve(name));
  throw out;
}

void refuseReadOnly(std::string_view name) {
  const fs::path path = resolve(name);
  if (isReadOnly(path)) failOnPath(io::AccessDenied, std::string(name), path);
}

bool fileIsPresent(std::string_view name) {
  if (name.empty()) return false;
  const std::string text(name);
  const std::size_t cut = text.find_last_of(hasDrive(text) ? "\\/" : "/\\");
  const std::string last = cut == std::string::npos ? text : text.substr(cut + 1);
  std::error_code ec;
  if (last.find_first_of("*?") == std::string::npos) {
    const fs::path path = absolutePath(resolve(text), ec);
    return !ec && pathExists(path);
  }
  const std::string folder = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
  fs::path dir = folder.empty() ? currentFolder(ec) : resolve(folder);
  if (ec) return false;
  for (const FolderEntry& entry : listFolder(dir, ec)) {
    if (wildcardMatch(last, entry.path.filename().string())) return true;
  }
  return false;
}

// ---- ByteReader ----

ByteReader::ByteReader(std::string_view name) : ByteReader(std::string(name), resolve(name)) {}

ByteReader::ByteReader(NativePath native) : ByteReader(displayPath(native.path), native.path) {}

ByteReader::ByteReader(std::string name, const fs::path& path) : path_(path), name_(std::move(name)) {
  onFile(name_, path_, [&] { file_ = std::make_unique<NativeFile>(path_, NativeFile::Mode::Read); });
}

ByteReader::~ByteReader() = default;
ByteReader::ByteReader(ByteReader&&) noexcept = default;
ByteReader& ByteReader::operator=(ByteReader&&) noexcept = default;

std::int64_t ByteReader::size() const {
  return onFile(name_, path_, [&] { return file_->size(); });
}

std::size_t ByteReader::readSome(void* buffer, std::size_t n) {
  const std::size_t got = readAt(pos_, buffer, n);
  pos_ += static_cast<std::int64_t>(got);
  return got;
}

void ByteReader::readExact(void* buffer, std::size_t n) {
  if (readSome(buffer, n) != n) fail(io::ReadBeyondEnd);
}

std::size_t ByteReader::readAt(std::int64_t offset, void* buffer, std::size_t n) const {
  return onFile(name_, path_, [&] { return file_->readAt(offset, buffer, n); });
}

void ByteReader::fail(int code) const { failOnPath(code, name_, path_); }

// ---- FileWriter ----

FileWriter::FileWriter(std::string_view name) : FileWriter(std::string(name), resolve(name)) {}

FileWriter::FileWriter(NativePath native) : FileWriter(displayPath(native.path), native.path) {}

FileWriter::FileWriter(std::string name, const fs::path& target) : name_(std::move(name)), target_(target) {
  // A folder in the target's place, or a read-only target, would only fail the commit after the
  // whole file was written.
  checkTarget(target_, name_);
  hold_ = std::make_unique<FolderLock>(target_.parent_path(), folderNameOf(name_));
  onFile(name_, target_, [&] { openNew(); });
  buffer_ = takeWriteBuffer();
}

void FileWriter::openNew() {
  for (int attempt = 0;; ++attempt) {
    temp_ = partPathFor(target_);
    try {
      file_ = std::make_unique<NativeFile>(temp_, NativeFile::Mode::CreateNew);
      break;
    } catch (const RunError& e) {
      if (e.ioCode() != io::AccessDenied || attempt > 8) throw;
      // A name clash (or a folder we may not write): try another name, then give up.
      if (!pathExists(temp_)) throw;
    }
  }
}

void FileWriter::fail(int code) const { failOnPath(code, name_, target_); }

FileWriter::~FileWriter() {
  giveWriteBuffer(std::move(buffer_));
  if (!committed_) {
    file_.reset();
    if (!temp_.empty()) removeAllQuietly(temp_);
  }
}

void FileWriter::flush() {
  if (!buffer_.empty()) {
    onFile(name_, target_, [&] { file_->writeAll(buffer_.data(), buffer_.size()); });
    buffer_.clear();
  }
}

void FileWriter::write(const void* data, std::size_t n) {
  if (committed_ || completed_ || !file_) fail(io::NotOpen);
  if (interruptedBy.load(std::memory_order_relaxed) != 0) throwInterrupted();
  if (buffer_.size() + n > buffer_.capacity()) {
    flush();
    if (n >= buffer_.capacity()) {
      onFile(name_, target_, [&] { file_->writeAll(data, n); });
      return;
    }
  }
  const char* in = static_cast<const char*>(data);
  buffer_.insert(buffer_.end(), in, in + n);
}

void FileWriter::writeGathered(const ByteSpan* pieces, std::size_t count) {
  if (committed_ || completed_ || !file_) fail(io::NotOpen);
  if (interruptedBy.load(std::memory_order_relaxed) != 0) throwInterrupted();
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) total += pieces[i].size;
  // Small gathers are cheaper copied than handed to the system on their own.
  if (total <= (buffer_.capacity() >> 4)) {
    for (std::size_t i = 0; i < count; ++i) write(pieces[i].data, pieces[i].size);
    return;
  }
  flush();
  onFile(name_, target_, [&] { file_->writeAllGathered(pieces, count); });
}

void FileWriter::writeLine(std::string_view text) {
  write(text);
  write("\r\n", 2);
}

void FileWriter::complete() {
  if (committed_ || !file_) fail(io::NotOpen);
  if (completed_) return;
  flush();
  onFile(name_, target_, [&] {
    // A replaced output keeps the earlier file's permission bits; the data reaches the disk
    // before any rename can make it the output.
    file_->copyModeOf(target_);
    file_->sync();
    file_->close();
  });
  completed_ = true;
}

void FileWriter::commit() { commitTogether({this}); }

void commitTogether(const std::vector<FileWriter*>& writers, const std::vector<SetEntry>& more) {
  std::vector<SetEntry> entries;
  for (FileWriter* w : writers) {
    if (w->committed_) w->fail(io::NotOpen);
    w->complete();
    entries.push_back({w->name_, w->target_, w->temp_, true});
  }
  entries.insert(entries.end(), more.begin(), more.end());
  // Files made inside a staging folder are not outputs yet: they go in place there at once, and
  // the folder's files join the scope when the folder commits.
  const bool staged = std::all_of(entries.begin(), entries.end(), [](const SetEntry& e) {
    return isCommitLeftover(e.target.parent_path().filename().string());
  });
  if (CommitScope* scope = staged ? nullptr : CommitScope::active()) {
    // The scope owns the parts from now on.
    scope->entries_.insert(scope->entries_.end(), entries.begin(), entries.end());
    for (FileWriter* w : writers) {
      scope->holds_.push_back(std::move(w->hold_));
      w->committed_ = true;
    }
    return;
  }
  commitSet(entries);  // on failure the writers' destructors remove their parts
  for (FileWriter* w : writers) w->committed_ = true;
}

// ---- CommitScope ----

namespace {
thread_local CommitScope* activeScope = nullptr;
}

CommitScope* CommitScope::active() { return activeScope; }

CommitScope::CommitScope() : outer_(activeScope == nullptr) {
  if (outer_) activeScope = this;
}

CommitScope::~CommitScope() {
  if (!outer_) return;
  activeScope = nullptr;
  if (committed_) return;
  for (const SetEntry& e : entries_) {
    if (!e.part.empty()) removeAllQuietly(e.part);
  }
  for (const fs::path& f : folders_) removeAllQuietly(f);
}

void CommitScope::commit() {
  if (!outer_) return;
  activeScope = nullptr;  // what follows commits at once
  commitSet(entries_);
  committed_ = true;
  for (const fs::path& f : folders_) removeAllQuietly(f);
}

// ---- StagingFolder ----

StagingFolder::StagingFolder(std::string_view target) : name_(target), target_(resolve(target)) {
  refuseReadOnly(target);
  fs::path dir = target_.parent_path();
  if (dir.empty()) dir = ".";
  if (!isFolder(dir)) failOnPath(io::InvalidFilename, name_, target_);
  if (isFolder(target_)) failOnPath(io::AccessDenied, name_, target_);
  hold_ = std::make_unique<FolderLock>(dir, folderNameOf(name_));
  for (int attempt = 0;; ++attempt) {
    folder_ = partPathFor(target_);
    std::error_code ec;
    if (makeFolder(folder_, ec)) break;
    // A name clash: try another; a folder we may not write: say so.
    if (ec || attempt > 8) {
      folder_.clear();
      failOnPath(ec ? ioCodeFromErrno(ec.value(), false) : io::AccessDenied, name_, target_);
    }
  }
}

StagingFolder::~StagingFolder() {
  if (folder_.empty()) return;
  removeAllQuietly(folder_);
}

std::vector<SetEntry> StagingFolder::entries(const std::vector<std::string>& stale) const {
  fs::path dir = target_.parent_path();
  if (dir.empty()) dir = ".";
  std::vector<fs::path> made;
  std::error_code ec;
  for (const FolderEntry& entry : listFolder(folder_, ec)) {
    if (entry.isFile) made.push_back(entry.path);
  }
  if (ec) failOnPath(ioCodeFromErrno(ec.value(), false), name_, target_);
  std::sort(made.begin(), made.end());
  // Errors name each file as the target was named: "c:\temp\Route_stations.dbf" beside
  // "c:\temp\Route.shp".
  const std::size_t cut = name_.find_last_of(hasDrive(name_) ? "\\/" : "/\\");
  const std::string folderName = cut == std::string::npos ? std::string() : name_.substr(0, cut + 1);
  std::vector<SetEntry> out;
  for (const fs::path& m : made) {
    const fs::path t = resolve(displayPath(dir / m.filename()));
    out.push_back({folderName + displayPath(t.filename()), t, m, false});
  }
  for (const std::string& name : stale) {
    const fs::path old = resolve(displayPath(dir / name));
    const bool justMade = std::any_of(out.begin(), out.end(), [&](const SetEntry& e) {
      return equalNoCase(e.target.filename().string(), old.filename().string());
    });
    // What a reader would take for part of the new output (a spatial index or overviews of the
    // old one) must not outlive it: it goes in the same step.
    if (!justMade && pathExists(old)) out.push_back({folderName + displayPath(old.filename()), old, {}, false});
  }
  return out;
}

std::vector<fs::path> StagingFolder::commit(const std::vector<std::string>& stale) {
  const std::vector<SetEntry> set = entries(stale);
  if (CommitScope* scope = CommitScope::active()) {
    scope->entries_.insert(scope->entries_.end(), set.begin(), set.end());
    scope->folders_.push_back(folder_);
    scope->holds_.push_back(std::move(hold_));
    folder_.clear();
  } else {
    commitSet(set);
  }
  std::vector<fs::path> targets;
  for (const SetEntry& e : set) {
    if (!e.part.empty()) targets.push_back(e.target);
  }
  return targets;
}

// ---- TextReader ----

namespace {
constexpr std::size_t kTextReadBuffer = std::size_t{1} << 16;
}

TextReader::TextReader(std::string_view name) : reader_(name), buffer_(new char[kTextReadBuffer]) {
  skipByteOrderMark();
}

TextReader::TextReader(NativePath native) : reader_(std::move(native)), buffer_(new char[kTextReadBuffer]) {
  skipByteOrderMark();
}

void TextReader::skipByteOrderMark() {
  // Editors that save "UTF-8" (Notepad among them) put a byte-order mark first. It is no text:
  // read as such it would spoil the first value of the file.
  unsigned char head[3] = {};
  if (reader_.readAt(0, head, 3) == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) reader_.seek(3);
}

bool TextReader::fill() {
  at_ = 0;
  end_ = reader_.readSome(buffer_.get(), kTextReadBuffer);
  return end_ > 0;
}

int TextReader::peekByte() {
  if (at_ >= end_ && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[at_]);
}

bool TextReader::atEnd() { return peekByte() < 0; }

void TextReader::blameLine(RunError& e) const { placeIn(e, reader_.name(), reader_.path(), lineNumber_); }

bool TextReader::readLine(std::string& line, std::size_t maxLen) {
  line.clear();
  if (peekByte() < 0) return false;
  ++lineNumber_;
  for (;;) {
    if (at_ >= end_ && !fill()) return true;
    // Scan the buffered bytes for the line end in one pass.
    const char* begin = buffer_.get() + at_;
    const char* stop = buffer_.get() + end_;
    const char* eol = begin;
    while (eol < stop && *eol != '\n' && *eol != '\r') ++eol;
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(eol - begin),
                                                   maxLen > line.size() ? maxLen - line.size() : 0);
    line.append(begin, take);
    at_ = static_cast<std::size_t>(eol - buffer_.get());
    if (eol == stop) continue;
    const char c = *eol;
    ++at_;
    if (c == '\r' && peekByte() == '\n') ++at_;
    return true;
  }
}

// ---- LogFile ----

LogFile::LogFile() = default;

LogFile::~LogFile() {
  try {
    close();
  } catch (...) {
  }
}

void LogFile::open(std::string_view name) {
  file_.reset();
  name_ = name;
  path_ = resolve(name);
  if (isReadOnly(path_)) failOnPath(io::AccessDenied, name_, path_);
  // Emptied by putting an empty file in its place, as any output is: a link there is replaced,
  // never written through.
  {
    FileWriter empty(name_);
    empty.commit();
  }
  onFile(name_, path_, [&] { file_ = std::make_unique<NativeFile>(path_, NativeFile::Mode::Append); });
}

void LogFile::openForAppend(std::string_view name) {
  file_.reset();
  name_ = name;
  path_ = resolve(name);
  if (isReadOnly(path_)) failOnPath(io::AccessDenied, name_, path_);
  // What is not a regular file of its own (a link, a device) is replaced by an empty log.
  if (pathExists(path_, false) && !identityOf(path_).known()) {
    FileWriter empty(name_);
    empty.commit();
  }
  onFile(name_, path_, [&] { file_ = std::make_unique<NativeFile>(path_, NativeFile::Mode::Append); });
}

std::string LogFile::contents() const {
  if (!file_) throwIo(io::NotOpen);
  return onFile(name_, path_, [&] {
    NativeFile in(path_, NativeFile::Mode::Read);
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(in.size(), 0)), '\0');
    bytes.resize(in.readAt(0, bytes.data(), bytes.size()));
    return bytes;
  });
}

void LogFile::reopen() {
  if (!file_) throwIo(io::NotOpen);
  file_.reset();
  onFile(name_, path_, [&] { file_ = std::make_unique<NativeFile>(path_, NativeFile::Mode::Append); });
}

void LogFile::writeLine(std::string_view text) {
  if (!file_) throwIo(io::NotOpen);
  std::string line(text);
  line += "\r\n";
  onFile(name_, path_, [&] { file_->writeAll(line.data(), line.size()); });
}

void LogFile::close() {
  if (file_) {
    onFile(name_, path_, [&] { file_->close(); });
    file_.reset();
  }
}

// ---- whole files ----

std::string readAll(std::string_view name) {
  ByteReader in(name);
  std::string bytes(static_cast<std::size_t>(in.size()), '\0');
  bytes.resize(in.readSome(bytes.data(), bytes.size()));
  return bytes;
}

void writeAll(std::string_view name, std::string_view bytes) {
  FileWriter out(name);
  out.write(bytes);
  out.commit();
}

}  // namespace parvell::files
