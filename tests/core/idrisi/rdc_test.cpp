/*
 * Checks both directions of the RDC text file that describes a raster. The writer's output is
 * split into lines by crlfLines and compared by position, zero-based, so the order of the 24 lines
 * is part of what is tested. The reader is tested on files from the writer and on hand-made ones
 * with odd labels, spacing and lengths. Reading fills a record the caller passes in, so the tests
 * preset its fields to tell values that were read from values left alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idrisi/rdc.h"
#include "platform/errors.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::TempDrives;

// The lines of a text file with CR LF line ends; fails the test on a bare LF.
std::vector<std::string> crlfLines(const std::string& bytes) {
  // Empty input gives no lines and no failure, so callers that expect content must compare the
  // lines or their count.
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF";
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    // The search stops only at CR LF, so a bare LF stays inside the line and is caught here.
    EXPECT_EQ(lines.back().find('\n'), std::string::npos);
    at = end + 2;
  }
  return lines;
}

TEST(WriteRdc, TheTwentyFourLinesOfAScene) {
  TempDrives drives;
  // The record's order is columns, rows, maximum value, min X, min Y, max X, max Y, whereas the
  // file lists both X limits before the Y limits. The maximum of 256 comes out as 255.
  writeRdc("c:\\temp\\B1", {2520, 2436, 256, 70, 10, 80, 20}, "IRS 1B LISS-II");
  EXPECT_EQ(crlfLines(drives.get("c/temp/B1.rdc")), (std::vector<std::string>{
                                                        "file format : IDRISI Raster A.1",
                                                        "file title  : MORVANE IRS 1B LISS-II",
                                                        "data type   : byte",
                                                        "file type   : binary",
                                                        "columns     :  2520",
                                                        "rows        :  2436",
                                                        "ref. system : latlong",
                                                        "ref. units  : deg",
                                                        "unit dist.  : 1.0000000",
                                                        "min. X      : 70",
                                                        "max. X      : 80",
                                                        "min. Y      : 10",
                                                        "max. Y      : 20",
                                                        "pos'n error : unknown",
                                                        "resolution  : unknown",
                                                        "min. value  : 0",
                                                        "max. value  : 255",
                                                        "display min : 0",
                                                        "display max : 255",
                                                        "value units : unspecified",
                                                        "value error : unknown",
                                                        "flag value  : none",
                                                        "flag def'n  : none",
                                                        "legend cats : 0",
                                                    }));
}

// In these cases only 9 to 255 are kept; 8, 0, -1 and 256 all become 255. The number is padded to
// three characters, so 9 is written with two blanks before it. The maximum value and the display
// maximum must agree.
TEST(WriteRdc, ClampsMaxValueOnItsOwnCopy) {
  TempDrives drives;
  const std::vector<std::pair<int, std::string>> cases = {
      {8, "255"}, {9, "  9"}, {100, "100"}, {255, "255"}, {256, "255"}, {-1, "255"}, {0, "255"},
  };
  for (const auto& [value, written] : cases) {
    RdcInfo info{10, 10, value, 0, 0, 1, 1};
    writeRdc("c:\\temp\\m", info, "");
    EXPECT_EQ(info.maxValue, value);  // the caller's record is not touched
    const auto lines = crlfLines(drives.get("c/temp/m.rdc"));
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[16], "max. value  : " + written) << value;
    EXPECT_EQ(lines[18], "display max : " + written) << value;
  }
}

TEST(WriteRdc, WidthsAreMinimaTitlesAreKeptAndRealsAreFree) {
  TempDrives drives;
  // Columns and rows are padded to five characters but never cut, so 123456 takes six. Reals are
  // rounded to nine decimals without trailing zeros: 1e-10 becomes 0 and 12.3456789012 becomes
  // 12.345678901.
  writeRdc("c:\\temp\\w", {123456, -5, 200, 76.25, -0.125, 1e-10, 12.3456789012}, std::string(255, 't'));
  auto lines = crlfLines(drives.get("c/temp/w.rdc"));
  EXPECT_EQ(lines[1], "file title  : MORVANE " + std::string(255, 't'));
  EXPECT_EQ(lines[4], "columns     : 123456");
  EXPECT_EQ(lines[5], "rows        :    -5");
  EXPECT_EQ(lines[9], "min. X      : 76.25");
  EXPECT_EQ(lines[10], "max. X      : 0");
  EXPECT_EQ(lines[11], "min. Y      : -0.125");
  EXPECT_EQ(lines[12], "max. Y      : 12.345678901");
  EXPECT_EQ(lines[16], "max. value  : 200");

  writeRdc("c:\\temp\\w", {}, std::string(300, 'u'));  // replaces; a longer title is cut to 255
  lines = crlfLines(drives.get("c/temp/w.rdc"));
  EXPECT_EQ(lines[1], "file title  : MORVANE " + std::string(255, 'u'));
  // Even with no title the fixed prefix keeps its trailing blank.
  writeRdc("c:\\temp\\w", {}, "");
  EXPECT_EQ(crlfLines(drives.get("c/temp/w.rdc"))[1], "file title  : MORVANE ");
}

TEST(WriteRdc, FileFailuresRaiseTheRunTimeError) {
  TempDrives drives;
  try {
    writeRdc("c:\\nofolder\\x", {}, "");
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.fault(), Fault::Io);
    EXPECT_EQ(e.ioCode(), io::InvalidFilename);
  }
  writeRdc("c:\\temp\\ro", {1, 1, 9, 0, 0, 1, 1}, "");
  files::setReadOnly(drives.temp() / "ro.rdc", true);
  try {
    // Another letter case still means the same file, so the read-only flag set on ro.rdc applies.
    writeRdc("c:\\temp\\RO", {2, 2, 9, 0, 0, 1, 1}, "");
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.ioCode(), io::AccessDenied);
  }
  // One column, not two: the refused write must leave the earlier content as it was.
  EXPECT_NE(drives.get("c/temp/ro.rdc").find("columns     :     1"), std::string::npos);
}

TEST(ReadRdc, RoundTripGivesBackWhatWasWritten) {
  TempDrives drives;
  // The reals have at most nine decimals, as the writer would round off more. The longest,
  // 12345.987654321, is 15 characters, exactly what the reader takes after the blank that follows
  // the colon.
  const RdcInfo written{5800, 6000, 77, 76.123456789, -10.5, 80.000000001, 12345.987654321};
  writeRdc("c:\\temp\\Scene", written, "title");
  // Each field starts with a value different from the written one, so a field the reader skipped
  // would break the comparison.
  RdcInfo read{1, 2, 3, 4, 5, 6, 7};
  readRdc("c:\\TEMP\\scene", read);  // any letter case finds the file
  EXPECT_EQ(read, written);

  writeRdc("c:\\temp\\Scene", {1, 1, 300, 0, 0, 0, 0}, "");
  readRdc("c:\\temp\\scene", read);
  EXPECT_EQ(read.maxValue, 255);  // as clamped by the writer
}

// One hand-made file and the whole record expected after reading it, including the fields that
// must stay untouched.
struct ReadCase {
  std::string name;
  std::string file;
  RdcInfo expect;  // read into {1, 2, 3, 4, 5, 6, 7}
};

// A label counts only when its colon stands in column 13, so "columns: 9" is ignored. A label that
// matches but has no usable value sets its field to 0, while an absent label leaves the field
// alone, except for maxValue, which is reset first. Integer fields drop the sign and stop at the
// first other character: -3.5 gives 3. In the last case the columns label starts at character 128
// of its line, so columns stays 1.
TEST(ReadRdc, LabelsColumnsAndValues) {
  TempDrives drives;
  const RdcInfo start{1, 2, 3, 4, 5, 6, 7};
  const std::vector<ReadCase> cases = {
      {"empty file: only maxValue is reset", "", {1, 2, 0, 4, 5, 6, 7}},
      {"labels in any case", "Max. Value  : 200\r\nCOLUMNS     : 12\nrows        : 13\r", {12, 13, 200, 4, 5, 6, 7}},
      {"label not padded to column 13", "max value: 200\r\ncolumns: 9\r\n", {1, 2, 0, 4, 5, 6, 7}},
      {"value up to the first comma", "min. X      : 76.5,77\r\n", {1, 2, 0, 76.5, 5, 6, 7}},
      {"integer fields take leading digits",
       "columns     : 255.000\r\nrows        : -3.5\r\n",
       {255, 3, 0, 4, 5, 6, 7}},
      {"a value that is no number reads as 0", "max. Y      : north\r\nmax. X      :\r\n", {1, 2, 0, 4, 5, 0, 0}},
      {"the later line wins", "rows        : 5\r\nrows        : 6\r\n", {1, 6, 0, 4, 5, 6, 7}},
      // Column 14 onwards, 16 characters: after the blank only 15 are left.
      {"value cut at column 29", "min. Y      : 1.2345678901234567\r\n", {1, 2, 0, 4, 1.2345678901234, 6, 7}},
      {"value starting in column 14", "max. X      :123456789012345678\r\n", {1, 2, 0, 4, 5, 1234567890123456.0, 7}},
      {"other labels are skipped", "display max : 17\r\nmin. value  : 9\r\nflag value  : 4\r\n", {1, 2, 0, 4, 5, 6, 7}},
      {"blanks and tabs around labels and values", "\tcolumns\t   :\t 33 \t\r\n", {33, 2, 0, 4, 5, 6, 7}},
      {"short lines", "rows\r\nmin. X\r\nx\r\n\r\n", {1, 0, 0, 0, 5, 6, 7}},
      {"the 128th character ends the line",
       "max. value  : 9" + std::string(120, ' ') + "\r\n" + std::string(127, ' ') + "columns     : 8\r\n",
       {1, 2, 9, 4, 5, 6, 7}},
  };
  // Every case overwrites the same file and starts from a fresh copy of the preset record, so no
  // value carries over from the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drives.put("c/temp/r.rdc", c.file);
    RdcInfo info = start;
    readRdc("c:\\temp\\r", info);
    EXPECT_EQ(info, c.expect);
  }
}

TEST(ReadRdc, AMissingFileIsFileNotFound) {
  TempDrives drives;
  RdcInfo info{1, 2, 3, 4, 5, 6, 7};
  try {
    readRdc("c:\\temp\\absent", info);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.ioCode(), io::FileNotFound);
    EXPECT_STREQ(e.what(), "File not found");
  }
  // The preset column count survives a failed open.
  EXPECT_EQ(info.columns, 1);
}

}  // namespace
}  // namespace parvell
