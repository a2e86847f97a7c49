#include <gtest/gtest.h>

#include <string>

#include "field_files.h"
#include "platform/errors.h"
#include "scripted_host.h"
#include "sheets/sheet_outlines.h"
#include "temp_drives.h"

namespace parvell {
namespace {

const std::string kHeader =
    "Version 300\r\n"
    "Charset \"WindowsLatin1\"\r\n"
    "Delimiter \",\" \r\n"
    "CoordSys Earth Projection 1, 0\r\n"
    "Columns 1\r\n"
    "    Detail Char(30)\r\n"
    "Data\r\n"
    "   \r\n";
const std::string kStyle = "Pen (1,2,0)\r\nBrush (2,65280,16777215)\r\n";

TEST(SheetRectLine, FreeFormatNumbers) {
  EXPECT_EQ(sheetRectLine("58A/1"), "Rect 76 12 76.25 11.75");
  EXPECT_EQ(sheetRectLine("58A"), "Rect 76 12 77 11");
  EXPECT_EQ(sheetRectLine("58A/1/1"), "Rect 76 12 76.083333333 11.916666667");
  EXPECT_EQ(sheetRectLine("58a/1"), "Rect 76 12 76.25 11.75");
  EXPECT_EQ(sheetRectLine(""), "Rect 0 0 0 0");
}

// What other formats are written from: the outlines of soi.MIF, the codes trimmed, blank lines
// skipped, and no report box (the caller reports once for both).
TEST(WriteSheetOutlines, FilesAndTheOutlinesWritten) {
  testing::TempDrives drives;
  drives.put("c/temp/soi.txt", " 58a/1 \r\n\r\n57H/9\r\n");
  const std::vector<SheetOutline> written = writeSheetOutlineFiles();
  EXPECT_EQ(written, (std::vector<SheetOutline>{{"58a/1", {76, 12, 76.25, 11.75}}, {"57H/9", sheetExtentOf("57H/9")}}));
  EXPECT_EQ(drives.get("c/temp/soi.MIF"),
            kHeader + "Rect 76 12 76.25 11.75\r\n" + kStyle + "Rect 77.5 13 77.75 12.75\r\n" + kStyle + " \r\n");
  EXPECT_EQ(drives.get("c/temp/soi.MID"), "\"58a/1\"\r\n\"57H/9\"\r\n");
}

TEST(WriteSheetOutlines, WholeFileByteForByte) {
  testing::TempDrives drives;
  // Line ends of every kind; the empty line between "\n" and "\r" is skipped.
  drives.put("c/temp/soi.txt", "58A/1\r\n58a\n\r58A/1/1\r");
  ScriptedHost host;
  writeSheetOutlines(host);
  EXPECT_EQ(drives.get("c/temp/soi.MIF"), kHeader + "Rect 76 12 76.25 11.75\r\n" + kStyle + "Rect 76 12 77 11\r\n" +
                                              kStyle + "Rect 76 12 76.083333333 11.916666667\r\n" + kStyle + " \r\n");
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"Done SOI to MIF ..."});
  // One label a sheet, the code as it stands in the list.
  EXPECT_EQ(drives.get("c/temp/soi.MID"), "\"58A/1\"\r\n\"58a\"\r\n\"58A/1/1\"\r\n");
}

TEST(SheetLabelRow, TrimmedAndQuoted) {
  EXPECT_EQ(sheetLabelRow("  58A/1 \t"), "\"58A/1\"");
  EXPECT_EQ(sheetLabelRow("58A/1\"old\""), "\"58A/1'old'\"");  // a quote would end the field
  EXPECT_EQ(sheetLabelRow("C 43X15"), "\"C 43X15\"");
}

TEST(WriteSheetOutlines, AReadOnlyLabelFileKeepsThePairAsItWas) {
  testing::TempDrives drives;
  drives.put("c/temp/soi.MIF", "earlier mif");
  const auto mid = drives.put("c/temp/soi.MID", "earlier mid");
  std::filesystem::permissions(
      mid,
      std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
      std::filesystem::perm_options::remove);
  drives.put("c/temp/soi.txt", "58A\r\n");
  ScriptedHost host;
  try {
    writeSheetOutlines(host);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(), "File access denied");
  }
  EXPECT_EQ(drives.get("c/temp/soi.MIF"), "earlier mif");
  EXPECT_EQ(drives.get("c/temp/soi.MID"), "earlier mid");
}

TEST(WriteSheetOutlines, EmptyList) {
  testing::TempDrives drives;
  drives.put("c/temp/soi.txt", "");
  ScriptedHost host;
  writeSheetOutlines(host);
  EXPECT_EQ(drives.get("c/temp/soi.MIF"), kHeader + " \r\n");
  EXPECT_EQ(host.texts("information").size(), 1u);
}

TEST(WriteSheetOutlines, MissingListWritesNothing) {
  testing::TempDrives drives;
  ScriptedHost host;
  try {
    writeSheetOutlines(host);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
  EXPECT_FALSE(drives.exists("c/temp/soi.MIF"));
  EXPECT_TRUE(host.events.empty());
}

TEST(WriteSheetOutlines, BadSeriesStopsAndKeepsTheEarlierFile) {
  testing::TempDrives drives;
  drives.put("c/temp/soi.MIF", "earlier");
  drives.put("c/temp/soi.MID", "earlier labels");
  drives.put("c/temp/soi.txt", "58A\r\n38A\r\n58B\r\n");
  ScriptedHost host;
  try {
    writeSheetOutlines(host);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.fault(), Fault::RangeCheck);
  }
  EXPECT_EQ(drives.get("c/temp/soi.MIF"), "earlier");
  EXPECT_EQ(drives.get("c/temp/soi.MID"), "earlier labels");
  EXPECT_TRUE(host.events.empty());
  // No half-written file is left beside them.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(drives.temp())) ++entries;
  EXPECT_EQ(entries, 3);
}

TEST(WriteSheetOutlines, BlankLinesAndAByteOrderMarkAreNoSheets) {
  // As saved by Notepad: a byte-order mark, a gap between groups, trailing blank lines.
  testing::TempDrives drives;
  drives.put("c/temp/soi.txt", testing::field::kSoiInput);
  ScriptedHost host;
  writeSheetOutlines(host);
  EXPECT_EQ(drives.get("c/temp/soi.MIF"), testing::field::kSoiOutput);
  EXPECT_EQ(testing::field::kSoiOutput,
            kHeader + "Rect 76 12 76.25 11.75\r\n" + kStyle + "Rect 76 12 77 11\r\n" + kStyle + " \r\n");
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"Done SOI to MIF ..."});
}

TEST(WriteSheetOutlines, ALineThatNamesNoSheetStopsTheRun) {
  // Too short, a series of 1 or less (a letter or "/" first, a letter after the first digit), or
  // a second leading blank that leaves the series one digit: none is a sheet at 0, 0.
  for (const char* bad : {"ab", "5", "A58/1", "X58", "/58A", "1A/1", "!Nil", "0", "\xEF\xBB\xBF"}) {
    testing::TempDrives drives;
    drives.put("c/temp/soi.MIF", "earlier");
    drives.put("c/temp/soi.txt", std::string("58A\r\n") + bad + "\r\n58B\r\n");
    ScriptedHost host;
    try {
      writeSheetOutlines(host);
      ADD_FAILURE() << "no error for '" << bad << "'";
    } catch (const RunError& e) {
      EXPECT_STREQ(e.what(), "Range check error") << bad;
    }
    EXPECT_EQ(drives.get("c/temp/soi.MIF"), "earlier") << bad;
    EXPECT_TRUE(host.events.empty()) << bad;
  }
}

}  // namespace
}  // namespace parvell
