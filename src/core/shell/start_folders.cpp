/*
 * Makes the folders the tools work in, or words the message for one that is missing. A chosen
 * drives folder turns off both the building of a default tree and the list of folders to make on
 * Windows. That list has the form makeMissingFolders takes, which turns tool names into native
 * paths through files::resolve and reports only what it made. Failures come back as results or are
 * left out of the text, since the filesystem calls that touch the disk take an error_code.
 */
#include "shell/start_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace parvell {

namespace {

// An empty PARVELL_DRIVES counts as not set; the comparison of roots then catches a folder chosen
// in another way.
bool drivesFolderChosen() {
  const char* env = std::getenv("PARVELL_DRIVES");
  if (env && *env) return true;
  return files::drivesRoot() != files::defaultDrivesRoot();
}

}  // namespace

bool prepareDefaultDrives() {
  if (drivesFolderChosen()) return false;
  const std::filesystem::path root = files::drivesRoot();
  // Where the drives are the real ones (Windows, with no folder chosen), c:\temp is not ours to
  // make.
  if (files::resolve(kTempFolderName).lexically_normal() != (root / "c" / "temp").lexically_normal()) return false;
  std::error_code ec;
  // If the check itself fails, the root is treated as existing and nothing is made.
  if (std::filesystem::exists(root, ec) || ec) return false;
  // A folder that cannot be made shows up at once as the missing folder the start reports.
  std::filesystem::create_directories(root / "c" / "temp", ec);
  std::filesystem::create_directories(root / "c" / "yy", ec);
  return !ec;
}

std::vector<std::string> startFoldersToMake() {
#ifdef _WIN32
  if (drivesFolderChosen()) return {};
  return {kTempFolderName, kYyFolderName};
#else
  return {};
#endif
}

std::string makeMissingFolders(const std::vector<std::string>& folderNames) {
  std::vector<std::string> made;
  for (const std::string& name : folderNames) {
    if (files::fileIsPresent(name)) continue;
    std::error_code ec;
    // create_directories returns true only when it created something, so a folder that was already
    // there is not reported.
    if (std::filesystem::create_directories(files::resolve(name), ec) && !ec) made.push_back(name);
  }
  if (made.empty()) return {};
  std::string list = made.front();
  // The last name is joined with "and", earlier ones with commas: two names give "c:\temp and
  // c:\yy", three give "a, b and c".
  for (std::size_t i = 1; i < made.size(); ++i) list += (i + 1 == made.size() ? " and " : ", ") + made[i];
  return std::string(made.size() == 1 ? "Parvell made the folder " : "Parvell made the folders ") + list +
         (made.size() == 1 ? ", which was missing" : ", which were missing") +
         ": its tools read and write their files there.";
}

std::string missingFolderMessage(std::string_view folderName) {
  const std::string native = files::resolve(folderName).string();
  std::string text = "The folder " + std::string(folderName) + " is missing.\n\n";
  text += "The tools read and write their files in " + std::string(folderName) + ", which is the folder\n" + native +
          "\non this computer. ";
#ifdef _WIN32
  text += "Make that folder (mkdir \"" + native + "\")";
#else
  text += "Make that folder (mkdir -p '" + native + "')";
#endif
  return text + ", then start Parvell again.";
}

}  // namespace parvell
