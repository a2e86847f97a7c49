/*
 * Checks the corner file made from the extent of an IDRISI raster. The first test compares the
 * generated text with literal bytes, and the later ones mostly use that same function as their
 * yardstick for bb.cor, so they lean on the first one holding. Each of them sets up temporary
 * drives, runs the conversion with a scripted host, and then looks at the file written and the
 * host's events.
 */
#include <gtest/gtest.h>

#include <string>

#include "idrisi/cor.h"
#include "idrisi/rdc.h"
#include "platform/errors.h"
#include "scripted_host.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::TempDrives;

TEST(CorText, CornersFromNorthWestClockwiseEachTwice) {
  EXPECT_EQ(corText(70, 10, 80, 20),
            "4\r\n"
            "70.000000 20.000000 70.000000 20.000000 \r\n"
            "80.000000 20.000000 80.000000 20.000000 \r\n"
            "80.000000 10.000000 80.000000 10.000000 \r\n"
            "70.000000 10.000000 70.000000 10.000000 \r\n");
  // Numbers are rounded to six decimals: 3.9999999 becomes 4.000000 and 0.1234564 becomes
  // 0.123456. Offset 3 skips the count line, and the 40 characters are two pairs of 9 + 1 + 8 + 1
  // plus CR LF.
  const std::string negative = corText(-1.5, 0.1234564, 80.1234567, 3.9999999);
  EXPECT_EQ(negative.substr(3, 40), "-1.500000 4.000000 -1.500000 4.000000 \r\n");
  EXPECT_NE(negative.find("80.123457 4.000000 80.123457 4.000000 \r\n"), std::string::npos);
  EXPECT_NE(negative.find("0.123456 "), std::string::npos);
}

TEST(WriteCorFromRdc, ReadsTheExtentWritesBbCorAndReports) {
  TempDrives drives;
  writeRdc("c:\\temp\\Ker5", {100, 100, 255, 70, 10, 80, 20}, "k");
  ScriptedHost host;
  writeCorFromRdc(host, kCorRdcBase);
  const std::string first = drives.get("c/temp/bb.cor");
  EXPECT_EQ(first, corText(70, 10, 80, 20));
  EXPECT_EQ(host.texts("information"), std::vector<std::string>{"Rdc to cor Done..."});
  writeCorFromRdc(host, kCorRdcBase);  // again: the same content, replaced
  EXPECT_EQ(drives.get("c/temp/bb.cor"), first);
}

TEST(WriteCorFromRdc, MissingExtentLinesGiveZeros) {
  TempDrives drives;
  drives.put("c/temp/ker5.rdc", "columns     : 5\r\nmin. X      : -1.5\r\n");
  ScriptedHost host;
  writeCorFromRdc(host, kCorRdcBase);
  // The arguments run min X, min Y, max X, max Y; only the first has a line in the file.
  EXPECT_EQ(drives.get("c/temp/bb.cor"), corText(-1.5, 0, 0, 0));
  drives.put("c/temp/ker5.rdc", "");
  writeCorFromRdc(host, kCorRdcBase);
  std::string zeros = "4\r\n";
  for (int i = 0; i < 4; ++i) zeros += "0.000000 0.000000 0.000000 0.000000 \r\n";
  EXPECT_EQ(drives.get("c/temp/bb.cor"), zeros);
}

TEST(WriteCorFromRdc, AMissingRdcIsFileNotFoundAndWritesNothing) {
  TempDrives drives;
  ScriptedHost host;
  try {
    writeCorFromRdc(host, kCorRdcBase);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
  EXPECT_FALSE(drives.exists("c/temp/bb.cor"));
  EXPECT_TRUE(host.events.empty());
}

}  // namespace
}  // namespace parvell
