// Journals of the commit are files anyone who can write a folder could plant: any bytes after the
// head, in c:\temp\ beside a few outputs and hidden files, with c:\yy\ and the drives folder's
// own files outside. Recovery never crashes, changes nothing outside the journal's folder, and
// inside it only renames or removes: every file there afterwards holds bytes one of its files held
// before. A journal that is refused stays where it was.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/commit.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/native_file.h"

namespace {

using namespace parvell;
using fuzzing::check;
namespace fs = std::filesystem;

constexpr const char* kTag = "99999999-0000beef";

PARVELL_FUZZ_CHECKER std::map<std::string, std::string> filesIn(const fs::path& dir) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const files::FolderEntry& e : files::listFolder(dir, ec)) {
    out[e.path.filename().string()] = e.isFile ? fuzzing::readBytes(e.path) : std::string("<folder>");
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    files::setWaitNotice([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  const fuzzing::ScratchRun scratch;
  const fs::path root = fuzzing::scratchRoot();
  const fs::path temp = root / "c" / "temp";
  const fs::path yy = root / "c" / "yy";
  files::makeFolders(yy);
  const std::string tag(kTag);
  fuzzing::writeBytes(temp / "keep.txt", "keep");
  fuzzing::writeBytes(temp / "new.txt", "new");
  fuzzing::writeBytes(temp / (".keep.txt." + tag + ".old"), "backup of keep");
  fuzzing::writeBytes(temp / (".new.txt." + tag + ".part"), "part of new");
  files::makeFolders(temp / (".set." + tag + ".part"));
  fuzzing::writeBytes(temp / (".set." + tag + ".part") / "staged.txt", "staged");
  fuzzing::writeBytes(yy / "victim.txt", "victim");
  fuzzing::writeBytes(yy / (".victim.txt." + tag + ".old"), "backup of victim");
  fuzzing::writeBytes(root / "outside.txt", "outside");
  const std::string journalName = ".parvell." + tag + ".journal";
  const std::string text = "parvell-journal 2\n" + std::string(reinterpret_cast<const char*>(data), size);
  fuzzing::writeBytes(temp / journalName, text);

  const auto yyBefore = filesIn(yy);
  const auto rootBefore = filesIn(root);
  std::map<std::string, int> contents;  // the bytes c:\temp's files held, folders' too
  for (const auto& [name, bytes] : filesIn(temp)) ++contents[bytes];
  for (const auto& [name, bytes] : filesIn(temp / (".set." + tag + ".part"))) ++contents[bytes];
  ++contents[text];

  files::recoverFolder(temp);

  check(filesIn(yy) == yyBefore);
  check(filesIn(root) == rootBefore);
  for (const auto& [name, bytes] : filesIn(temp)) {
    if (bytes == "<folder>") continue;
    check(contents.count(bytes) == 1);
  }
  return 0;
}
