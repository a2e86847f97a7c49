#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "angle_texts.h"
#include "scripted_host.h"
#include "util/dms.h"
#include "util/status.h"

namespace parvell {
namespace {

// One table for every reader of an angle; the window, the DMS file and the sheet finder run the
// same rows in their own tests.
TEST(DmsToDecimal, Table) {
  for (const testing::AngleText& row : testing::angleTexts()) {
    SCOPED_TRACE("'" + row.text + "'");
    bool readable = !row.readable;
    EXPECT_NEAR(dmsToDecimal(row.text, readable), row.value, 1e-12);
    EXPECT_EQ(readable, row.readable);
    EXPECT_NEAR(dmsToDecimal(row.text), row.value, 1e-12);
  }
}

TEST(UnreadableAngleMessage, NamesWhatWasTyped) {
  EXPECT_EQ(unreadableAngleMessage("28,6139", "latitude"), "\"28,6139\" is not a latitude");
  EXPECT_EQ(unreadableAngleMessage("a\x1b[2Jb", "longitude"), "\"a?[2Jb\" is not a longitude");
}

// A field of its own loses the mark that closes it, and nothing else.
TEST(AngleFieldText, DropsTheClosingMarkOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"12\xB0", "12"},
      {"12\xC2\xB0", "12"},
      {"30\xE2\x80\xB2", "30"},
      {"30 '", "30"},
      {"15\"N", "15~N"},
      {"15''", "15"},
      {"12d", "12"},
      {"10/", "10~"},
      {"10~", "10~"},
      {"12\xB0"
       "30'",
       "12~30"},
      {" 12 ", "12"},
      {"", ""},
  };
  for (const auto& [field, expected] : cases) EXPECT_EQ(angleFieldText(field), expected) << field;
}

TEST(DmsToDecimal, ZeroIsNeverNegative) {
  for (const char* text : {"-0", "-0~0", "S0", "W0~0~0", "-", "-0N"}) {
    const double v = dmsToDecimal(text);
    EXPECT_EQ(v, 0.0) << text;
    EXPECT_FALSE(std::signbit(v)) << text;
  }
}

TEST(DmsToDecimal, CutsAt64Characters) {
  // 60 blanks of field then "~30": after trimming the text is "1" + blanks, the minutes are lost.
  EXPECT_EQ(dmsToDecimal("1" + std::string(63, ' ') + "~30"), 1.0);
}

TEST(ShowStatus, BoxOnlyForZeroWait) {
  ScriptedHost host;
  showStatus(host, "c:\\temp\\zfile.out created", 0);
  showStatus(host, "", 0);
  showStatus(host, "pause", 3);
  showStatus(host, "nothing", -1);
  const std::vector<ScriptedHost::Event> expected = {
      {"information", "c:\\temp\\zfile.out created..."},
      {"information", "Waiting..."},
      {"pause", "3"},
  };
  EXPECT_EQ(host.events, expected);
}

TEST(ShowValuesBox, FourValuesInTenCharacters) {
  ScriptedHost host;
  showValuesBox(host, "Extent", 76, 12.5, -1.23456, 1000);
  ASSERT_EQ(host.texts("warningYes").size(), 1u);
  EXPECT_EQ(host.texts("warningYes")[0], "Extent     76.0000     12.5000     -1.2346   1000.0000");
}

}  // namespace
}  // namespace parvell
