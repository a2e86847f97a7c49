/*
 * Checks tabToWld, which reads c:\yy\Bkg24.cs and writes two files beside it: out.txt, a listing
 * with one line per input byte, and aa.cs, a fixed block of 68 bytes that does not depend on the
 * input. Most tests run it on temporary drives with a ScriptedHost that records the message boxes,
 * then compare the files byte for byte.
 */
#include "tabwld/tab_to_wld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "scripted_host.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::TempDrives;
using namespace std::string_literals;

// The s suffix keeps the zero bytes, which would end a plain literal. "\x0e" stands apart from
// "DMA" because D is a hex digit and would be read as part of the escape.
const std::string kAaCs = "\x00\x12"s + "Latitude/Longitude" + "\x00\x08"s + "Indian 1975 (Thailand)" + "\x0e"s +
                          "DMA 10x10 (Global)" + "\x05"s + "\x00\x00\x00\x00"s;

TEST(TabToWld, FixedFileBytes) {
  ASSERT_EQ(kAaCs.size(), 68u);
  EXPECT_EQ(std::string(tabWldTemplateBytes()), kAaCs);
  EXPECT_EQ(kAaCs.substr(45, 18), "DMA 10x10 (Global)");
  EXPECT_EQ(kAaCs[44], '\x0e');
  EXPECT_EQ(kAaCs[63], '\x05');
}

// A line is the raw byte, "=" and its code right-aligned in three places. The line end is not part
// of it; the listing file adds CR LF.
TEST(TabToWld, ListingLines) {
  EXPECT_EQ(byteListingLine(65), "A= 65");
  EXPECT_EQ(byteListingLine(7), "\x07=  7");
  EXPECT_EQ(byteListingLine(200), "\xc8=200");
  EXPECT_EQ(byteListingLine(0), "\x00=  0"s);
  EXPECT_EQ(byteListingLine(10), "\n= 10");
}

TEST(TabToWld, RunsOnItsFixedFiles) {
  struct Case {
    std::string input;
    std::string listing;
  };
  // CR, LF and zero bytes in the input are listed like any others, so the file must be read as
  // binary.
  for (const Case& c : {Case{"", ""}, Case{"A\x07\xc8", "A= 65\r\n\x07=  7\r\n\xc8=200\r\n"},
                        Case{"\r\n\x00"s, "\r= 13\r\n\n= 10\r\n\x00=  0\r\n"s}}) {
    TempDrives d;
    d.put("c/yy/Bkg24.cs", c.input);
    ScriptedHost host;
    tabToWld(host);
    EXPECT_EQ(d.get("c/yy/out.txt"), c.listing);
    EXPECT_EQ(d.get("c/yy/aa.cs"), kAaCs);
    EXPECT_EQ(host.texts("information"), std::vector<std::string>{"Done tab-wld..."});
  }
}

TEST(TabToWld, SecondRunReplacesBothOutputs) {
  TempDrives d;
  // The first listing is 100000 lines of 7 bytes; nothing of it may remain after the second run.
  d.put("c/yy/bkg24.CS", std::string(100000, 'q'));  // names match without regard to case
  ScriptedHost host;
  tabToWld(host);
  d.put("c/yy/bkg24.CS", "z");
  tabToWld(host);
  EXPECT_EQ(d.get("c/yy/out.txt"), "z=122\r\n");
  EXPECT_EQ(d.get("c/yy/aa.cs"), kAaCs);
}

TEST(TabToWld, ReadOnlyInputIsRead) {
  TempDrives d;
  files::setReadOnly(d.put("c/yy/Bkg24.cs", "A"), true);
  ScriptedHost host;
  tabToWld(host);
  EXPECT_EQ(d.get("c/yy/out.txt"), "A= 65\r\n");
}

TEST(TabToWld, FailuresLeaveTheOutputsAlone) {
  {
    TempDrives d;  // no input
    d.put("c/yy/out.txt", "old listing");
    d.put("c/yy/aa.cs", "old");
    ScriptedHost host;
    try {
      tabToWld(host);
      FAIL() << "no error";
    } catch (const RunError& e) {
      EXPECT_STREQ(e.what(), "File not found");
    }
    // Unchanged outputs show that the input is opened before either output is touched.
    EXPECT_EQ(d.get("c/yy/out.txt"), "old listing");
    EXPECT_EQ(d.get("c/yy/aa.cs"), "old");
    EXPECT_TRUE(host.events.empty());
  }
  {
    TempDrives d;
    std::filesystem::remove_all(d.yy());
    ScriptedHost host;
    EXPECT_THROW(tabToWld(host), RunError);
    // A missing folder is an error and is not created on the way.
    EXPECT_FALSE(d.exists("c/yy"));
  }
}

}  // namespace
}  // namespace parvell
