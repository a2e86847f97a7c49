#include <gtest/gtest.h>

#include <string>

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

TEST(WriteSheetOutlines, WholeFileByteForByte) {
  testing::TempDrives drives;
  // Line ends of every kind; a blank line and a short line give rectangles of zeros.
  drives.put("c/temp/soi.txt", "58A/1\r\n58a\n\r58A/1/1\rab\n");
  ScriptedHost host;
  writeSheetOutlines(host);
  EXPECT_EQ(drives.get("c/temp/soi.MIF"),
            kHeader + "Rect 76 12 76.25 11.75\r\n" + kStyle + "Rect 76 12 77 11\r\n" + kStyle +
                "Rect 0 0 0 0\r\n" + kStyle + "Rect 76 12 76.083333333 11.916666667\r\n" + kStyle +
                "Rect 0 0 0 0\r\n" + kStyle + " \r\n");
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"Done SOI to MIF ..."});
  EXPECT_FALSE(drives.exists("c/temp/soi.MID"));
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
  drives.put("c/temp/soi.txt", "58A\r\n39A\r\n58B\r\n");
  ScriptedHost host;
  try {
    writeSheetOutlines(host);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.fault(), Fault::RangeCheck);
  }
  EXPECT_EQ(drives.get("c/temp/soi.MIF"), "earlier");
  EXPECT_TRUE(host.events.empty());
  // No half-written file is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(drives.temp())) ++entries;
  EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace parvell
