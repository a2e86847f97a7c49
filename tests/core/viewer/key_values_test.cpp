/*
 * Checks the byte listing that the key-value tool writes to c/temp/Keyval.TXT: one text line per
 * input byte, grouped in blocks under numbered headers. The tests put an input on temporary
 * drives, run the tool, then read the output back through listingLines and compare whole lines or
 * counts per block. A block ends after a line feed or after 100 bytes, and byte numbering restarts
 * at 1 in the next one. Missing input and a read-only output are covered too.
 */
#include "viewer/key_values.h"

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

std::vector<std::string> listingLines(const TempDrives& d) {
  const std::string text = d.get("c/temp/Keyval.TXT");
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    // Without this break, npos + 2 would wrap round to 1 and the loop would start over without
    // end.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(KeyValues, LineFormats) {
  EXPECT_EQ(keyValueHeader(1), "Line: 1");
  EXPECT_EQ(keyValueHeader(12), "Line:12");
  // The padding to two places is a minimum: a wider number pushes the line out and is not cut.
  EXPECT_EQ(keyValueHeader(101), "Line:101");
  EXPECT_EQ(keyValueLine(1, 'A'), "    1=A= 65");
  // Byte 200 is hex c8; the value is listed unsigned, in at least three places.
  EXPECT_EQ(keyValueLine(100, 200), "  100=\xc8=200");
  // Bytes that would break the line are shown as blanks; other control bytes stay.
  EXPECT_EQ(keyValueLine(3, 13), "    3= = 13");
  EXPECT_EQ(keyValueLine(4, 10), "    4= = 10");
  EXPECT_EQ(keyValueLine(5, 0), "    5= =  0");
  EXPECT_EQ(keyValueLine(6, 9), "    6=\t=  9");
}

struct ListingCase {
  std::string name;
  std::string input;
  std::vector<std::string> expected;  // empty: checked by counts below
};

TEST(KeyValues, Listings) {
  {
    TempDrives d;
    d.put("c/temp/abd.txt", "AB\r\nD");
    ScriptedHost host;
    ASSERT_TRUE(listKeyValues(host, "c:\\temp\\abd.txt"));
    // The carriage return and the line feed count as bytes 3 and 4 of the block they end, so D is
    // byte 1 of block 2.
    EXPECT_EQ(listingLines(d), (std::vector<std::string>{"Line: 1", "    1=A= 65", "    2=B= 66", "    3= = 13",
                                                         "    4= = 10", "Line: 2", "    1=D= 68"}));
    EXPECT_TRUE(host.events.empty());
  }
  {
    TempDrives d;
    d.put("c/temp/empty.txt", "");
    ScriptedHost host;
    ASSERT_TRUE(listKeyValues(host, "c:\\temp\\empty.txt"));
    EXPECT_EQ(listingLines(d), std::vector<std::string>{"Line: 1"});
  }
  {
    // Ending with a line feed leaves an empty block header at the end.
    TempDrives d;
    d.put("c/temp/lf.txt", "x\n");
    ScriptedHost host;
    ASSERT_TRUE(listKeyValues(host, "c:\\temp\\lf.txt"));
    EXPECT_EQ(listingLines(d), (std::vector<std::string>{"Line: 1", "    1=x=120", "    2= = 10", "Line: 2"}));
  }
}

// Counts of byte lines per block for inputs without line feeds.
TEST(KeyValues, BlocksOfAHundredBytesAndAtMostAHundredBlocks) {
  struct Case {
    std::size_t size;
    std::vector<int> blockSizes;
    std::string lastLine;
  };
  // 250 bytes split into 100 + 100 + 50. 10000 bytes fill exactly 100 blocks, and 25000 give the
  // same listing because bytes past the 10000th are not listed.
  for (const Case& c : {Case{250, {100, 100, 50}, "   50=x=120"}, Case{10000, std::vector<int>(100, 100), "Line:101"},
                        Case{25000, std::vector<int>(100, 100), "Line:101"}}) {
    TempDrives d;
    d.put("c/temp/in.bin", std::string(c.size, 'x'));
    writeKeyValues("c:\\temp\\in.bin");
    const std::vector<std::string> lines = listingLines(d);
    std::vector<int> sizes;
    for (const auto& line : lines) {
      // Byte lines begin with a padded number, so this prefix marks only headers.
      if (line.rfind("Line:", 0) == 0) {
        sizes.push_back(0);
      } else {
        ASSERT_FALSE(sizes.empty());
        ++sizes.back();
      }
    }
    // A full last block is followed by a header with no bytes under it, such as Line:101, which
    // would count as a block of 0.
    if (sizes.back() == 0) sizes.pop_back();  // the closing header
    EXPECT_EQ(sizes, c.blockSizes) << c.size;
    EXPECT_EQ(lines.back(), c.lastLine) << c.size;
  }
}

TEST(KeyValues, MissingFileAsksToLoadFirstAndWritesNothing) {
  for (const std::string& name : {std::string(), std::string("c:\\temp\\none.dat")}) {
    TempDrives d;
    ScriptedHost host;
    EXPECT_FALSE(listKeyValues(host, name));
    EXPECT_EQ(host.texts("information"), std::vector<std::string>{name + " Load the file first..."});
    EXPECT_FALSE(d.exists("c/temp/Keyval.TXT"));
  }
}

TEST(KeyValues, UnwritableOutputFailsAndKeepsTheEarlierListing) {
  TempDrives d;
  d.put("c/temp/in.txt", "abc");
  const auto out = d.put("c/temp/Keyval.TXT", "earlier");
  // The input is good here, so the error can only come from replacing the listing.
  files::setReadOnly(out, true);
  ScriptedHost host;
  try {
    listKeyValues(host, "c:\\temp\\in.txt");
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_STREQ(e.what(), "File access denied");
  }
  EXPECT_EQ(d.get("c/temp/Keyval.TXT"), "earlier");
}

}  // namespace
}  // namespace parvell
