#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scripted_host.h"
#include "util/dms.h"
#include "util/status.h"

namespace parvell {
namespace {

struct DmsCase {
  std::string text;
  double value;
};

TEST(DmsToDecimal, Table) {
  const std::vector<DmsCase> cases = {
      {"12~30~36", 12.51},  {"12/30/36", 12.51}, {"12:30:36", 12.51}, {"12.5", 12.5},
      {"12~~36", 12.01},    {"", 0.0},           {"10:30", 10.5},     {"1~0~0~216", 1.001},
      {"  76~30 ", 76.5},   {"x~30", 0.5},
      // The sign belongs to the whole angle.
      {"-12~30", -12.5},    {"-0~30", -0.5},     {" -76~30~0", -76.5},
      // A sign inside a later field still applies to that field alone.
      {"12~-30", 11.5},
      // A leading minus covers the whole angle, whatever signs the later parts repeat.
      {"-12~-30", -12.5},   {"-76/-15/-36", -76.26}, {"-12~30~-36", -12.51}, {"-0", 0.0},
      // Hemisphere letters at either end give the sign; elsewhere a letter is read as before.
      {"12/30/15N", 12.50416666666667}, {"12/30/15n", 12.50416666666667}, {"S12~30", -12.5},
      {"s12~30", -12.5},    {"12~30 S", -12.5},      {"W0~30", -0.5},     {"E76~15", 76.25},
      {"-12~30S", -12.5},   {"-12~30N", -12.5},      {"S-12~-30", -12.5}, {"S", 0.0},
      {"12N~30", 0.5},      {"1~30x", 1.0},
      // Degree, minute and second marks separate parts; a mark at the end adds nothing.
      {"12\xB0" "30'15\"", 12.50416666666667},       {"12\xC2\xB0" "30'15\"", 12.50416666666667},
      {"76\xC2\xB0" "15'36\"E", 76.26},              {"12\xB0" "30'", 12.5},
      {"12\xC2\xB0" "30'", 12.5},                     {"S12\xC2\xB0" "30'", -12.5},
      {"12\xB0", 12.0},     {"12'30\"", 12.5},
  };
  for (const auto& c : cases) EXPECT_NEAR(dmsToDecimal(c.text), c.value, 1e-12) << "'" << c.text << "'";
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
