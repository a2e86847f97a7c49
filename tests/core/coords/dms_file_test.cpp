#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coords/dms_file.h"
#include "field_files.h"
#include "platform/errors.h"
#include "scripted_host.h"
#include "temp_drives.h"

namespace parvell {
namespace {

const char* kAnnounce = "Converts yd/ym/ys,xd/xm/xs file c:\\temp\\dms.txt to  c:\\temp\\dec.txt...";

TEST(ConvertDmsLine, Cases) {
  struct Case {
    std::string line, out;
  };
  const std::string zero = "     0.00000000";
  const std::vector<Case> cases = {
      {"10/30/0,76/15/0", "    10.50000000,    76.25000000"},
      {"10:30:00,76:15:00", "    10.50000000,    76.25000000"},
      {"10~30~0,76~15~0", "    10.50000000,    76.25000000"},
      {"", zero + "," + zero},
      {"10/30/36", "    10.51000000," + zero},                       // no comma: no second value
      {"10/30,76/15,999/0", "    10.50000000,    76.25000000"},      // a third field is ignored
      {" 10 / 30 / 0 , 76/ 15", "    10.50000000,    76.25000000"},  // blanks around parts
      {"10.5,76.25", "    10.50000000,    76.25000000"},
      {"12/30/0.5,x/15", "    12.50013889,     0.25000000"},    // unreadable part counts 0
      {"-12/30/0,76/15/0", "   -12.50000000,    76.25000000"},  // the sign negates the angle
      {",76/15", zero + ",    76.25000000"},
      // Each field is cut to 32 characters: the seconds beyond the cut are lost.
      {"10/30/" + std::string(26, ' ') + "36,1", "    10.50000000,     1.00000000"},
      // A line counts up to its 255th character: the second field lies beyond it here.
      {"1" + std::string(253, ' ') + ",2", "     1.00000000," + zero},
      {"123456789/0/0,0", "123456789.00000000," + zero},  // wider than 15: no blanks, no cut
      // Hemisphere letters, degree marks and a minus on every part, as field notes have them.
      {"12/30/15N,76/15/36E", "    12.50416667,    76.26000000"},
      {"S12~30,W0~30", "   -12.50000000,    -0.50000000"},
      {"-12~-30,-76/-15/-36", "   -12.50000000,   -76.26000000"},
      {"12\xB0"
       "30'15\"N,76\xB0"
       "15'36\"E",
       "    12.50416667,    76.26000000"},
      {"-0,-0~0", zero + "," + zero},
  };
  std::string out;
  for (const auto& c : cases) {
    convertDmsLine(c.line, out);
    EXPECT_EQ(out, c.out) << "'" << c.line << "'";
  }
}

TEST(ConvertDmsFile, WholeFileAndMessages) {
  testing::TempDrives drives;
  // A 300-character line: its rest must not become a line of its own.
  const std::string longLine = "1/0/0,2/0/0," + std::string(288, '9');
  drives.put("c/temp/DMS.TXT", "10/30/0,76/15/0\r\n\n10:30:00\r" + longLine + "\r\n-0/30,0");
  ScriptedHost host;
  convertDmsFile(host);
  EXPECT_EQ(drives.get("c/temp/dec.txt"),
            "    10.50000000,    76.25000000\r\n"
            "     0.00000000,     0.00000000\r\n"
            "    10.50000000,     0.00000000\r\n"
            "     1.00000000,     2.00000000\r\n"
            "    -0.50000000,     0.00000000\r\n");
  EXPECT_EQ(host.texts("information"), (std::vector<std::string>{kAnnounce, " Done conversion..."}));
}

TEST(ConvertDmsFile, NotepadFileWithAByteOrderMarkAndLetters) {
  testing::TempDrives drives;
  drives.put("c/temp/dms.txt", testing::field::kDmsInput);
  ScriptedHost host;
  convertDmsFile(host);
  EXPECT_EQ(drives.get("c/temp/dec.txt"), testing::field::kDmsOutput);
}

TEST(ConvertDmsFile, EmptyInputGivesEmptyOutput) {
  testing::TempDrives drives;
  drives.put("c/temp/dms.txt", "");
  drives.put("c/temp/dec.txt", "old");
  ScriptedHost host;
  convertDmsFile(host);
  EXPECT_EQ(drives.get("c/temp/dec.txt"), "");
  EXPECT_EQ(host.texts("information").size(), 2u);
}

TEST(ConvertDmsFile, MissingInputAfterTheFirstBox) {
  testing::TempDrives drives;
  ScriptedHost host;
  try {
    convertDmsFile(host);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{kAnnounce});
  EXPECT_FALSE(drives.exists("c/temp/dec.txt"));
}

TEST(ConvertDmsFile, ReadOnlyOutputIsAccessDenied) {
  testing::TempDrives drives;
  drives.put("c/temp/dms.txt", "1,2\r\n");
  const auto out = drives.put("c/temp/dec.txt", "old");
  files::setReadOnly(out, true);
  ScriptedHost host;
  try {
    convertDmsFile(host);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(), "File access denied");
  }
  EXPECT_EQ(drives.get("c/temp/dec.txt"), "old");
  EXPECT_EQ(host.texts("information").size(), 1u);
}

}  // namespace
}  // namespace parvell
