#include "platform/commit.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/errors.h"
#include "platform/native_file.h"

namespace parvell::files {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJournalHead = "parvell-journal 1";

std::string shown(const fs::path& path) {
  const std::u8string u = path.u8string();
  return std::string(u.begin(), u.end());
}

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
  std::string name = ".";
  name += target.filename().string();
  name += '.';
  name += newTag();
  name += suffix;
  return target.parent_path() / name;
}

// Journal lines hold paths, which may hold any byte but NUL: tabs, line ends and '%' are escaped.
std::string escape(const fs::path& path) {
  const std::string text = path.string();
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

fs::path unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return fs::path(out);
}

struct JournalEntry {
  fs::path target, backup, part;
};

struct Journal {
  fs::path primary;  // set in a journal that only points to the set's own journal
  std::vector<fs::path> secondaries;
  std::vector<JournalEntry> entries;
};

std::string journalText(const Journal& j) {
  std::string text(kJournalHead);
  text += '\n';
  if (!j.primary.empty()) text += "P\t" + escape(j.primary) + "\n";
  for (const fs::path& s : j.secondaries) text += "S\t" + escape(s) + "\n";
  for (const JournalEntry& e : j.entries) {
    text += "E\t" + escape(e.target) + "\t" + escape(e.backup) + "\t" + escape(e.part) + "\n";
  }
  return text;
}

bool parseJournal(const std::string& text, Journal& j) {
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;  // cut short: it was never flushed whole
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    if (first) {
      if (line != kJournalHead) return false;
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
    if (fields[0] == "P" && fields.size() == 2) {
      j.primary = unescape(fields[1]);
    } else if (fields[0] == "S" && fields.size() == 2) {
      j.secondaries.push_back(unescape(fields[1]));
    } else if (fields[0] == "E" && fields.size() == 4) {
      j.entries.push_back({unescape(fields[1]), unescape(fields[2]), unescape(fields[3])});
    } else {
      return false;
    }
  }
  return !first;
}

bool present(const fs::path& p) { return pathExists(p, false); }

void writeJournal(const fs::path& path, const Journal& j) {
  NativeFile file(path, NativeFile::Mode::CreateNew);
  const std::string text = journalText(j);
  file.writeAll(text.data(), text.size());
  file.sync();
  file.close();
}

// Cleanup that must not fail the run: what it leaves, a later recovery removes.
void removeQuietly(const fs::path& p) { removeAllQuietly(p); }

// Undoes a set from its journal: each backup back in place of its target, each new file that
// had no earlier one removed, each part removed; then the journals go. Raises on a failure of the
// file system, leaving the journal for another try.
void rollBack(const fs::path& journalPath, const Journal& j) {
  std::set<fs::path> folders;
  for (auto it = j.entries.rbegin(); it != j.entries.rend(); ++it) {
    const JournalEntry& e = *it;
    folders.insert(e.target.parent_path());
    if (!e.backup.empty() && present(e.backup)) {
      replaceFile(e.backup, e.target);
    } else if (e.backup.empty() && !e.part.empty() && !present(e.part) && present(e.target)) {
      // No earlier file and the part already renamed: the target is the set's own new file.
      removePath(e.target);
    }
    if (!e.part.empty() && present(e.part)) removePath(e.part);
  }
  for (const fs::path& f : folders) syncFolder(f);
  for (const fs::path& s : j.secondaries) removeQuietly(s);
  removePath(journalPath);
}

// The process id in a hidden file's name ".<anything>.<pid>-<tag><suffix>", or 0.
long pidOf(const std::string& name, std::string_view suffix) {
  if (name.size() <= suffix.size() + 1 || name[0] != '.' || !name.ends_with(suffix)) return 0;
  const std::string stem = name.substr(0, name.size() - suffix.size());
  const std::size_t dot = stem.rfind('.');
  if (dot == std::string::npos || dot == 0) return 0;
  const std::string tag = stem.substr(dot + 1);
  const std::size_t dash = tag.find('-');
  if (dash == std::string::npos || dash == 0 || tag.size() - dash - 1 != 8) return 0;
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

bool deadProcess(long pid) { return pid > 0 && pid != currentProcessId() && !processIsRunning(pid); }

std::string readSmallFile(const fs::path& path) {
  NativeFile file(path, NativeFile::Mode::Read);
  const std::int64_t size = file.size();
  if (size > (16 << 20)) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  text.resize(file.readAt(0, text.data(), text.size()));
  return text;
}

void recoverJournal(const fs::path& path) {
  Journal j;
  if (!parseJournal(readSmallFile(path), j)) {
    // A journal cut short was never complete, so no rename of its set had begun.
    removePath(path);
    return;
  }
  if (!j.primary.empty()) {
    Journal whole;
    if (present(j.primary) && parseJournal(readSmallFile(j.primary), whole)) {
      rollBack(j.primary, whole);
    }
    removeQuietly(path);
    return;
  }
  rollBack(path, j);
}

}  // namespace

fs::path partPathFor(const fs::path& target) { return hiddenBeside(target, ".part"); }

fs::path backupPathFor(const fs::path& target) { return hiddenBeside(target, ".old"); }

bool isCommitLeftover(const std::string& fileName) {
  return pidOf(fileName, ".part") > 0 || pidOf(fileName, ".old") > 0 || pidOf(fileName, ".journal") > 0;
}

void recoverFolder(const fs::path& dir) {
  static std::mutex lock;
  static std::set<fs::path> done;
  const fs::path key = dir.empty() ? fs::path(".") : dir;
  // A staging folder is this run's own and new: nothing in it to recover, and remembering every
  // one would grow the list by one an export for as long as the program runs.
  if (isCommitLeftover(key.filename().string())) return;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (!done.insert(key).second) return;
  }
  std::vector<fs::path> journals, leftovers;
  std::error_code ec;
  for (const FolderEntry& entry : listFolder(key, ec)) {
    const std::string name = entry.path.filename().string();
    if (name.empty() || name[0] != '.') continue;
    if (deadProcess(pidOf(name, ".journal"))) journals.push_back(entry.path);
    if (deadProcess(pidOf(name, ".part")) || deadProcess(pidOf(name, ".old"))) leftovers.push_back(entry.path);
  }
  // Journals first: their backups are what a rollback puts back.
  for (const fs::path& j : journals) {
    try {
      recoverJournal(j);
    } catch (const RunError&) {
      // Left for a later run; the set stays as the crash left it until then.
    }
  }
  for (const fs::path& p : leftovers) {
    if (present(p)) removeQuietly(p);
  }
}

void commitSet(const std::vector<SetEntry>& entries) {
  if (entries.empty()) return;
  if (interruptSignal() != 0) {
    RunError e(Fault::Interrupted, 0, faultMessage(Fault::Interrupted));
    throw e;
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
  // A lone file is replaced by one rename, which is atomic by itself.
  if (entries.size() == 1 && !entries[0].part.empty()) {
    const SetEntry& e = entries[0];
    onEntry(e, [&] {
      replaceFile(e.part, e.target);
      syncFolder(e.target.parent_path());
    });
    return;
  }

  // Journal: in the first target's folder, and a pointer to it in every other folder touched.
  std::vector<fs::path> folders;
  for (const SetEntry& e : entries) {
    const fs::path f = e.target.parent_path();
    if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
  }
  Journal journal;
  std::vector<JournalEntry> swaps;
  for (const SetEntry& e : entries) {
    const bool earlier = present(e.target);
    if (!earlier && e.part.empty()) continue;  // a side file that is not there: nothing to do
    swaps.push_back({e.target, earlier ? backupPathFor(e.target) : fs::path(), e.part});
  }
  journal.entries = swaps;
  const std::string journalName = ".parvell." + newTag() + ".journal";
  const fs::path primary = folders[0] / journalName;
  for (std::size_t i = 1; i < folders.size(); ++i) journal.secondaries.push_back(folders[i] / journalName);
  std::vector<fs::path> written;
  auto dropJournals = [&] {
    for (const fs::path& p : written) removeQuietly(p);
  };
  try {
    written.push_back(primary);  // first, so that a journal cut short by a full disk goes too
    writeJournal(primary, journal);
    Journal pointer;
    pointer.primary = primary;
    for (const fs::path& s : journal.secondaries) {
      written.push_back(s);
      writeJournal(s, pointer);
    }
  } catch (RunError& err) {
    dropJournals();
    err.setPlace({entries[0].name.empty() ? shown(entries[0].target) : entries[0].name, shown(entries[0].target), 0});
    throw;
  }

  // Swap, with the way back recorded step by step.
  struct Done {
    fs::path from, to;  // renamed from -> to; undone by renaming back (or removing to)
    bool removeOnUndo;
  };
  std::vector<Done> done;
  auto entryOf = [&](const fs::path& target) -> const SetEntry& {
    for (const SetEntry& e : entries) {
      if (e.target == target) return e;
    }
    return entries[0];
  };
  try {
    for (const JournalEntry& s : swaps) {
      onEntry(entryOf(s.target), [&] {
        if (!s.backup.empty()) {
          replaceFile(s.target, s.backup);
          done.push_back({s.target, s.backup, false});
        }
        if (!s.part.empty()) {
          replaceFile(s.part, s.target);
          done.push_back({s.part, s.target, true});
        }
      });
    }
    for (const fs::path& f : folders) {
      onEntry(entries[0], [&] { syncFolder(f); });
    }
    // The commit point.
    onEntry(entries[0], [&] { removePath(primary); });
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
      undone = false;  // the journal stays: the next run that writes here rolls the set back
    }
    if (undone) {
      for (const JournalEntry& s : swaps) {
        if (!s.part.empty()) removeQuietly(s.part);
      }
      dropJournals();
    }
    throw;
  }
  for (std::size_t i = 1; i < written.size(); ++i) removeQuietly(written[i]);
  for (const JournalEntry& s : swaps) {
    if (!s.backup.empty()) removeQuietly(s.backup);
  }
}

}  // namespace parvell::files
