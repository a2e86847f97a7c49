// The viewer shows any file at all, and the command line moves it to any page or byte offset.
// Each input is a file's bytes and a random 64-bit page count and row number:
// - skipping pages never passes the file's end, and short of it keeps the offset at 100 bytes a
//   row;
// - NEXT and TOP give pages whose rows show exactly the file's bytes from the offset, 100 to a
//   row with a bar after every ten, and a ruler before rows 1, 21, 41, ...;
// - a row of any 64-bit number keeps its hundred positions;
// - Key Values lists the file's first bytes in order, at most 100 blocks, and only the listing
//   file changes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/errors.h"
#include "viewer/big_file_viewer.h"
#include "viewer/key_values.h"

namespace {

using namespace parvell;
using fuzzing::check;

// Splits text into its lines, as views into it (a listing has 10,000 lines: a string each cost
// more than the tool's own work; the vector is kept from input to input, as a fresh one of that
// size is a mapping and its page faults each time).
PARVELL_FUZZ_CHECKER void splitLines(const std::string& text, const char* end, std::vector<std::string_view>& lines) {
  lines.clear();
  const std::string_view sep(end);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t at = text.find(sep, start);
    check(at != std::string::npos);  // every line ended
    lines.push_back(std::string_view(text).substr(start, at - start));
    start = at + sep.size();
  }
}

// The 100 shown positions of a row, without its number and bars.
PARVELL_FUZZ_CHECKER std::string rowBytes(std::string_view row) {
  const std::size_t bar = row.find(" |");
  check(bar != std::string_view::npos && bar >= 6);
  const std::string_view body = row.substr(bar + 2);
  check(body.size() == 110);
  std::string shown(100, ' ');
  std::size_t at = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (i % 11 == 10) {
      check(body[i] == '|');
    } else {
      shown[at++] = body[i];
    }
  }
  return shown;
}

// Checks a page against the file from offset: rows numbered from firstRow.
PARVELL_FUZZ_CHECKER void checkPage(const std::string& page, const std::string& file, std::int64_t offset,
                                    std::int64_t firstRow) {
  thread_local std::vector<std::string_view> lines;
  splitLines(page, "\n", lines);
  std::size_t at = 0;
  std::int64_t row = firstRow;
  std::int64_t pos = offset;
  while (at < lines.size()) {
    if (row % 20 == 1) {
      check(lines[at].empty() && at + 1 < lines.size() && lines[at + 1] == kViewerRuler);
      at += 2;
      check(at < lines.size());
    }
    const std::string_view line = lines[at++];
    char number[32];
    std::snprintf(number, sizeof number, "%6lld |", static_cast<long long>(row));
    check(line.rfind(number, 0) == 0);
    const std::string shown = rowBytes(line);
    char expected[100];
    for (std::size_t i = 0; i < 100; ++i) {
      const std::int64_t p = pos + static_cast<std::int64_t>(i);
      expected[i] = p < static_cast<std::int64_t>(file.size()) ? shownByte(static_cast<unsigned char>(file[p])) : ' ';
    }
    check(std::memcmp(shown.data(), expected, 100) == 0);
    ++row;
    pos += 100;
  }
  check(row - firstRow <= kViewerPageRows);
}

// A number right-aligned in width columns, as "%*d" prints it.
PARVELL_FUZZ_CHECKER void padded(std::string& out, int value, int width) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = n; i < width; ++i) out += ' ';
  while (n > 0) out += digits[--n];
}

// The listing's lines, worked out here rather than by the functions under test: "Line:" and the
// block in 2 columns; two blanks, the position in 3, "=", the byte (a blank for 0, 10 and 13),
// "=", its code in 3.
PARVELL_FUZZ_CHECKER bool isHeader(std::string_view line, int block) {
  std::string expected = "Line:";
  padded(expected, block, 2);
  return line == expected;
}
PARVELL_FUZZ_CHECKER bool isByteLine(std::string_view line, int position, unsigned char byte) {
  std::string expected = "  ";
  padded(expected, position, 3);
  expected += '=';
  expected += (byte == 0 || byte == 10 || byte == 13) ? ' ' : static_cast<char>(byte);
  expected += '=';
  padded(expected, byte, 3);
  return line == expected;
}

// The key-value listing of file, line by line: a header for each block, a line for each byte.
PARVELL_FUZZ_CHECKER void checkListing(const std::vector<std::string_view>& listing, const std::string& file) {
  int block = 1;
  int position = 0;
  std::size_t next = 0;
  check(!listing.empty() && isHeader(listing[0], 1));
  for (std::size_t i = 1; i < listing.size(); ++i) {
    if (listing[i].starts_with("Line:")) {
      check(isHeader(listing[i], ++block));
      check(position == 100 || (next > 0 && file[next - 1] == '\n'));
      position = 0;
      continue;
    }
    check(next < file.size());
    check(isByteLine(listing[i], ++position, static_cast<unsigned char>(file[next])));
    ++next;
  }
  check(block <= 101);
  // It stops at the file's end or after the hundredth block.
  check(next == file.size() || block == 101);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::scratchRoot();
  const fuzzing::ScratchRun scratch;
  fuzzing::InputReader in(data, size);
  const std::int64_t pages = static_cast<std::int64_t>(in.u64());
  const std::int64_t rowNumber = static_cast<std::int64_t>(in.u64());
  const std::uint8_t repeat = in.byte();
  // The file: the rest, repeated so that it may span a few pages (more would only slow the run).
  const std::string piece = in.rest();
  std::string file;
  for (int i = 0; i <= (repeat & 7) && !piece.empty(); ++i) file += piece;
  if (repeat & 8) file.resize(std::min<std::size_t>(file.size() * 40, 3 * kViewerPageBytes + 57), '\n');
  fuzzing::writeBytes(fuzzing::tempFile("view.bin"), file);
  const std::int64_t fileSize = static_cast<std::int64_t>(file.size());

  // A row of any number: its positions are the bytes, padded with blanks.
  const std::string row = viewerRow(rowNumber, piece);
  std::string expected(100, ' ');
  for (std::size_t i = 0; i < std::min<std::size_t>(piece.size(), 100); ++i)
    expected[i] = shownByte(static_cast<unsigned char>(piece[i]));
  check(rowBytes(row) == expected);

  BigFileViewer viewer;
  viewer.open("c:\\temp\\view.bin");
  viewer.skipPages(pages);
  check(viewer.position() <= std::max<std::int64_t>(fileSize, 0));
  check(viewer.rowsBefore() % kViewerPageRows == 0 && viewer.rowsBefore() >= 0);
  if (viewer.position() < fileSize) check(viewer.position() == viewer.rowsBefore() * kViewerRowBytes);
  const std::int64_t offset = viewer.position();
  const std::int64_t rows = viewer.rowsBefore();
  checkPage(viewer.next(), file, offset, rows + 1);
  const std::string first = viewer.top();
  checkPage(first, file, 0, 1);
  const std::string second = viewer.next();
  if (fileSize > kViewerPageBytes) {
    checkPage(second, file, kViewerPageBytes, kViewerPageRows + 1);
  }
  viewer.close();

  // Key Values of the same file.
  writeKeyValues("c:\\temp\\view.bin", "c:\\temp\\Keyval.TXT");
  thread_local std::string listingText;
  thread_local std::vector<std::string_view> listing;
  fuzzing::readBytesInto(fuzzing::tempFile("Keyval.TXT"), listingText);
  splitLines(listingText, "\r\n", listing);
  checkListing(listing, file);
  check(fuzzing::readBytes(fuzzing::tempFile("view.bin")) == file);
  check(fuzzing::noPartFiles());
  return 0;
}
