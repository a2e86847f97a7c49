#include "gps/csv_points.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/errors.h"
#include "util/dms.h"
#include "util/text.h"

namespace parvell {

namespace {

// Loggers name the columns with their hemispheres ("LATITUDE N/S" holding 28.613900N).
constexpr std::array<const char*, 4> kLatitudeNames{"latitude", "lat", "y", "latitude n/s"};
constexpr std::array<const char*, 6> kLongitudeNames{"longitude", "lon", "long", "lng", "x", "longitude e/w"};
// A hemisphere of its own column beside the value ("N/S" holding S, "E/W" holding W).
constexpr std::array<const char*, 2> kNorthSouthNames{"n/s", "ns"};
constexpr std::array<const char*, 2> kEastWestNames{"e/w", "ew"};

struct Row {
  std::vector<std::string> fields;
  std::int64_t line = 0;  // where the row starts, 1 for the first line
};

// The bytes of a file a piece at a time: the size of the next piece put in buffer, 0 at the end.
using NextPiece = std::function<std::size_t(char* buffer, std::size_t size)>;

// The bytes read at a time, and the most read ahead to find the line that names the columns.
constexpr std::size_t kPiece = 1 << 16;
constexpr std::size_t kLookAhead = 1 << 20;
// The most rows without a position that are named one by one.
constexpr std::size_t kUnreadNamed = 1000;

// Splits the text, read in pieces, into rows of fields at sep, quotes honoured. A line end
// inside quotes belongs to the field.
class RowReader {
 public:
  explicit RowReader(const NextPiece& nextPiece) : nextPiece_(nextPiece) {}

  // The text ahead, not taken: at least the first line that holds more than blanks, unless the
  // file ends first or that line runs past kLookAhead bytes.
  std::string_view lookAhead() {
    for (;;) {
      const std::string_view ahead = std::string_view(buffer_).substr(at_);
      std::size_t from = 0;
      for (std::size_t end; (end = ahead.find_first_of("\r\n", from)) != std::string_view::npos; from = end + 1) {
        if (!trimBlanks(ahead.substr(from, end - from)).empty()) return ahead;
      }
      // A piece read moves the buffer: what is ahead is looked at anew.
      if (ahead.size() >= kLookAhead || !fill()) return std::string_view(buffer_).substr(at_);
    }
  }
  void skip(std::size_t n) { at_ += n; }
  void setSeparator(char sep) { sep_ = sep; }

  std::optional<Row> next() {
    if (peek() < 0) return std::nullopt;
    Row row;
    row.line = line_;
    std::string field;
    bool quoted = false;
    for (int next; (next = get()) >= 0;) {
      const char c = static_cast<char>(next);
      if (quoted) {
        if (c == '"' && peek() == '"') {
          field += '"';
          get();
        } else if (c == '"') {
          quoted = false;
        } else {
          if (c == '\n' || (c == '\r' && peek() != '\n')) ++line_;
          field += c;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == sep_) {
        row.fields.push_back(std::move(field));
        field.clear();
      } else if (c == '\r' || c == '\n') {
        if (c == '\r' && peek() == '\n') get();
        ++line_;
        break;
      } else {
        field += c;
      }
    }
    row.fields.push_back(std::move(field));
    return row;
  }

 private:
  // Another piece after what is left of the buffer; false at the end of the file.
  bool fill() {
    if (ended_) return false;
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t held = buffer_.size();
    buffer_.resize(held + kPiece);
    const std::size_t got = nextPiece_(buffer_.data() + held, kPiece);
    buffer_.resize(held + got);
    ended_ = got == 0;
    return got > 0;
  }
  int peek() {
    if (at_ == buffer_.size() && !fill()) return -1;
    return static_cast<unsigned char>(buffer_[at_]);
  }
  int get() {
    const int c = peek();
    if (c >= 0) ++at_;
    return c;
  }

  const NextPiece& nextPiece_;
  std::string buffer_;
  std::size_t at_ = 0;
  bool ended_ = false;
  char sep_ = ',';
  std::int64_t line_ = 1;
};

// A row of separators alone also counts as blank, so the import drops it without a message.
bool blankRow(const Row& row) {
  return std::all_of(row.fields.begin(), row.fields.end(), [](const std::string& f) { return trimBlanks(f).empty(); });
}

// The separator the header line uses most, outside quotes.
char separatorOf(std::string_view text) {
  std::string_view header = text;
  // The first line that holds more than blanks.
  while (!header.empty()) {
    const std::size_t end = header.find_first_of("\r\n");
    const std::string_view line = header.substr(0, end);
    if (!trimBlanks(line).empty() || end == std::string_view::npos) {
      header = line;
      break;
    }
    header.remove_prefix(end + 1);
  }
  std::array<std::size_t, 4> counts{};
  const char seps[] = {',', ';', '\t', '|'};
  bool quoted = false;
  for (char c : header) {
    if (c == '"') quoted = !quoted;
    for (std::size_t k = 0; k < 4; ++k) counts[k] += !quoted && c == seps[k];
  }
  const std::size_t best = static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  return counts[best] == 0 ? ',' : seps[best];
}

template <typename Names>
std::optional<std::size_t> columnOf(const std::vector<std::string>& header, const Names& names) {
  for (const char* name : names) {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (upperText(trimBlanks(header[i])) == upperText(name)) return i;
    }
  }
  return std::nullopt;
}

std::optional<double> angleOf(const Row& row, std::size_t column, char sep) {
  // Rows may be shorter than the header; a missing field reads as no angle.
  if (column >= row.fields.size()) return std::nullopt;
  std::string text = trimBlanks(row.fields[column]);
  if (text.empty()) return std::nullopt;
  // Where the comma separates no fields, "12,5" is how half of Europe writes 12.5.
  if (sep != ',' && std::count(text.begin(), text.end(), ',') == 1) std::replace(text.begin(), text.end(), ',', '.');
  bool readable = false;
  const double value = dmsToDecimal(text, readable);
  if (!readable) return std::nullopt;
  return value;
}

}  // namespace

void readCsvPieces(const NextPiece& nextPiece, std::string_view fileName, const CsvPointTaker& take,
                   std::vector<std::string>& leftOut) {
  RowReader rows(nextPiece);
  if (rows.lookAhead().substr(0, 3) == "\xEF\xBB\xBF") rows.skip(3);
  const char sep = separatorOf(rows.lookAhead());
  rows.setSeparator(sep);
  std::optional<Row> header;
  while ((header = rows.next()) && blankRow(*header)) {
  }
  const std::vector<std::string> names = header ? header->fields : std::vector<std::string>{};
  const auto lat = columnOf(names, kLatitudeNames);
  const auto lon = columnOf(names, kLongitudeNames);
  if (!lat || !lon) {
    throw RunError(Fault::Export, 0,
                   "Cannot read " + std::string(fileName) +
                       ": no latitude and longitude columns (a first line naming them lat, latitude or y and lon, "
                       "long, longitude, lng or x)");
  }
  const auto name = columnOf(names, kPointNameFields);
  const auto northSouth = columnOf(names, kNorthSouthNames);
  const auto eastWest = columnOf(names, kEastWestNames);
  // "S" in the hemisphere column of a row puts its latitude south, "W" its longitude west.
  const auto hemisphere = [](const Row& row, const std::optional<std::size_t>& column, char negative) {
    if (!column || *column >= row.fields.size()) return 1.0;
    const std::string h = upperText(trimBlanks(row.fields[*column]));
    return h.size() == 1 && h[0] == negative ? -1.0 : 1.0;
  };

  std::size_t unread = 0;
  const auto sayUnread = [&] {
    if (unread <= kUnreadNamed) return;
    const std::size_t more = unread - kUnreadNamed;
    leftOut.push_back("Left out " + std::to_string(more) + (more == 1 ? " more line of " : " more lines of ") +
                      std::string(fileName) + " without a position, not named one by one");
  };
  while (std::optional<Row> row = rows.next()) {
    if (blankRow(*row)) continue;
    const std::optional<double> y = angleOf(*row, *lat, sep);
    const std::optional<double> x = angleOf(*row, *lon, sep);
    if (!x || !y) {
      // A logger writes a row without a position for every second without a fix: the first
      // are named, the rest counted, so a day of them never fills memory with lines.
      if (++unread <= kUnreadNamed) {
        leftOut.push_back("Left out line " + std::to_string(row->line) + " of " + std::string(fileName) + ": its " +
                          (!y ? "latitude" : "longitude") + " is not a number");
      }
      continue;
    }
    ImportedPoint point{*x * hemisphere(*row, eastWest, 'W'), *y * hemisphere(*row, northSouth, 'S'),
                        name && *name < row->fields.size() ? std::move(row->fields[*name]) : std::string()};
    if (!take(std::move(point))) break;
  }
  sayUnread();
}

CsvPoints readCsvPoints(std::string_view text, std::string_view fileName) {
  CsvPoints result;
  std::size_t at = 0;
  readCsvPieces(
      [&](char* buffer, std::size_t size) {
        const std::size_t got = std::min(size, text.size() - at);
        std::copy_n(text.data() + at, got, buffer);
        at += got;
        return got;
      },
      fileName,
      [&](ImportedPoint&& point) {
        result.points.push_back(std::move(point));
        return true;
      },
      result.leftOut);
  return result;
}

}  // namespace parvell
