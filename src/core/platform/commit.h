#pragma once
// Putting a set of outputs in place, all or none, durably, in a way a crash cannot leave half done.
//
// The steps, as git's lock files, SQLite's rollback journal and PostgreSQL's durable rename do it:
//   hold     every folder of the set is held (folder_lock.h): no other run works in it meanwhile;
//   prepare  every part file is complete beside its target, has the earlier file's permission
//            bits and is flushed to disk (one flush a file);
//   check    every target is checked before any is touched: its folder exists, no folder stands in
//            its place, it is not read-only;
//   journal  in every folder the set touches a journal is written, locked for the whole commit,
//            and flushed, naming that folder's files by their names alone (target, backup, part,
//            and the identity of the file the set puts in the target's place); the first
//            folder's is the set's own and names the others, which name it; the folders are
//            flushed so that the journals are on the disk before anything they describe;
//   swap     each earlier file is renamed to its backup name and each part to its target; on any
//            failure every step done is undone in reverse and the first error is raised;
//   finish   each folder is flushed (one flush a folder), the set's journal removed (the moment
//            the set is committed) and its folder flushed again, so that a power cut after a
//            success never brings the journal back; then the other journals and the backups go.
// A single new file with nothing else in its set needs no journal: one rename and a flush of its
// folder replace it whole.
//
// Recovery: parts, backups and journals are hidden files named after their target and the process
// that made them (".B1.RST.<pid>-<tag>.part", ".B1.RST.<pid>-<tag>.old",
// ".parvell.<pid>-<tag>.journal"). The first run to take a folder rolls back every journal whose
// lock it can take, whatever process its id now names: each backup goes back only while its
// target is still the file the set put there, so a later run's file is never replaced. A journal
// is trusted as git trusts a repository: one that another user owns, that is no regular file, or
// that names anything but the hidden part and backup names of its own folder is refused with a
// warning and left in place. Then the parts and backups that no running commit owns go.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace parvell::files {

// Replaces the targets of the entries all or none (see above). Raises the first failure, naming
// its file, with every earlier file as it was.
void commitSet(const std::vector<SetEntry>& entries);

// Rolls back what runs that ended left in dir (see above), holding the folder meanwhile. Never
// raises: what cannot be cleaned up now is left for a later run.
void recoverFolder(const std::filesystem::path& dir);
// The same for a folder this process has just taken (FolderLock): sole tells that its lock file is
// held, so that no part or backup there belongs to a run still going.
void recoverHeldFolder(const std::filesystem::path& dir, bool sole);

// The names of the hidden files: the part, backup or journal of a target in its folder.
std::filesystem::path partPathFor(const std::filesystem::path& target);
std::filesystem::path backupPathFor(const std::filesystem::path& target);

// True for a hidden file of this file layer (a part, backup or journal, of any process).
bool isCommitLeftover(const std::string& fileName);

}  // namespace parvell::files
