#include "sheets/osm_number.h"

#include <cmath>
#include <cstdint>

#include "sheets/sheet_grid.h"
#include "util/text.h"

namespace parvell {

namespace {

// The series covers only the bands and zones that meet the sheet index (68 to 100 E, 4 to 40 N):
// a number elsewhere on Earth is a slip of the keyboard ("O58A" for "058A"), never a sheet.
constexpr int kFirstBand = 1;    // B: 4 to 8 degrees north
constexpr int kLastBand = 9;     // J: 36 to 40 degrees north
constexpr int kFirstZone = 42;   // 66 to 72 E
constexpr int kLastZone = 47;    // 96 to 102 E
constexpr int kZoneColumns = 6;  // one-degree sheets across a zone
constexpr int kDegreeSheets = 24;
constexpr int kSheets15 = 16;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

struct OsmParts {
  int band = -1;     // 0 = A
  int zone = -1;     // 42..47
  int degree = -1;   // 0..23 (A..X), -1 when absent
  int sheet15 = -1;  // 1..16, -1 when absent
};

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  void skipBlanks() {
    while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
  }
  bool atEnd() {
    skipBlanks();
    return i_ == s_.size();
  }
  // A letter in A..last, upper-cased, as 0-based index; -1 when the next character is none.
  int letter(char last) {
    skipBlanks();
    if (i_ >= s_.size()) return -1;
    const char c = upper(s_[i_]);
    if (c < 'A' || c > last) return -1;
    ++i_;
    return c - 'A';
  }
  // One character c, with the blanks before it; false (and nothing taken) when it is not next.
  bool take(char c) {
    skipBlanks();
    if (i_ >= s_.size() || s_[i_] != c) return false;
    ++i_;
    return true;
  }
  // One or two digits; -1 when there are none (or three or more).
  int number() {
    skipBlanks();
    int value = 0;
    std::size_t n = 0;
    while (i_ < s_.size() && isDigit(s_[i_])) {
      if (++n > 2) return -1;
      value = value * 10 + (s_[i_++] - '0');
    }
    return n == 0 ? -1 : value;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

std::optional<OsmParts> parseOsm(std::string_view text) {
  Reader r(text);
  OsmParts p;
  p.band = r.letter('A' + kLastBand);
  if (p.band < kFirstBand) return std::nullopt;
  p.zone = r.number();
  if (p.zone < kFirstZone || p.zone > kLastZone) return std::nullopt;
  if (r.atEnd()) return p;
  p.degree = r.letter('A' + kDegreeSheets - 1);
  if (p.degree < 0) return std::nullopt;
  if (r.atEnd()) return p;
  // The index itself writes some numbers with a slash before the 15 minute sheet (C 44B/10).
  r.take('/');
  p.sheet15 = r.number();
  if (p.sheet15 < 1 || p.sheet15 > kSheets15) return std::nullopt;
  if (!r.atEnd()) return std::nullopt;
  return p;
}

// Every edge is a whole multiple of 0.25 degrees, so the arithmetic is exact.
SheetExtent extentOf(const OsmParts& p) {
  double west = (p.zone - 31) * 6.0;
  double north = p.band * 4.0 + 4.0;
  double step = 4.0;  // the zone is 6 wide and 4 high
  double east = west + 6.0;
  if (p.degree >= 0) {
    west += p.degree % kZoneColumns;
    north -= p.degree / kZoneColumns;
    step = 1.0;
    if (p.sheet15 >= 1) {
      const int k = p.sheet15 - 1;
      west += (k / 4) * 0.25;
      north -= (k % 4) * 0.25;
      step = 0.25;
    }
    east = west + step;
  }
  return {west, north, east, north - step};
}

}  // namespace

std::optional<SheetExtent> osmExtentOf(std::string_view text) {
  const std::optional<OsmParts> p = parseOsm(text.substr(0, kStr255));
  if (!p) return std::nullopt;
  return extentOf(*p);
}

std::optional<std::string> osmNumberAt(double longitude, double latitude, OsmLevel level) {
  // Far outside (or not a number): said before any arithmetic on it.
  if (!(std::fabs(longitude) <= 360.0 && std::fabs(latitude) <= 90.0)) return std::nullopt;
  // On the sheet grid, as every finder of sheets puts a point, then whole units only: the bands,
  // zones and sheets all have edges on it.
  constexpr std::int64_t u = kGridUnitsPerDegree;
  const std::int64_t x = gridCell(longitude) + 180 * u;  // from 180 W, so every number is positive
  const std::int64_t y = gridCell(latitude);
  // The same bands and zones as the reader takes, so every number given here reads back.
  const std::int64_t south = kFirstBand * 4 * u, north = (kLastBand + 1) * 4 * u;
  const std::int64_t west = (kFirstZone - 1) * 6 * u, east = kLastZone * 6 * u;
  if (!(y >= south && y < north && x >= west && x < east)) return std::nullopt;
  const auto band = static_cast<int>(y / (4 * u));
  const auto zone = static_cast<int>(x / (6 * u)) + 1;
  std::string text(1, static_cast<char>('A' + band));
  text += std::to_string(zone);
  if (level == OsmLevel::Zone) return text;

  const std::int64_t zoneWest = (zone - 1) * 6 * u;
  const std::int64_t bandSouth = band * 4 * u;
  const auto column = static_cast<int>((x - zoneWest) / u);
  const auto rowFromSouth = static_cast<int>((y - bandSouth) / u);
  text += static_cast<char>('A' + (3 - rowFromSouth) * kZoneColumns + column);
  if (level == OsmLevel::Degree) return text;

  constexpr std::int64_t s15 = kNumberLevel.units;
  const auto column15 = static_cast<int>((x - zoneWest - column * u) / s15);
  const auto row15 = 3 - static_cast<int>((y - bandSouth - rowFromSouth * u) / s15);
  text += std::to_string(column15 * 4 + row15 + 1);
  return text;
}

}  // namespace parvell
