#include "viewer/big_file_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "temp_drives.h"

namespace parvell {
namespace {

using testing::TempDrives;

std::vector<std::string> linesOf(const std::string& page) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < page.size()) {
    const std::size_t nl = page.find('\n', start);
    EXPECT_NE(nl, std::string::npos) << "every line ends with a line feed";
    if (nl == std::string::npos) break;
    lines.push_back(page.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

std::string blankRow(long long k) { return viewerRow(k, ""); }

// Rows 'first'..'first + count - 1' of a page that starts at a row count that is a multiple of 100,
// with their rulers, built independently of the viewer from the file's bytes.
std::vector<std::string> expectedPage(const std::string& bytes, long long firstRow, long long rows,
                                      std::size_t firstByte) {
  std::vector<std::string> lines;
  for (long long r = 0; r < rows; ++r) {
    const long long k = firstRow + r;
    if (k % 20 == 1) {
      lines.emplace_back();
      lines.emplace_back(kViewerRuler);
    }
    const std::size_t at = firstByte + static_cast<std::size_t>(r) * 100;
    lines.push_back(viewerRow(k, at < bytes.size() ? bytes.substr(at, 100) : std::string()));
  }
  return lines;
}

std::string patternBytes(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('A' + (i * 7 + i / 100) % 26);
  return s;
}

TEST(ViewerRow, LayoutAndShownBytes) {
  const std::string blank = blankRow(1);
  EXPECT_EQ(
      blank, "     1 |" + [] {
        std::string g;
        for (int i = 0; i < 10; ++i) g += "          |";
        return g;
      }());
  EXPECT_EQ(blank.size(), 118u);
  EXPECT_EQ(kViewerRuler.size(), 118u);
  // The ruler's bars stand above the rows' bars.
  for (std::size_t i = 0; i < 118; ++i) {
    EXPECT_EQ(kViewerRuler[i] == '|', blank[i] == '|') << "column " << i;
  }
  EXPECT_EQ(viewerRow(7, "0123456789abcdefghijX"),
            "     7 |0123456789|abcdefghij|X         |          |"
            "          |          |          |          |          |          |");
  // Codes 32 to 128 show as themselves, everything else as a dot; CR LF is two dots.
  const std::string some = std::string("a\r\nb\t") + '\0' + '\x1f' + ' ' + '\x7f' + '\x80' + '\x81' + '\xff';
  EXPECT_EQ(viewerRow(3, some).substr(8, 13), "a..b... \x7f\x80|..");
  EXPECT_EQ(viewerRow(999999, "").size(), 118u);
  EXPECT_EQ(viewerRow(1000000, "").size(), 119u);
  EXPECT_EQ(viewerRow(1000000, "").substr(0, 9), "1000000 |");
  // More than a row's worth of bytes: only the first 100 are shown.
  EXPECT_EQ(viewerRow(1, std::string(150, 'x')), viewerRow(1, std::string(100, 'x')));
}

TEST(BigFileViewer, EmptyFileShowsOneBlankRow) {
  TempDrives d;
  d.put("c/temp/empty.bin", "");
  BigFileViewer v;
  v.open("c:\\temp\\empty.bin");
  const std::vector<std::string> page = {"", std::string(kViewerRuler), blankRow(1)};
  EXPECT_EQ(linesOf(v.next()), page);
  EXPECT_EQ(v.rowsBefore(), 0);
  EXPECT_EQ(linesOf(v.next()), page);
  EXPECT_EQ(linesOf(v.top()), page);
}

TEST(BigFileViewer, FileOfExactly100BytesThenNext) {
  TempDrives d;
  const std::string bytes = patternBytes(100);
  d.put("c/temp/h.bin", bytes);
  BigFileViewer v;
  v.open("c:\\temp\\h.bin");
  EXPECT_EQ(linesOf(v.next()), (std::vector<std::string>{"", std::string(kViewerRuler), viewerRow(1, bytes)}));
  // A file that ends with a full row: the next page is the ruler and a blank row numbered 1.
  EXPECT_EQ(linesOf(v.next()), (std::vector<std::string>{"", std::string(kViewerRuler), blankRow(1)}));
  EXPECT_EQ(v.rowsBefore(), 0);
}

TEST(BigFileViewer, FileOf10001BytesPagesThenStops) {
  TempDrives d;
  const std::string bytes = patternBytes(10001);
  d.put("c/temp/big.bin", bytes);
  BigFileViewer v;
  v.open("c:\\temp\\big.bin");
  const std::vector<std::string> first = linesOf(v.next());
  EXPECT_EQ(first, expectedPage(bytes, 1, 100, 0));
  EXPECT_EQ(first.size(), 110u);  // 100 rows, 5 rulers each after an empty line
  EXPECT_EQ(v.rowsBefore(), 100);
  const std::vector<std::string> last = {"", std::string(kViewerRuler), viewerRow(101, bytes.substr(10000))};
  EXPECT_EQ(linesOf(v.next()), last);
  EXPECT_EQ(v.rowsBefore(), 100);
  EXPECT_EQ(linesOf(v.next()), (std::vector<std::string>{"", std::string(kViewerRuler), blankRow(101)}));
  EXPECT_EQ(linesOf(v.top()), first);
}

TEST(BigFileViewer, PageEndingMidPageStopsAtTheLastByteRow) {
  TempDrives d;
  const std::string bytes = patternBytes(10000 + 2550);
  d.put("c/temp/m.bin", bytes);
  BigFileViewer v;
  v.open("c:\\temp\\m.bin");
  v.next();
  // Rows 101..126; the last holds 50 bytes and blanks.
  EXPECT_EQ(linesOf(v.next()), expectedPage(bytes, 101, 26, 10000));
  EXPECT_EQ(v.rowsBefore(), 100);
  EXPECT_EQ(v.position(), 12550);
}

// skipPages must leave exactly the state of that many NEXTs, at every boundary of a page.
TEST(BigFileViewer, SkippingPagesEqualsRepeatedNext) {
  TempDrives d;
  for (std::size_t size : {0, 1, 99, 100, 101, 9999, 10000, 10001, 19999, 20000, 20001, 35000}) {
    const std::string bytes = patternBytes(size);
    d.put("c/temp/s.bin", bytes);
    for (int count = 0; count <= 5; ++count) {
      BigFileViewer stepped, skipped;
      stepped.open("c:\\temp\\s.bin");
      skipped.open("c:\\temp\\s.bin");
      for (int i = 0; i < count; ++i) stepped.next();
      skipped.skipPages(count);
      EXPECT_EQ(skipped.rowsBefore(), stepped.rowsBefore()) << size << " bytes, " << count;
      EXPECT_EQ(skipped.position(), stepped.position()) << size << " bytes, " << count;
      EXPECT_EQ(skipped.next(), stepped.next()) << size << " bytes, " << count;
    }
  }
}

TEST(BigFileViewer, NextAndTopBeforeAnyFileAreIoError103) {
  BigFileViewer v;
  for (auto action : {+[](BigFileViewer& x) { x.next(); }, +[](BigFileViewer& x) { x.top(); },
                      +[](BigFileViewer& x) { x.skipPages(1); }}) {
    try {
      action(v);
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.ioCode(), 103);
      EXPECT_STREQ(e.what(), "I/O error 103");
    }
  }
}

TEST(BigFileViewer, RowMillionWidensTheRow) {
  TempDrives d;
  // Rows 999 901 .. 1 000 000 form page 10 000; a sparse file keeps the test small on disk.
  const auto path = d.temp() / "sparse.bin";
  std::ofstream(path, std::ios::binary).close();
  std::filesystem::resize_file(path, 100'000'050);
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(99'999'900);
    f << "\r\nlast row";
    f.seekp(100'000'000);
    f << "row 1000001";
  }
  BigFileViewer v;
  v.open(path.string());
  v.skipPages(9999);
  const std::vector<std::string> page = linesOf(v.next());
  ASSERT_EQ(page.size(), 110u);
  EXPECT_EQ(page[page.size() - 2].size(), 118u);
  EXPECT_EQ(page.back().size(), 119u);
  EXPECT_EQ(page.back().substr(0, 20), "1000000 |..last row|");
  EXPECT_EQ(v.rowsBefore(), 1'000'000);
  EXPECT_EQ(linesOf(v.next()).back().substr(0, 20), "1000001 |row 100000|");
}

TEST(BigFileViewer, TenGigabyteFileUses64BitOffsets) {
  TempDrives d;
  const auto path = d.temp() / "huge.bin";
  constexpr std::int64_t size = 10'000'000'000;
  const std::string why = TempDrives::sparse(path, size, {{size - 10, "tail bytes"}, {4'300'000'000, "middle"}});
  if (!why.empty()) GTEST_SKIP() << "no sparse 10 GB file here: " << why;
  BigFileViewer v;
  v.open(path.string());
  v.skipPages(430'000);  // byte 4 300 000 000 starts row 43 000 001, the first of page 430 001
  EXPECT_EQ(v.rowsBefore(), 43'000'000);
  std::vector<std::string> page = linesOf(v.next());
  EXPECT_EQ(page[2].substr(0, 18), "43000001 |middle..");
  EXPECT_EQ(v.rowsBefore(), 43'000'100);

  // 10 000 000 000 bytes are exactly 1 000 000 pages; the last one ends with a full row.
  v.open(path.string());
  v.skipPages(999'999);
  page = linesOf(v.next());
  ASSERT_EQ(page.size(), 110u);
  EXPECT_EQ(page.back().size(), 121u);
  EXPECT_EQ(page.back().substr(0, 11), "100000000 |");
  EXPECT_EQ(page.back().substr(page.back().size() - 12), "|tail bytes|");
  EXPECT_EQ(v.rowsBefore(), 99'999'900);
  EXPECT_EQ(v.position(), size);
  EXPECT_EQ(linesOf(v.next()), (std::vector<std::string>{"", std::string(kViewerRuler), blankRow(99'999'901)}));
}

// Go to and PREV on a file of 251 rows (the last holds 50 bytes): every page as NEXT would
// show it from its first row, with rulers before rows 1, 21, 41, ...
TEST(BigFileViewer, GoToRowOrOffsetAndPrevious) {
  TempDrives d;
  const std::string bytes = patternBytes(25050);
  d.put("c/temp/g.bin", bytes);
  BigFileViewer v;
  v.open("c:\\temp\\g.bin");
  const auto lastPage = expectedPage(bytes, 201, 51, 20000);
  struct Case {
    std::string target;
    std::vector<std::string> page;
  };
  const std::vector<Case> cases = {
      {"1", expectedPage(bytes, 1, 100, 0)},
      {"150", expectedPage(bytes, 150, 100, 14900)},  // a page that does not start on a ruler
      {"251", expectedPage(bytes, 251, 1, 25000)},    // the row of the last byte
      {"252", lastPage},                              // past the end: the page NEXT stops on
      {"9223372036854775807", lastPage},
      {"0", expectedPage(bytes, 1, 100, 0)},
      {"-5", expectedPage(bytes, 1, 100, 0)},
      {"@0", expectedPage(bytes, 1, 100, 0)},
      {"@14999", expectedPage(bytes, 150, 100, 14900)},  // the row holding that byte
      {" @25049 ", expectedPage(bytes, 251, 1, 25000)},
      {"@25050", lastPage},
      {"@9223372036854775807", lastPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("go to '" + c.target + "'");
    EXPECT_EQ(linesOf(v.goTo(parseViewerTarget(c.target))), c.page);
  }

  // NEXT goes on from a page reached by go to; PREV goes back a page at a time and stays on the
  // first page.
  v.goToRow(150);
  EXPECT_EQ(linesOf(v.next()), expectedPage(bytes, 250, 2, 24900));
  EXPECT_EQ(linesOf(v.previous()), expectedPage(bytes, 150, 100, 14900));
  EXPECT_EQ(linesOf(v.previous()), expectedPage(bytes, 50, 100, 4900));
  EXPECT_EQ(linesOf(v.previous()), expectedPage(bytes, 1, 100, 0));
  EXPECT_EQ(linesOf(v.previous()), expectedPage(bytes, 1, 100, 0));
  v.top();
  v.next();
  v.next();
  EXPECT_EQ(linesOf(v.previous()), expectedPage(bytes, 101, 100, 10000));
  EXPECT_EQ(linesOf(v.next()), expectedPage(bytes, 201, 51, 20000));
}

TEST(BigFileViewer, GoToAndPreviousNeedAFileAndATarget) {
  BigFileViewer v;
  for (const auto& run :
       std::vector<std::function<void()>>{[&] { v.previous(); }, [&] { v.goToRow(1); }, [&] { v.goToOffset(0); }}) {
    try {
      run();
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      EXPECT_EQ(std::string(e.what()), "I/O error 103");
    }
  }
  for (const char* text : {"", "@", "abc", "12a", "@ 5", "1.5", "+5", "99999999999999999999"}) {
    SCOPED_TRACE(std::string("'") + text + "'");
    EXPECT_THROW(parseViewerTarget(text), RunError);
  }
}

TEST(BigFileViewer, GoToDeepInATenGigabyteFile) {
  TempDrives d;
  const auto path = d.temp() / "huge.bin";
  constexpr std::int64_t size = 10'000'000'000;
  const std::string why = TempDrives::sparse(path, size, {{7'654'321'000, "deep"}});
  if (!why.empty()) GTEST_SKIP() << "no sparse 10 GB file here: " << why;
  BigFileViewer v;
  v.open(path.string());
  std::vector<std::string> page = linesOf(v.goToOffset(7'654'321'050));
  EXPECT_EQ(page[0].substr(0, 16), "76543211 |deep..");  // no ruler: 76543211 is not 1 after 20s
  page = linesOf(v.goToRow(76'543'211));
  EXPECT_EQ(page[0].substr(0, 16), "76543211 |deep..");
  page = linesOf(v.goToRow(200'000'000));
  EXPECT_EQ(page[2].substr(0, 11), "99999901 |.");
  EXPECT_EQ(page.back().substr(0, 11), "100000000 |");
}

// Where the page shown last stands, and the line that says so, as the viewer moves through a file
// of 250 rows and a half (three pages, the last one short).
TEST(ViewerPlace, FollowsEveryMove) {
  TempDrives d;
  const auto path = d.put("c/temp/place.dat", std::string(25050, 'p'));
  BigFileViewer v;
  EXPECT_THROW(v.place(), RunError);
  v.open(path.string());
  struct Step {
    std::function<void()> move;
    ViewerPlace place;
    std::string text;
  };
  const std::vector<Step> steps = {
      {[&] { v.next(); }, {1, 100, 251, 25050, false}, "rows 1-100 of 251 (25050 bytes)"},
      {[&] { v.next(); }, {101, 200, 251, 25050, false}, "rows 101-200 of 251 (25050 bytes)"},
      {[&] { v.next(); }, {201, 251, 251, 25050, true}, "rows 201-251 of 251: end of file"},
      // NEXT at the end: one blank row numbered like the last page's first.
      {[&] { v.next(); }, {201, 201, 251, 25050, true}, "row 201 of 251: end of file"},
      {[&] { v.previous(); }, {101, 200, 251, 25050, false}, "rows 101-200 of 251 (25050 bytes)"},
      {[&] { v.goToRow(151); }, {151, 250, 251, 25050, false}, "rows 151-250 of 251 (25050 bytes)"},
      {[&] { v.goToOffset(25049); }, {251, 251, 251, 25050, true}, "row 251 of 251: end of file"},
      {[&] { v.top(); }, {1, 100, 251, 25050, false}, "rows 1-100 of 251 (25050 bytes)"},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].move();
    EXPECT_EQ(v.place(), steps[i].place) << i;
    EXPECT_EQ(viewerPlaceText("c:\\temp\\place.dat", v.place()), "c:\\temp\\place.dat   " + steps[i].text) << i;
  }
  const auto empty = d.put("c/temp/empty.dat", "");
  v.open(empty.string());
  v.next();
  EXPECT_EQ(viewerPlaceText("e", v.place()), "e   empty file");
}

}  // namespace
}  // namespace parvell
