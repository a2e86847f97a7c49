#pragma once
// Putting a set of outputs in place, all or none, durably, in a way a crash cannot leave half done.
//
// The steps, as git's lock files, SQLite's rollback journal and PostgreSQL's durable rename do it:
//   prepare  every part file is complete beside its target, has the earlier file's permission
//            bits and is flushed to disk (one flush a file);
//   check    every target is checked before any is touched: its folder exists, no folder stands in
//            its place, it is not read-only;
//   journal  a journal listing the set (target, backup, part) is written and flushed in the folder
//            of the first target (in each further folder the set touches, a journal that points to
//            it);
//   swap     each earlier file is renamed to its backup name and each part to its target; on any
//            failure every step done is undone in reverse and the first error is raised;
//   finish   each folder is flushed (one flush a folder), the journal removed: this is the moment
//            the set is committed; then the backups go.
// A single new file with nothing else in its set needs no journal: one rename replaces it whole.
//
// Recovery: parts, backups and journals are hidden files named after their target and the process
// that made them (".B1.RST.<pid>-<tag>.part", ".B1.RST.<pid>-<tag>.old",
// ".parvell.<pid>-<tag>.journal"). Before a tool writes into a folder (a FileWriter or staging
// folder is made there), recoverFolder rolls back the journals of processes that no longer run
// (every backup renamed back, the set's new files removed) and removes their parts and backups.
// The metadata of one folder is taken to reach the disk in the order it was changed, as the
// journalling file systems keep it; the folder flush before the commit point covers the rest.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace parvell::files {

// Replaces the targets of the entries all or none (see above). Raises the first failure, naming
// its file, with every earlier file as it was.
void commitSet(const std::vector<SetEntry>& entries);

// Rolls back what processes that no longer run left in dir (see above). Never raises: what cannot
// be cleaned up now is left for a later run. Done once a folder in a process.
void recoverFolder(const std::filesystem::path& dir);

// The names of the hidden files: the part, backup or journal of a target in its folder.
std::filesystem::path partPathFor(const std::filesystem::path& target);
std::filesystem::path backupPathFor(const std::filesystem::path& target);

// True for a hidden file of this file layer (a part, backup or journal, of any process).
bool isCommitLeftover(const std::string& fileName);

}  // namespace parvell::files
