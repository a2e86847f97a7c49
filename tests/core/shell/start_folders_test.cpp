#include "shell/start_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "shell/error_text.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::TempDrives;

// Sets an environment variable for one test and puts back what it was.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void set(const char* value) {
#ifdef _WIN32
    _putenv_s(name_, value ? value : "");
#else
    if (value) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
#endif
  }
  const char* name_;
  std::optional<std::string> old_;
};

#ifndef _WIN32
// Only the default drives folder is made, and only when it is not there at all.
TEST(PrepareDefaultDrives, MakesOnlyAMissingDefaultFolder) {
  TempDrives d;
  const std::string xdg = (d.root() / "xdg").string();
  ScopedEnv data("XDG_DATA_HOME", xdg.c_str());
  ScopedEnv chosenByEnv("PARVELL_DRIVES", nullptr);
  const auto made = d.root() / "xdg" / "parvell" / "drives";

  // A folder chosen explicitly is the user's: nothing is made, in it or at the default place.
  EXPECT_FALSE(prepareDefaultDrives());
  EXPECT_FALSE(std::filesystem::exists(made));

  files::setDrivesRoot({});
  EXPECT_TRUE(prepareDefaultDrives());
  EXPECT_TRUE(std::filesystem::is_directory(made / "c" / "temp"));
  EXPECT_TRUE(std::filesystem::is_directory(made / "c" / "yy"));
  // Once there, it is left as it is, even when the user has removed c/yy from it.
  std::filesystem::remove(made / "c" / "yy");
  EXPECT_FALSE(prepareDefaultDrives());
  EXPECT_FALSE(std::filesystem::exists(made / "c" / "yy"));

  // PARVELL_DRIVES chooses a folder as --drives does.
  const std::string chosen = (d.root() / "chosen").string();
  ScopedEnv byEnv("PARVELL_DRIVES", chosen.c_str());
  EXPECT_FALSE(prepareDefaultDrives());
  EXPECT_FALSE(std::filesystem::exists(d.root() / "chosen"));
}
#endif

// A start folder that has gone missing is made again and named once; one that is there, or one
// that cannot be made (a file stands in its way), is not named.
TEST(MakeMissingFolders, MakesWhatIsMissingAndSaysWhich) {
  struct Case {
    const char* why;
    bool removeTemp, removeYy, fileForYy;
    const char* expected;
  };
  const Case cases[] = {
      {"both there", false, false, false, ""},
      {"c:\\temp gone", true, false, false,
       "Parvell made the folder c:\\temp, which was missing: its tools read and write their files there."},
      {"both gone", true, true, false,
       "Parvell made the folders c:\\temp and c:\\yy, which were missing: its tools read and write their files "
       "there."},
      {"c:\\yy cannot be made", true, true, true,
       "Parvell made the folder c:\\temp, which was missing: its tools read and write their files there."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDrives d;
    if (c.removeTemp) std::filesystem::remove(d.temp());
    if (c.removeYy) std::filesystem::remove(d.yy());
    if (c.fileForYy) d.put("c/yy", "a file");
    EXPECT_EQ(makeMissingFolders({kTempFolderName, kYyFolderName}), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(d.temp()));
    EXPECT_EQ(std::filesystem::is_directory(d.yy()), !c.fileForYy);
  }
  // With a drives folder chosen (as here), the start makes nothing of its own on any system.
  TempDrives d;
  EXPECT_TRUE(startFoldersToMake().empty());
}

TEST(MissingFolderMessage, NamesTheFolderBothWaysAndHowToMakeIt) {
  TempDrives d;
  std::filesystem::remove_all(d.temp());
  const std::string text = missingFolderMessage(kTempFolderName);
  const std::string native = files::resolve(kTempFolderName).string();
  EXPECT_EQ(text.rfind("The folder c:\\temp is missing.\n\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n" + native + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("mkdir"), std::string::npos) << text;
}

// The error's file in words, shared by the boxes and the command line.
TEST(ErrorText, FileNameNativePathAndLine) {
  struct Case {
    FilePlace place;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"c:\\temp\\soi.txt", "/d/c/temp/soi.txt", 2}, "c:\\temp\\soi.txt (/d/c/temp/soi.txt) line 2"},
      {{"c:\\yy\\Bkg24.cs", "/d/c/yy/Bkg24.cs", 0}, "c:\\yy\\Bkg24.cs (/d/c/yy/Bkg24.cs)"},
      {{"/home/u/a.dat", "/home/u/a.dat", 0}, "/home/u/a.dat"},
      {{"rel.dat", "", 7}, "rel.dat line 7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(filePlaceText(c.place), c.text);
    RunError e(Fault::Io, io::FileNotFound, "File not found");
    e.setPlace(c.place);
    EXPECT_EQ(errorBoxText(e), "File not found\n\n" + c.text);
  }
  EXPECT_EQ(errorBoxText(RunError(Fault::RangeCheck, 0, "Range check error")), "Range check error");
}

}  // namespace
}  // namespace parvell
