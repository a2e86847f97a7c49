// LOAD through the file chooser, and the three tools of the viewer page on a read-only file.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "scripted_host.h"
#include "shell/program_state.h"
#include "temp_drives.h"
#include "viewer/big_file_viewer.h"
#include "viewer/key_values.h"
#include "viewer/line_extractor.h"

namespace parvell {
namespace {

using testing::TempDrives;

// Answers each dialog with the next scripted name (nothing = cancel) and records its setup.
struct ScriptedChooser {
  std::deque<std::optional<std::string>> answers;
  std::vector<ViewerOpenDialog> shown;
  ViewerFileChooser fn() {
    return [this](const ViewerOpenDialog& d) {
      shown.push_back(d);
      auto a = answers.front();
      answers.pop_front();
      return a;
    };
  }
};

std::string firstRowOf(const std::string& page) {
  const std::size_t a = page.find('\n', 1);
  return page.substr(a + 1, page.find('\n', a + 1) - a - 1);
}

TEST(ViewerLoad, DialogSetupAndLoadCancelLoad) {
  TempDrives d;
  const auto a = d.put("c/temp/a.txt", "first file");
  const auto b = d.put("c/temp/b.txt", "second file");
  ProgramState state;
  state.workFolder = kWorkFolder;
  BigFileViewer v;
  ScriptedChooser chooser;
  chooser.answers = {a.string(), std::nullopt, b.string()};

  const auto first = v.load(state, chooser.fn());
  ASSERT_TRUE(first);
  EXPECT_EQ(firstRowOf(*first), viewerRow(1, "first file"));
  EXPECT_EQ(state.currentFile, a.string());
  ASSERT_EQ(chooser.shown.size(), 1u);
  EXPECT_EQ(chooser.shown[0].title, "OPEN FILE for view");
  EXPECT_EQ(chooser.shown[0].initialFolder, files::resolve("c:\\temp\\").string());
  EXPECT_EQ(chooser.shown[0].fileName, "*.*");
  EXPECT_EQ(chooser.shown[0].filter, "*.*");
  EXPECT_EQ(chooser.shown[0].defaultExt, "*");

  // Cancelling leaves everything as it was: the same file, still open, NEXT goes on.
  EXPECT_FALSE(v.load(state, chooser.fn()));
  EXPECT_EQ(state.currentFile, a.string());
  EXPECT_TRUE(v.isOpen());
  EXPECT_EQ(firstRowOf(v.next()), viewerRow(1, ""));

  const auto third = v.load(state, chooser.fn());
  ASSERT_TRUE(third);
  EXPECT_EQ(chooser.shown.size(), 3u);
  EXPECT_EQ(firstRowOf(*third), viewerRow(1, "second file"));
  EXPECT_EQ(state.currentFile, b.string());
  EXPECT_EQ(v.rowsBefore(), 0);
}

TEST(ViewerLoad, FileThatCannotBeOpenedLeavesNoFileOpen) {
  TempDrives d;
  const auto a = d.put("c/temp/a.txt", "first file");
  ProgramState state;
  state.workFolder = kWorkFolder;
  BigFileViewer v;
  ScriptedChooser chooser;
  const std::string missing = (d.temp() / "gone.bin").string();
  chooser.answers = {a.string(), missing};
  v.load(state, chooser.fn());
  try {
    v.load(state, chooser.fn());
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
  EXPECT_EQ(state.currentFile, missing);
  EXPECT_FALSE(v.isOpen());
  EXPECT_THROW(v.next(), RunError);
}

// Data copied from a CD keeps its read-only mark: viewing, cutting and listing must still work,
// and none of them may touch the file.
TEST(ViewerTools, ReadOnlyInputIsViewedExtractedAndListed) {
  TempDrives d;
  const auto path = d.put("c/temp/ro.dat", "AB\r\nD");
  files::setReadOnly(path, true);
  const auto before = std::filesystem::last_write_time(path);

  BigFileViewer v;
  v.open("c:\\temp\\RO.DAT");
  EXPECT_EQ(firstRowOf(v.next()), viewerRow(1, "AB\r\nD"));

  ScriptedHost host;
  LineExtractorFields fields;
  fields.file = "c:\\temp\\ro.dat";
  fields.lineSize = "5";
  fields.lines = "1";
  runLineExtractor(host, fields);
  EXPECT_EQ(d.get("c/temp/zfile.out"), std::string(kExtractOpening) + "AB\r\nD" + "\r\n    2:");

  EXPECT_TRUE(listKeyValues(host, "c:\\temp\\ro.dat"));
  EXPECT_EQ(d.get("c/temp/Keyval.TXT").substr(0, 9), "Line: 1\r\n");

  EXPECT_TRUE(files::isReadOnly(path));
  EXPECT_EQ(std::filesystem::last_write_time(path), before);
  EXPECT_EQ(d.get("c/temp/ro.dat"), "AB\r\nD");
}

}  // namespace
}  // namespace parvell
