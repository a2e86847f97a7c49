#pragma once
// The folders the tools need before the first one runs: c:\temp, where almost every tool reads and
// writes, and c:\yy, which "Tab to Wld" uses.

#include <string>
#include <string_view>
#include <vector>

namespace parvell {

inline constexpr const char* kTempFolderName = "c:\\temp";
inline constexpr const char* kYyFolderName = "c:\\yy";

// On the first start with the default drives folder (none chosen with --drives or
// PARVELL_DRIVES) that does not exist yet, makes it with c/temp and c/yy in it, as an installer
// would. A chosen drives folder, or one that exists, is left as it is: what is in it is the
// user's. True when the folders were made.
bool prepareDefaultDrives();

// The start folders that are this program's to make when missing: on Windows, with no drives
// folder chosen, the drives are the real ones and c:\temp and c:\yy are made as the installer
// makes them (a user may have removed one since). Elsewhere, none: the drives folder is made
// whole by prepareDefaultDrives, and a chosen one is the user's.
std::vector<std::string> startFoldersToMake();

// Makes each named folder that is missing; the text says which were made, for the one box the
// start shows ("" when none was made; a folder that cannot be made is left to the
// missing-folder box).
std::string makeMissingFolders(const std::vector<std::string>& folderNames);

// The box for a folder the start needs that is missing: its name as the tools use it, where that
// is on this computer, and how to make it.
std::string missingFolderMessage(std::string_view folderName);

}  // namespace parvell
