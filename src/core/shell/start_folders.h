#pragma once
// The folders the tools need before the first one runs: c:\temp, where almost every tool reads and
// writes, and c:\yy, which "Tab to Wld" uses.

#include <string>
#include <string_view>

namespace parvell {

inline constexpr const char* kTempFolderName = "c:\\temp";
inline constexpr const char* kYyFolderName = "c:\\yy";

// On the first start with the default drives folder (none chosen with --drives or
// PARVELL_DRIVES) that does not exist yet, makes it with c/temp and c/yy in it, as an installer
// would. A chosen drives folder, or one that exists, is left as it is: what is in it is the
// user's. True when the folders were made.
bool prepareDefaultDrives();

// The box for a folder the start needs that is missing: its name as the tools use it, where that
// is on this computer, and how to make it.
std::string missingFolderMessage(std::string_view folderName);

}  // namespace parvell
