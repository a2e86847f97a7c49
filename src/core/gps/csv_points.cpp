#include "gps/csv_points.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

// Splits the text into rows of fields at sep, quotes honoured. A line end inside quotes belongs
// to the field.
class RowReader {
 public:
  RowReader(std::string_view text, char sep) : text_(text), sep_(sep) {}

  std::optional<Row> next() {
    if (at_ >= text_.size()) return std::nullopt;
    Row row;
    row.line = line_;
    std::string field;
    bool quoted = false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (quoted) {
        if (c == '"' && at_ < text_.size() && text_[at_] == '"') {
          field += '"';
          ++at_;
        } else if (c == '"') {
          quoted = false;
        } else {
          if (c == '\n' || (c == '\r' && (at_ >= text_.size() || text_[at_] != '\n'))) ++line_;
          field += c;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == sep_) {
        row.fields.push_back(std::move(field));
        field.clear();
      } else if (c == '\r' || c == '\n') {
        if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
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
  std::string_view text_;
  char sep_;
  std::size_t at_ = 0;
  std::int64_t line_ = 1;
};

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

CsvPoints readCsvPoints(std::string_view text, std::string_view fileName) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const char sep = separatorOf(text);
  RowReader rows(text, sep);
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

  CsvPoints result;
  while (const std::optional<Row> row = rows.next()) {
    if (blankRow(*row)) continue;
    const std::optional<double> y = angleOf(*row, *lat, sep);
    const std::optional<double> x = angleOf(*row, *lon, sep);
    if (!x || !y) {
      result.leftOut.push_back("Left out line " + std::to_string(row->line) + " of " + std::string(fileName) +
                               ": its " + (!y ? "latitude" : "longitude") + " is not a number");
      continue;
    }
    result.points.push_back({*x * hemisphere(*row, eastWest, 'W'), *y * hemisphere(*row, northSouth, 'S'),
                             name && *name < row->fields.size() ? row->fields[*name] : std::string()});
  }
  return result;
}

}  // namespace parvell
