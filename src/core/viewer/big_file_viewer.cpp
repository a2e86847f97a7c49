#include "viewer/big_file_viewer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "platform/errors.h"
#include "util/text.h"

namespace parvell {

namespace {

void appendRow(std::string& out, std::int64_t k, const unsigned char* bytes, std::size_t count) {
  // Made in a buffer and appended once: a page is 2,000 rows, a character at a time was most of
  // its cost.
  constexpr std::size_t kNumber = 32;
  char row[kNumber + kViewerRowBytes + kViewerRowBytes / 10];
  std::size_t at = static_cast<std::size_t>(std::snprintf(row, kNumber, "%6lld |", static_cast<long long>(k)));
  count = std::min<std::size_t>(count, kViewerRowBytes);
  for (std::size_t group = 0; group < kViewerRowBytes; group += 10) {
    if (group + 10 <= count) {
      for (std::size_t i = group; i < group + 10; ++i) row[at++] = shownByte(bytes[i]);
    } else {
      for (std::size_t i = group; i < group + 10; ++i) row[at++] = i < count ? shownByte(bytes[i]) : ' ';
    }
    row[at++] = '|';
  }
  out.append(row, at);
}

}  // namespace

std::string viewerRow(std::int64_t k, std::string_view bytes) {
  std::string row;
  row.reserve(120);
  appendRow(row, k, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return row;
}

ViewerTarget parseViewerTarget(std::string_view text) {
  const std::string t = trimBlanks(text);
  ViewerTarget target;
  std::size_t i = 0;
  if (!t.empty() && t[0] == '@') {
    target.isOffset = true;
    i = 1;
  }
  const auto* first = t.data() + i;
  const auto* last = t.data() + t.size();
  const auto [end, ec] = std::from_chars(first, last, target.value);
  if (first == last || ec != std::errc() || end != last) {
    throw RunError(Fault::Convert, 0, "'" + t + "' is not a row number or an @offset");
  }
  return target;
}

std::optional<std::string> BigFileViewer::load(ProgramState& state, const ViewerFileChooser& chooser) {
  ViewerOpenDialog dialog;
  dialog.initialFolder = files::resolve(state.workFolder).string();
  const std::optional<std::string> chosen = chooser(dialog);
  if (!chosen) return std::nullopt;
  close();
  // The whole name is kept: a shortened name would be another file, or none.
  state.currentFile = *chosen;
  open(*chosen);
  return next();
}

void BigFileViewer::open(std::string_view name) {
  close();
  file_.emplace(name);
  rows_ = 0;
  pos_ = 0;
  shown_ = 0;
  shownFrom_ = 0;
}

void BigFileViewer::close() {
  file_.reset();
  rows_ = 0;
  pos_ = 0;
  shown_ = 0;
  shownFrom_ = 0;
}

std::string BigFileViewer::next() {
  if (!file_) throwIo(io::NotOpen);
  shown_ = rows_;
  shownFrom_ = pos_;
  // One read for the whole page plus one byte, which tells whether the file ends with the page.
  std::array<unsigned char, kViewerPageBytes + 1> buffer;
  const std::size_t got = file_->readAt(pos_, buffer.data(), buffer.size());
  const std::size_t avail = std::min<std::size_t>(got, kViewerPageBytes);

  std::string page;
  page.reserve(kViewerPageRows * 121 + 5 * (kViewerRuler.size() + 2));
  for (std::size_t r = 0; r < kViewerPageRows; ++r) {
    const std::int64_t k = rows_ + 1 + static_cast<std::int64_t>(r);
    if (k % 20 == 1) {
      page.push_back('\n');
      page.append(kViewerRuler);
      page.push_back('\n');
    }
    const std::size_t start = r * kViewerRowBytes;
    const std::size_t take = start < avail ? std::min<std::size_t>(avail - start, kViewerRowBytes) : 0;
    appendRow(page, k, buffer.data() + start, take);
    page.push_back('\n');
    if (start + take >= got) {
      // The file ends in this row: the row count stays, so the next page starts here again.
      pos_ += static_cast<std::int64_t>(start + take);
      return page;
    }
  }
  pos_ += kViewerPageBytes;
  rows_ += kViewerPageRows;
  return page;
}

std::string BigFileViewer::top() {
  if (!file_) throwIo(io::NotOpen);
  pos_ = 0;
  rows_ = 0;
  return next();
}

std::string BigFileViewer::pageAfterRows(std::int64_t rowsBefore) {
  rows_ = rowsBefore;
  pos_ = rowsBefore * kViewerRowBytes;
  return next();
}

std::string BigFileViewer::previous() {
  if (!file_) throwIo(io::NotOpen);
  return pageAfterRows(std::max<std::int64_t>(shown_ - kViewerPageRows, 0));
}

namespace {

// Rows before the page NEXT stops on: the page that holds the file's last byte.
std::int64_t rowsBeforeLastPage(std::int64_t size) {
  if (size <= 0) return 0;
  return (size - 1) / kViewerPageBytes * kViewerPageRows;
}

}  // namespace

std::string BigFileViewer::goToRow(std::int64_t row) {
  if (!file_) throwIo(io::NotOpen);
  const std::int64_t size = file_->size();
  const std::int64_t rowsInFile = size / kViewerRowBytes + (size % kViewerRowBytes != 0 ? 1 : 0);
  if (row < 1) row = 1;
  if (row > rowsInFile) return pageAfterRows(rowsBeforeLastPage(size));
  return pageAfterRows(row - 1);
}

std::string BigFileViewer::goToOffset(std::int64_t offset) {
  if (!file_) throwIo(io::NotOpen);
  const std::int64_t size = file_->size();
  if (offset < 0) offset = 0;
  if (offset >= size) return pageAfterRows(rowsBeforeLastPage(size));
  return pageAfterRows(offset / kViewerRowBytes);
}

std::string BigFileViewer::page(std::int64_t n) {
  if (!file_) throwIo(io::NotOpen);
  const std::int64_t last = rowsBeforeLastPage(file_->size()) / kViewerPageRows + 1;
  if (n < 1) n = 1;
  if (n > last) n = last;
  skipPages(n - 1 - rows_ / kViewerPageRows);
  return next();
}

void BigFileViewer::skipPages(std::int64_t count) {
  if (count <= 0) return;
  if (!file_) throwIo(io::NotOpen);
  const std::int64_t size = file_->size();
  const std::int64_t remaining = size - pos_;
  // Full pages that do not reach the end of the file: only those advance the row count.
  const std::int64_t full = remaining > 0 ? (remaining - 1) / kViewerPageBytes : 0;
  if (count <= full) {
    pos_ += count * kViewerPageBytes;
    rows_ += count * kViewerPageRows;
  } else {
    pos_ = std::max(pos_, size);
    rows_ += full * kViewerPageRows;
  }
}

ViewerPlace BigFileViewer::place() const {
  if (!file_) throwIo(io::NotOpen);
  ViewerPlace p;
  p.fileBytes = file_->size();
  p.rowsInFile = p.fileBytes / kViewerRowBytes + (p.fileBytes % kViewerRowBytes != 0 ? 1 : 0);
  p.firstRow = shown_ + 1;
  // The page ends with the row that holds its last byte; a page past the end shows one blank row.
  const std::int64_t bytes = std::max<std::int64_t>(pos_ - shownFrom_, 0);
  const std::int64_t rows = bytes / kViewerRowBytes + (bytes % kViewerRowBytes != 0 ? 1 : 0);
  p.lastRow = p.firstRow + std::max<std::int64_t>(rows, 1) - 1;
  p.atEnd = pos_ >= p.fileBytes;
  return p;
}

std::string viewerPlaceText(std::string_view fileName, const ViewerPlace& place) {
  std::string text(fileName);
  text += "   ";
  if (place.fileBytes == 0) return text + "empty file";
  if (place.lastRow > place.firstRow) {
    text += "rows " + std::to_string(place.firstRow) + "-" + std::to_string(place.lastRow);
  } else {
    text += "row " + std::to_string(place.firstRow);
  }
  text += " of " + std::to_string(place.rowsInFile);
  if (place.atEnd) return text + ": end of file";
  return text + " (" + std::to_string(place.fileBytes) + " bytes)";
}

}  // namespace parvell
