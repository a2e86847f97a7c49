// view, fileout, keyval and tabwld end to end, in-process.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "temp_drives.h"
#include "viewer/big_file_viewer.h"
#include "viewer/line_extractor.h"

namespace parvell::cli {
namespace {

using testing::CliRun;
using testing::TempDrives;

// The drives option goes in front of the subcommand, so a test passes only what follows it:
// {"view", file} runs as --drives, the root, view, file. The vector is taken by value because it
// is changed here.
CliRun run(const TempDrives& d, std::vector<std::string> args) {
  args.insert(args.begin(), {"--drives", d.root().string()});
  return testing::runCli(args);
}

// The 26-letter cycle does not divide a 100-byte row, so neighbouring rows differ: row 1 starts
// with 'a', row 2 with 'w' (100 % 26 = 22). A page taken from the wrong place therefore shows
// different text.
std::string pattern(std::size_t n) {
  std::string s(n, ' ');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

TEST(CliView, PagesAsLoadAndNextShowThem) {
  TempDrives d;
  // At 100 bytes a row this gives 250 full rows and a last one of 50 bytes, so the third page is a
  // short one.
  const std::string bytes = pattern(25'050);
  d.put("c/temp/data.bin", bytes);
  // Page 1 is what LOAD shows; page N what N-1 NEXTs later show, past the end included.
  BigFileViewer reference;
  reference.open("c:\\temp\\data.bin");
  std::vector<std::string> pages;
  for (int i = 0; i < 3; ++i) pages.push_back(reference.next());  // 251 rows: 3 pages
  // Past the end, the last page, as the help says and --row and --offset give (never NEXT's one
  // blank row there).
  for (int n = 1; n <= 5; ++n) {
    const CliRun r = run(d, {"view", "c:\\temp\\data.bin", "--page", std::to_string(n)});
    EXPECT_EQ(r.status, 0) << r.err;
    // Pages count from 1 and the vector from 0; pages 4 and 5 are held to index 2, the last page.
    EXPECT_EQ(r.out, pages[static_cast<std::size_t>(std::min(n, 3) - 1)]) << "page " << n;
  }
  EXPECT_EQ(run(d, {"view", "c:\\temp\\data.bin"}).out, pages[0]);
  EXPECT_EQ(run(d, {"view", "--page=3", "c:\\temp\\data.bin"}).out, pages[2]);
  // The number still fits a signed 64-bit integer, but multiplied by the 10,000 bytes of a page it
  // would not, so this checks that a huge page number ends on the last page too.
  EXPECT_EQ(run(d, {"view", "c:\\temp\\data.bin", "--page", "9000000000000000000"}).out, pages[2]);
  EXPECT_EQ(run(d, {"view", "c:\\temp\\data.bin", "--row", "9000"}).out, pages[2]);
  // A file of exactly three pages, and an empty one.
  d.put("c/temp/even.bin", pattern(30'000));
  BigFileViewer even;
  even.open("c:\\temp\\even.bin");
  // Pages 1 and 2 are read and dropped, since only the next call gives the third page.
  even.next(), even.next();
  const std::string third = even.next();
  EXPECT_EQ(run(d, {"view", "c:\\temp\\even.bin", "--page", "4"}).out, third);
  d.put("c/temp/empty.bin", "");
  BigFileViewer empty;
  empty.open("c:\\temp\\empty.bin");
  EXPECT_EQ(run(d, {"view", "c:\\temp\\empty.bin", "--page", "7"}).out, empty.next());
}

TEST(CliView, RowAndOffsetOnASparseTenGigabyteFile) {
  TempDrives d;
  const auto path = d.temp() / "huge.bin";
  constexpr std::int64_t size = 10'000'000'000;
  // Row 76 543 211 lies far beyond 2^32 bytes.
  const std::string why = TempDrives::sparse(path, size, {{7'654'321'000, "deep"}, {size - 4, "tail"}});
  if (!why.empty()) GTEST_SKIP() << "no sparse 10 GB file here: " << why;
  const std::string file = "c:\\temp\\huge.bin";
  BigFileViewer reference;
  reference.open(file);
  const std::string deep = reference.goToRow(76'543'211);
  const std::string lastRow = reference.goToRow(100'000'000);   // a page of the last row alone
  const std::string lastPage = reference.goToRow(200'000'000);  // past the end: where NEXT stops
  // These checks pin the reference pages themselves, since the loop below only compares the
  // command with them. The 16 characters are the row number and bar (10), "deep" and two dots for
  // unwritten zero bytes.
  ASSERT_EQ(deep.substr(0, 16), "76543211 |deep..");
  ASSERT_NE(lastRow.find("tail|"), std::string::npos);
  ASSERT_NE(lastPage.find("99999901 |"), std::string::npos);
  ASSERT_NE(lastPage.find("tail|"), std::string::npos);

  struct Case {
    std::vector<std::string> options;
    // Points at one of the reference strings above, which outlive the loop.
    const std::string* page;
  };
  for (const Case& c : std::vector<Case>{
           {{"--row", "76543211"}, &deep},
           {{"--row=76543211"}, &deep},
           {{"--offset", "7654321000"}, &deep},
           {{"--offset", "7654321099"}, &deep},  // the row's last byte
           {{"--row", "100000000"}, &lastRow},   // the file's last row
           {{"--offset", "9999999900"}, &lastRow},
           {{"--offset", "9999999999"}, &lastRow},  // the file's last byte
           {{"--row", "99999901"}, &lastPage},      // the last page's first row
           {{"--row", "100000001"}, &lastPage},     // one row past the end
           {{"--row", "9000000000000000000"}, &lastPage},
           {{"--offset", "10000000000"}, &lastPage},  // one byte past the end
       }) {
    std::vector<std::string> args{"view", file};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun r = run(d, args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, *c.page) << c.options[0] << " " << c.options.back();
  }
  // The deep page is the one NEXT shows after TOP and enough NEXTs: rulers and numbers included.
  EXPECT_EQ(run(d, {"view", file, "--row", "76543201"}).out, run(d, {"view", file, "--page", "765433"}).out);
}

TEST(CliView, ErrorsAndUsage) {
  TempDrives d;
  d.put("c/temp/data.bin", "x");
  const CliRun missing = run(d, {"view", "c:\\temp\\none.bin"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            testing::fileAtFault(d.root(), "c:\\temp\\none.bin", "c/temp/none.bin") + ": File not found\n");
  // Usage errors give status 2, where a file that fails gives 1. The files "a" and "b" were never
  // created, so status 2 there also shows that the arguments are judged before a file is opened.
  // --page, --row and --offset exclude each other even when each value is valid.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"view"},
           {"view", "a", "b"},
           {"view", "c:\\temp\\data.bin", "--page", "0"},
           {"view", "c:\\temp\\data.bin", "--page", "x"},
           {"view", "c:\\temp\\data.bin", "--page"},
           {"view", "c:\\temp\\data.bin", "--pages", "2"},
           {"view", "c:\\temp\\data.bin", "--row", "0"},
           {"view", "c:\\temp\\data.bin", "--row", "-5"},
           {"view", "c:\\temp\\data.bin", "--row", "@100"},
           {"view", "c:\\temp\\data.bin", "--offset", "-1"},
           {"view", "c:\\temp\\data.bin", "--offset", "1e9"},
           {"view", "c:\\temp\\data.bin", "--offset"},
           {"view", "c:\\temp\\data.bin", "--row", "2", "--offset", "5"},
           {"view", "c:\\temp\\data.bin", "--page", "2", "--row", "5"},
           {"fileout", "--lines", "ten"},
           {"fileout", "--header", "99999999999"},
           {"fileout", "a", "b"},
           {"keyval"},
           {"tabwld", "extra"},
       }) {
    const CliRun r = run(d, args);
    EXPECT_EQ(r.status, 2) << args[0] << " " << (args.size() > 1 ? args.back() : "");
    EXPECT_NE(r.err.find("usage: parvell-cli"), std::string::npos);
  }
}

TEST(CliFileout, DefaultsAndOptions) {
  TempDrives d;
  d.put("c/temp/zfile.inp", pattern(250));
  CliRun r = run(d, {"fileout"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "c:\\temp\\zfile.out created...\n");
  const std::string out = d.get("c/temp/zfile.out");
  // Each line takes 100 data bytes, a line end and the six-character label of the next line, 108
  // in all. The count stays at 10,000 lines although the input has only 250 bytes, and the label
  // after the last line is written as well.
  EXPECT_EQ(out.size(), 26u + 10000u * (100 + 8));
  EXPECT_EQ(out.substr(out.size() - 8), "\r\n10001:");

  d.put("c/temp/rec.raw", "HHHabcdefgh");
  r = run(d, {"fileout", "c:\\temp\\rec.raw", "--header", "3", "--line-size=4", "--lines", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The header option skips "HHH", and the remaining eight bytes fill exactly two lines of four.
  EXPECT_EQ(d.get("c/temp/zfile.out"), std::string(kExtractOpening) + "abcd\r\n    2:efgh\r\n    3:");

  // The input has 11 bytes, so a header of 12 reaches past its end and the run fails.
  r = run(d, {"fileout", "c:\\temp\\rec.raw", "--header", "12"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            testing::fileAtFault(d.root(), "c:\\temp\\rec.raw", "c/temp/rec.raw") + ": Read beyond end of file\n");
}

TEST(CliKeyval, PrintsTheListingOrAsksForAFile) {
  TempDrives d;
  d.put("c/temp/abd.txt", "AB\r\nD");
  CliRun r = run(d, {"keyval", "c:\\temp\\abd.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The line end's own bytes, 13 and 10, are listed as entries 3 and 4 of their line and shown as
  // blanks. Numbering restarts on the next line, which is listed though no line end closes it.
  EXPECT_EQ(r.out, "Line: 1\n    1=A= 65\n    2=B= 66\n    3= = 13\n    4= = 10\nLine: 2\n    1=D= 68\n");
  // The saved listing ends its lines with CR LF, the printed one with LF alone.
  EXPECT_EQ(d.get("c/temp/Keyval.TXT").substr(0, 9), "Line: 1\r\n");

  r = run(d, {"keyval", "c:\\temp\\none.txt"});
  EXPECT_EQ(r.status, 1);
  // Unlike the other commands' file errors, this message is expected on the normal output, though
  // the status is still 1.
  EXPECT_EQ(r.out, "c:\\temp\\none.txt Load the file first...\n");
}

TEST(CliTabwld, WritesBothFiles) {
  TempDrives d;
  d.put("c/yy/Bkg24.cs", "AB");
  CliRun r = run(d, {"tabwld"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Done tab-wld...\n");
  EXPECT_EQ(d.get("c/yy/out.txt"), "A= 65\r\nB= 66\r\n");
  EXPECT_EQ(d.get("c/yy/aa.cs").size(), 68u);

  // The command takes no file name, so removing its fixed input is how the failure is brought
  // about.
  std::filesystem::remove(d.yy() / "Bkg24.cs");
  r = run(d, {"tabwld"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, testing::fileAtFault(d.root(), "c:\\yy\\Bkg24.cs", "c/yy/Bkg24.cs") + ": File not found\n");
}

}  // namespace
}  // namespace parvell::cli
