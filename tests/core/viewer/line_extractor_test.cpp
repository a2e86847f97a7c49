/*
 * Checks the tool that skips a header, then copies a given number of fixed-length lines to
 * c/temp/zfile.out, each followed by a marker carrying the next line's number. Past the end of the
 * input, the last byte read fills the remaining places. Expected output is spelled out for small
 * or odd cases and computed by model for the others. The last tests cover how names are matched
 * and that a failed run keeps the earlier output.
 */
#include "viewer/line_extractor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "scripted_host.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::TempDrives;

std::string bytesOf(std::size_t n) {
  std::string s(n, '\0');
  // 31 is odd, so any 256 bytes in a row all differ (7, 38, 69, ...) and a copy shifted by a few
  // bytes shows up.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 31 + 7);
  return s;
}

// What the extractor writes, byte by byte, straight from its description.
std::string model(const std::string& input, int h, int l, int n) {
  std::string out = "Set Courier & view\r\n    1:";
  std::size_t at = 0;
  char last = ' ';
  // at() throws if the header is longer than the input, while the copy loop below tolerates
  // running out. The last header byte stays in last as the possible filler.
  for (int i = 0; i < h; ++i) last = input.at(at++);
  for (int i = 1; i <= n; ++i) {
    for (int j = 0; j < l; ++j) {
      if (at < input.size()) last = input[at++];
      out += last;
    }
    out += lineMarker(i + 1);
  }
  return out;
}

TEST(LineMarker, EightBytesWhateverTheNumber) {
  // The number is padded to five places and the whole cut to eight bytes, CR LF included: 100000
  // loses its colon and 1234567 its last digit. 2147483648 is one more than a signed 32-bit
  // integer holds.
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {2, "\r\n    2:"},       {99999, "\r\n99999:"},      {100000, "\r\n100000"},
      {1234567, "\r\n123456"}, {2147483648, "\r\n214748"},
  };
  for (const auto& [k, text] : cases) EXPECT_EQ(lineMarker(k), text) << k;
  EXPECT_EQ(kExtractOpening.size(), 26u);
}

struct ExtractCase {
  std::size_t inputSize;
  std::string h, l, n;
  std::string expected;  // empty: the model's answer
};

TEST(LineExtractor, OutputByteForByte) {
  const std::string in150 = bytesOf(150);
  const std::string opening(kExtractOpening);
  const std::vector<ExtractCase> cases = {
      // The first 100 bytes, then bytes 101..150 and 50 copies of byte 150.
      {150, "0", "100", "2",
       opening + in150.substr(0, 100) + "\r\n    2:" + in150.substr(100) + std::string(50, in150[149]) + "\r\n    3:"},
      {150, "0", "100", "0", opening},
      {150, "0", "100", "abc", opening},
      {150, "0", "100", "-4", opening},
      {150, "0", "0", "3", opening + "\r\n    2:\r\n    3:\r\n    4:"},
      {150, "0", "-1", "2", opening + "\r\n    2:\r\n    3:"},
      // An empty input with no header: the filler is a blank.
      {0, "0", "3", "2", opening + "   \r\n    2:   \r\n    3:"},
      // The header is all there is: its last byte fills the line.
      {150, "150", "4", "1", opening + std::string(4, in150[149]) + "\r\n    2:"},
      {150, " 20 ", "7", "3", ""},
      {150, "-5", "60", "3", ""},
      // Lines that straddle the reader's 64 KiB buffer, and run far past the input's end.
      {200000, "7", "70001", "4", ""},
  };
  for (const auto& c : cases) {
    TempDrives d;
    const std::string input = bytesOf(c.inputSize);
    d.put("c/temp/zfile.inp", input);
    ScriptedHost host;
    // The file field keeps its default, which has to lead to the zfile.inp put above.
    LineExtractorFields fields;
    fields.header = c.h;
    fields.lineSize = c.l;
    fields.lines = c.n;
    runLineExtractor(host, fields);
    // stoi would throw on "abc", so such a case must spell out its answer; it does accept the
    // blanks in " 20 ". A header of -5 counts as 0.
    const std::string expected = c.expected.empty()
                                     ? model(input, std::max(0, std::stoi(c.h)), std::stoi(c.l), std::stoi(c.n))
                                     : c.expected;
    EXPECT_EQ(d.get("c/temp/zfile.out"), expected) << c.inputSize << " h=" << c.h << " L=" << c.l << " n=" << c.n;
    EXPECT_EQ(host.texts("information"), std::vector<std::string>{"c:\\temp\\zfile.out created..."});
  }
}

TEST(LineExtractor, FieldsAreTrimmedAndNamesMatchedWithoutCase) {
  TempDrives d;
  d.put("c/temp/Tape.RAW", "abcdef");
  ScriptedHost host;
  LineExtractorFields fields;
  // The blanks, the tab and the letter case all differ from the name on disk, Tape.RAW. The header
  // skips "ab", leaving "cd" and "ef" as the two lines.
  fields.file = "  c:\\TEMP\\tape.raw\t";
  fields.header = "2";
  fields.lineSize = "2";
  fields.lines = "2";
  runLineExtractor(host, fields);
  EXPECT_EQ(d.get("c/temp/zfile.out"), std::string(kExtractOpening) + "cd\r\n    2:ef\r\n    3:");
}

TEST(LineExtractor, FailuresLeaveTheEarlierOutput) {
  struct FailCase {
    const char* input;  // nullptr: no input file
    const char* header;
    const char* message;
  };
  // Only a header longer than the input, here 11 of 10 bytes, is an error; lines that run past the
  // end are filled.
  for (const FailCase& c :
       {FailCase{"0123456789", "11", "Read beyond end of file"}, FailCase{nullptr, "0", "File not found"}}) {
    TempDrives d;
    if (c.input) d.put("c/temp/zfile.inp", c.input);
    d.put("c/temp/zfile.out", "earlier run");
    ScriptedHost host;
    LineExtractorFields fields;
    fields.header = c.header;
    try {
      runLineExtractor(host, fields);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const RunError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(d.get("c/temp/zfile.out"), "earlier run");
    // The failure reaches the caller as an exception alone, with no message shown through the
    // host.
    EXPECT_TRUE(host.events.empty());
  }
}

}  // namespace
}  // namespace parvell
