#include "platform/commit.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/native_file.h"

namespace parvell::files {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJournalHead = "parvell-journal 2";

std::string shown(const fs::path& path) {
  const std::u8string u = path.u8string();
  return std::string(u.begin(), u.end());
}

// A name in a journal: UTF-8 on every system, so that a name Windows spells in UTF-16 comes back
// the same.
std::string nameOf(const fs::path& path) {
  const std::u8string u = path.u8string();
  return std::string(u.begin(), u.end());
}

fs::path pathOf(const std::string& name) { return fs::path(std::u8string(name.begin(), name.end())); }

// Runs an operation on one file of the set; a failure it raises names that file.
template <typename F>
void onEntry(const SetEntry& e, F&& operation) {
  try {
    operation();
  } catch (RunError& err) {
    err.setPlace({e.name.empty() ? shown(e.target) : e.name, shown(e.target), 0});
    throw;
  }
}

[[noreturn]] void failEntry(int code, const SetEntry& e) {
  onEntry(e, [&] { throwIo(code); });
  throwIo(code);  // not reached
}

// "<pid>-<8 hex>": unique among the processes that run at once, and telling which made a file.
std::string newTag() {
  static std::atomic<std::uint32_t> counter{0};
  static const std::uint32_t seed = std::random_device{}();
  char tag[40];
  std::snprintf(tag, sizeof tag, "%ld-%08x", currentProcessId(),
                static_cast<unsigned>(seed + counter.fetch_add(0x9e3779b9u)));
  return tag;
}

fs::path hiddenBeside(const fs::path& target, const std::string& suffix) {
  // Made in UTF-8, as journals name it: a name Windows holds in UTF-16 keeps every letter.
  std::string name = ".";
  name += nameOf(target.filename());
  name += '.';
  name += newTag();
  name += suffix;
  return target.parent_path() / pathOf(name);
}

// The process id in a hidden file's name ".<anything>.<pid>-<tag><suffix>", or 0.
long pidOf(std::string_view name, std::string_view suffix) {
  if (name.size() <= suffix.size() + 1 || name[0] != '.' || !name.ends_with(suffix)) return 0;
  const std::string_view stem = name.substr(0, name.size() - suffix.size());
  const std::size_t dot = stem.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return 0;
  const std::string_view tag = stem.substr(dot + 1);
  const std::size_t dash = tag.find('-');
  if (dash == std::string_view::npos || dash == 0 || tag.size() - dash - 1 != 8) return 0;
  long pid = 0;
  for (std::size_t i = 0; i < dash; ++i) {
    if (tag[i] < '0' || tag[i] > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (tag[i] - '0');
  }
  for (std::size_t i = dash + 1; i < tag.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(tag[i]))) return 0;
  }
  return pid;
}

// Journal lines hold names, which may hold any byte but NUL: tabs, line ends and '%' are escaped.
std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || c == '%') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

bool unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      return false;
    }
    out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
    i += 2;
  }
  return true;
}

// One file of a set, named within the journal's own folder: the target, its backup and its part
// (beside it, or in a staging folder beside it), and the identity of the file the set puts there.
struct JournalEntry {
  std::string target, backup, part;
  FileIdentity placed;
};

// A journal lists the files of its own folder. A set over several folders has one in each, of one
// name: the first folder's is the set's own (its removal commits the set) and names the others
// (S); the others name it (P).
struct Journal {
  std::string primary;
  std::vector<std::string> secondaries;
  std::vector<JournalEntry> entries;
};

std::string journalText(const Journal& j) {
  std::string text(kJournalHead);
  text += '\n';
  if (!j.primary.empty()) text += "P\t" + escape(j.primary) + "\n";
  for (const std::string& s : j.secondaries) text += "S\t" + escape(s) + "\n";
  for (const JournalEntry& e : j.entries) {
    text += "E\t" + escape(e.target) + "\t" + escape(e.backup) + "\t" + escape(e.part);
    text += "\t" + std::to_string(e.placed.device) + "\t" + std::to_string(e.placed.inode) + "\t" +
            std::to_string(e.placed.size) + "\t" + std::to_string(e.placed.modified) + "\n";
  }
  return text;
}

enum class Parsed { Whole, CutShort, Foreign };

bool number(std::string_view text, std::int64_t& out, bool allowNegative) {
  if (text.empty() || text.size() > 20) return false;
  std::size_t i = 0;
  bool negative = false;
  if (allowNegative && text[0] == '-') {
    negative = true;
    i = 1;
  }
  if (i == text.size()) return false;
  std::uint64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    const std::uint64_t next = v * 10 + static_cast<unsigned>(text[i] - '0');
    if (next < v) return false;
    v = next;
  }
  out = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
  return true;
}

Parsed parseJournal(const std::string& text, Journal& j) {
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    // Cut short: never flushed whole, so no rename of its set had begun.
    if (end == std::string::npos) return Parsed::CutShort;
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    if (first) {
      if (line != kJournalHead) return Parsed::Foreign;
      first = false;
      continue;
    }
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    std::string value;
    if ((fields[0] == "P" || fields[0] == "S") && fields.size() == 2 && unescape(fields[1], value)) {
      if (fields[0] == "P") {
        j.primary = value;
      } else {
        j.secondaries.push_back(value);
      }
    } else if (fields[0] == "E" && fields.size() == 8) {
      JournalEntry e;
      std::int64_t device = 0, inode = 0;
      if (!unescape(fields[1], e.target) || !unescape(fields[2], e.backup) || !unescape(fields[3], e.part) ||
          !number(fields[4], device, false) || !number(fields[5], inode, false) ||
          !number(fields[6], e.placed.size, true) || !number(fields[7], e.placed.modified, true)) {
        return Parsed::Foreign;
      }
      e.placed.device = static_cast<std::uint64_t>(device);
      e.placed.inode = static_cast<std::uint64_t>(inode);
      j.entries.push_back(std::move(e));
    } else {
      return Parsed::Foreign;
    }
  }
  return first ? Parsed::CutShort : Parsed::Whole;
}

// A name of a file right in the journal's folder.
bool plainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

// The hidden name of target with suffix made by this layer: ".<target>.<pid>-<tag><suffix>".
bool hiddenNameOf(std::string_view name, std::string_view target, std::string_view suffix) {
  if (!plainName(name) || pidOf(name, suffix) <= 0) return false;
  const std::string_view stem = name.substr(0, name.size() - suffix.size());
  return stem.rfind('.') == target.size() + 1 && name.substr(1, target.size()) == target;
}

// Trusted as git trusts a repository's files: the names a journal gives are the hidden part and
// backup names of its own folder, and the journals it points to have its own name.
bool confined(const Journal& j, const std::string& ownName, std::string* why) {
  auto refuse = [&](const char* text) {
    *why = text;
    return false;
  };
  auto pointsToSibling = [&](const std::string& p) { return !p.empty() && nameOf(pathOf(p).filename()) == ownName; };
  if (!j.primary.empty() && (!pointsToSibling(j.primary) || !j.secondaries.empty())) {
    return refuse("it points to a file that is no journal of its set");
  }
  for (const std::string& s : j.secondaries) {
    if (!pointsToSibling(s)) return refuse("it points to a file that is no journal of its set");
  }
  for (const JournalEntry& e : j.entries) {
    if (!plainName(e.target) || e.target.starts_with(".parvell.")) return refuse("it names a file outside its folder");
    if (!e.backup.empty() && !hiddenNameOf(e.backup, e.target, ".old")) {
      return refuse("it names a file that is no backup of its folder");
    }
    if (e.part.empty()) continue;
    const std::size_t slash = e.part.find('/');
    const bool beside = slash == std::string::npos && hiddenNameOf(e.part, e.target, ".part");
    const bool staged = slash != std::string::npos && plainName(e.part.substr(slash + 1)) &&
                        plainName(e.part.substr(0, slash)) && pidOf(e.part.substr(0, slash), ".part") > 0;
    if (!beside && !staged) return refuse("it names a file that is no part of its folder");
  }
  return true;
}

bool present(const fs::path& p) { return pathExists(p, false); }

std::string readSmallFile(NativeFile& file) {
  const std::int64_t size = file.size();
  if (size > (16 << 20)) return "-";  // no journal of this layer is that big
  std::string text(static_cast<std::size_t>(size), '\0');
  text.resize(file.readAt(0, text.data(), text.size()));
  return text;
}

void refused(const fs::path& journal, const std::string& why) {
  tellUser("refused the journal " + shown(journal) + " (" + why + "); it is left in place");
}

// Puts back what one folder's part of a set changed, last change first: a backup goes back only
// while the target is still the file the set put there (or none is), a file the set made goes
// only while it is still that file; a target a later run replaced stays, and the stale backup goes.
void undoEntries(const fs::path& dir, const std::vector<JournalEntry>& entries) {
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const JournalEntry& e = *it;
    const fs::path target = dir / pathOf(e.target);
    const FileIdentity now = identityOf(target);
    // The same file, or a copy of it that kept its size and time to the nanosecond (the folder
    // restored from a backup): never a later run's file, made at another moment.
    const bool ours = e.placed.known() && now.known() &&
                      (now == e.placed ||
                       (now.size == e.placed.size && now.modified != 0 && now.modified == e.placed.modified));
    if (!e.backup.empty()) {
      const fs::path backup = dir / pathOf(e.backup);
      if (present(backup)) {
        if (ours || !present(target)) {
          replaceFile(backup, target);
        } else {
          removePath(backup);
        }
      }
    } else if (!e.part.empty() && ours) {
      removePath(target);
    }
    if (!e.part.empty()) {
      const fs::path part = dir / pathOf(e.part);
      if (present(part)) removePath(part);
    }
  }
}

// A journal opened and locked, its owner known to be gone, checked and read.
struct OpenJournal {
  std::unique_ptr<NativeFile> file;
  Journal journal;
};

enum class Taken { Ours, Busy, Refused, Dropped };

Taken takeJournal(const fs::path& path, OpenJournal& out) {
  if (!present(path)) return Taken::Dropped;
  std::string why;
  if (!ownedRegularFile(path, &why)) {
    refused(path, why);
    return Taken::Refused;
  }
  auto file = std::make_unique<NativeFile>(path, NativeFile::Mode::Read);
  // Locked: its run still goes on (whatever its process id now names). Gone from its name: the
  // run that held it just committed.
  if (!file->tryLock()) return Taken::Busy;
  if (!file->isAt(path)) return Taken::Busy;
  const std::string text = readSmallFile(*file);
  switch (parseJournal(text, out.journal)) {
    case Parsed::CutShort:
      file.reset();
      removePath(path);
      return Taken::Dropped;
    case Parsed::Foreign: refused(path, "it is no journal of this version"); return Taken::Refused;
    case Parsed::Whole: break;
  }
  if (!confined(out.journal, nameOf(path.filename()), &why)) {
    refused(path, why);
    return Taken::Refused;
  }
  out.file = std::move(file);
  return Taken::Ours;
}

bool recoverJournal(const fs::path& path);

// Rolls the set of a primary journal back: each further folder's files, then its own; the
// journals go last, so a crash meanwhile leaves them for another try.
void rollBack(const fs::path& path, OpenJournal& j) {
  const fs::path dir = path.parent_path();
  for (const std::string& s : j.journal.secondaries) {
    const fs::path other = (dir / pathOf(s)).lexically_normal();
    FolderLock hold(other.parent_path(), {}, false);
    OpenJournal sj;
    switch (takeJournal(other, sj)) {
      case Taken::Dropped: continue;
      case Taken::Busy:
      case Taken::Refused: throwIo(io::AccessDenied);  // the set waits for a later run
      case Taken::Ours: break;
    }
    undoEntries(other.parent_path(), sj.journal.entries);
    syncFolder(other.parent_path());
    sj.file.reset();
    removePath(other);
  }
  undoEntries(dir, j.journal.entries);
  syncFolder(dir);
  j.file.reset();
  removePath(path);
}

// False when the journal stays (its run goes on, or it is refused).
bool recoverJournal(const fs::path& path) {
  OpenJournal j;
  switch (takeJournal(path, j)) {
    case Taken::Dropped: return true;
    case Taken::Busy:
    case Taken::Refused: return false;
    case Taken::Ours: break;
  }
  if (j.journal.primary.empty()) {
    rollBack(path, j);
    return true;
  }
  // A further folder's journal: the set is undone from its own journal while that is there, and
  // was committed when it is gone.
  const fs::path primary = (path.parent_path() / pathOf(j.journal.primary)).lexically_normal();
  j.file.reset();
  if (present(primary)) {
    FolderLock hold(primary.parent_path(), {}, false);
    recoverJournal(primary);
  }
  if (present(primary)) return false;
  if (present(path)) removePath(path);
  return true;
}

// What a commit holds while it runs: the journals it wrote, each locked.
struct Written {
  fs::path path;
  std::unique_ptr<NativeFile> file;
};

void writeJournal(Written& w, const Journal& j) {
  w.file = std::make_unique<NativeFile>(w.path, NativeFile::Mode::CreateNew);
  // Made new by this run, under the folder's lock: no one else has it.
  if (!w.file->tryLock()) throwIo(io::AccessDenied);
  const std::string text = journalText(j);
  w.file->writeAll(text.data(), text.size());
  w.file->sync();
}

std::string relativeTo(const fs::path& from, const fs::path& to) {
  const fs::path rel = to.lexically_relative(from);
  const std::u8string u = (rel.empty() ? to : rel).generic_u8string();
  return std::string(u.begin(), u.end());
}

fs::path folderOf(const fs::path& target) {
  const fs::path f = target.parent_path();
  return f.empty() ? fs::path(".") : f;
}

}  // namespace

fs::path partPathFor(const fs::path& target) { return hiddenBeside(target, ".part"); }

fs::path backupPathFor(const fs::path& target) { return hiddenBeside(target, ".old"); }

bool isCommitLeftover(const std::string& fileName) {
  return pidOf(fileName, ".part") > 0 || pidOf(fileName, ".old") > 0 || pidOf(fileName, ".journal") > 0;
}

void recoverHeldFolder(const fs::path& dir, bool sole) {
  std::vector<fs::path> journals, leftovers;
  std::error_code ec;
  const long self = currentProcessId();
  for (const FolderEntry& entry : listFolder(dir, ec)) {
    const std::string name = entry.path.filename().string();
    if (name.empty() || name[0] != '.') continue;
    if (pidOf(name, ".journal") > 0) journals.push_back(entry.path);
    const long pid = std::max(pidOf(name, ".part"), pidOf(name, ".old"));
    // Holding the folder alone, this process has nothing in progress there, and no other run
    // works there: every part and backup is left over, whatever process its id now names.
    if (pid > 0 && (sole || (pid != self && !processIsRunning(pid)))) leftovers.push_back(entry.path);
  }
  // Journals first: their backups are what a rollback puts back. What a journal that stays may
  // still need (the files of its process) stays with it.
  std::set<long> kept;
  for (const fs::path& j : journals) {
    bool done = false;
    try {
      done = recoverJournal(j);
    } catch (const RunError&) {
      // Left for a later run; the set stays as the crash left it until then.
    }
    if (!done) kept.insert(pidOf(j.filename().string(), ".journal"));
  }
  for (const fs::path& p : leftovers) {
    const std::string name = p.filename().string();
    if (kept.count(std::max(pidOf(name, ".part"), pidOf(name, ".old"))) != 0) continue;
    if (present(p)) removeAllQuietly(p);
  }
}

void recoverFolder(const fs::path& dir) {
  const OutputInProgress busy;
  FolderLock hold(dir, {});
  if (!hold.fresh()) recoverHeldFolder(dir.empty() ? fs::path(".") : dir, false);
}

void commitSet(const std::vector<SetEntry>& entries) {
  if (entries.empty()) return;
  if (interruptSignal() != 0) {
    RunError e(Fault::Interrupted, 0, faultMessage(Fault::Interrupted));
    throw e;
  }
  // Every folder of the set, held for the commit (a run holds them already).
  std::vector<fs::path> folders;
  std::vector<std::unique_ptr<FolderLock>> held;
  for (const SetEntry& e : entries) {
    const fs::path f = folderOf(e.target);
    if (std::find(folders.begin(), folders.end(), f) != folders.end()) continue;
    folders.push_back(f);
    held.push_back(std::make_unique<FolderLock>(f, folderNameOf(e.name)));
  }
  // Prepare: parts made by others (a library's files) get the earlier files' permission bits and
  // are flushed; a FileWriter's part was when it completed.
  for (const SetEntry& e : entries) {
    if (e.part.empty() || e.synced) continue;
    onEntry(e, [&] {
      copyModeOf(e.target, e.part);
      syncFile(e.part);
    });
  }
  // Check every target before the first is touched.
  for (const SetEntry& e : entries) {
    if (!e.part.empty()) checkTarget(e.target, e.name.empty() ? shown(e.target) : e.name);
    else if (present(e.target) && isReadOnly(e.target)) failEntry(io::AccessDenied, e);
  }
  // A lone file is replaced by one rename, which is atomic by itself; the folder's flush makes it
  // durable before success is told.
  if (entries.size() == 1 && !entries[0].part.empty()) {
    const SetEntry& e = entries[0];
    onEntry(e, [&] {
      replaceFile(e.part, e.target);
      syncFolder(folderOf(e.target));
    });
    return;
  }

  // The swaps, and a journal in every folder the set touches, naming that folder's files.
  struct Swap {
    const SetEntry* entry;
    fs::path backup;
  };
  std::vector<Swap> swaps;
  std::vector<Journal> journals(folders.size());
  std::vector<fs::path> keys(folders.size());
  for (std::size_t i = 0; i < folders.size(); ++i) {
    std::error_code ec;
    keys[i] = absolutePath(folders[i], ec).lexically_normal();
  }
  for (const SetEntry& e : entries) {
    const bool earlier = present(e.target);
    if (!earlier && e.part.empty()) continue;  // a side file that is not there: nothing to do
    swaps.push_back({&e, earlier ? backupPathFor(e.target) : fs::path()});
    const std::size_t f = static_cast<std::size_t>(std::find(folders.begin(), folders.end(), folderOf(e.target)) -
                                                   folders.begin());
    JournalEntry j;
    j.target = nameOf(e.target.filename());
    j.backup = earlier ? nameOf(swaps.back().backup.filename()) : std::string();
    if (!e.part.empty()) {
      const fs::path partFolder = e.part.parent_path();
      j.part = (folderOf(e.part) == folders[f] || partFolder == e.target.parent_path())
                   ? nameOf(e.part.filename())
                   : nameOf(partFolder.filename()) + "/" + nameOf(e.part.filename());
      j.placed = identityOf(e.part);
    }
    journals[f].entries.push_back(std::move(j));
  }
  const std::string journalName = ".parvell." + newTag() + ".journal";
  for (std::size_t i = 1; i < folders.size(); ++i) {
    journals[0].secondaries.push_back(relativeTo(keys[0], keys[i] / journalName));
    journals[i].primary = relativeTo(keys[i], keys[0] / journalName);
  }
  std::vector<Written> written(folders.size());
  auto dropJournals = [&] {
    for (Written& w : written) {
      if (!w.file) continue;
      removeAllQuietly(w.path);
      w.file.reset();
    }
  };
  try {
    for (std::size_t i = 0; i < folders.size(); ++i) {
      written[i].path = folders[i] / journalName;
      writeJournal(written[i], journals[i]);
    }
    // The journals' names on the disk before the first rename they describe.
    for (const fs::path& f : folders) syncFolder(f);
  } catch (RunError& err) {
    for (Written& w : written) {
      if (!w.path.empty()) removeAllQuietly(w.path);
      w.file.reset();
    }
    err.setPlace({entries[0].name.empty() ? shown(entries[0].target) : entries[0].name, shown(entries[0].target), 0});
    throw;
  }

  // Swap, with the way back recorded step by step.
  struct Done {
    fs::path from, to;  // renamed from -> to; undone by renaming back (or removing to)
    bool removeOnUndo;
  };
  std::vector<Done> done;
  try {
    for (const Swap& s : swaps) {
      const SetEntry& e = *s.entry;
      onEntry(e, [&] {
        if (!s.backup.empty()) {
          replaceFile(e.target, s.backup);
          done.push_back({e.target, s.backup, false});
        }
        if (!e.part.empty()) {
          replaceFile(e.part, e.target);
          done.push_back({e.part, e.target, true});
        }
      });
    }
    for (const fs::path& f : folders) {
      onEntry(entries[0], [&] { syncFolder(f); });
    }
    // The commit point, made durable before success is told: a power cut after it must not bring
    // the journal back to roll the set back.
    onEntry(entries[0], [&] {
      removePath(written[0].path);
      written[0].file.reset();
      syncFolder(folders[0]);
    });
  } catch (const RunError&) {
    bool undone = true;
    try {
      for (auto it = done.rbegin(); it != done.rend(); ++it) {
        if (it->removeOnUndo) {
          removePath(it->to);
        } else {
          replaceFile(it->to, it->from);
        }
      }
      for (const fs::path& f : folders) syncFolder(f);
    } catch (const RunError&) {
      undone = false;  // the journals stay: the next run that writes here rolls the set back
    }
    if (undone) {
      for (const Swap& s : swaps) {
        if (!s.entry->part.empty()) removeAllQuietly(s.entry->part);
      }
      dropJournals();
    } else {
      for (Written& w : written) w.file.reset();
    }
    throw;
  }
  // Committed: what follows needs no flush, as a later run removes what a crash leaves of it.
  for (std::size_t i = 1; i < written.size(); ++i) {
    removeAllQuietly(written[i].path);
    written[i].file.reset();
  }
  for (const Swap& s : swaps) {
    if (!s.backup.empty()) removeAllQuietly(s.backup);
  }
}

}  // namespace parvell::files
