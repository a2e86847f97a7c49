#include "sheets/osm_number.h"

#include <cmath>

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

// The cell of size `cell` that holds v, counted from `origin` upwards (west and south edges are
// a cell's own), kept inside 0..cells-1 where rounding puts v a hair outside its parent.
int cellFrom(double origin, double v, double cell, int cells) {
  const int k = static_cast<int>(std::floor((v - origin) / cell));
  return k < 0 ? 0 : (k >= cells ? cells - 1 : k);
}

}  // namespace

std::optional<SheetExtent> osmExtentOf(std::string_view text) {
  const std::optional<OsmParts> p = parseOsm(text.substr(0, kStr255));
  if (!p) return std::nullopt;
  return extentOf(*p);
}

std::optional<std::string> osmNumberAt(double longitude, double latitude, OsmLevel level) {
  // The same bands and zones as the reader takes, so every number given here reads back.
  const double south = kFirstBand * 4.0;
  const double north = (kLastBand + 1) * 4.0;
  const double west = (kFirstZone - 31) * 6.0;
  const double east = (kLastZone - 30) * 6.0;
  if (!(latitude >= south && latitude < north && longitude >= west && longitude < east)) return std::nullopt;
  const int band = kFirstBand + cellFrom(south, latitude, 4.0, kLastBand - kFirstBand + 1);
  const int zoneIndex = kFirstZone - 1 + cellFrom(west, longitude, 6.0, kLastZone - kFirstZone + 1);
  std::string text(1, static_cast<char>('A' + band));
  text += std::to_string(zoneIndex + 1);
  if (level == OsmLevel::Zone) return text;

  const double zoneWest = zoneIndex * 6.0 - 180.0;
  const double bandSouth = band * 4.0;
  const int column = cellFrom(zoneWest, longitude, 1.0, kZoneColumns);
  const int rowFromSouth = cellFrom(bandSouth, latitude, 1.0, 4);
  const int row = 3 - rowFromSouth;
  text += static_cast<char>('A' + row * kZoneColumns + column);
  if (level == OsmLevel::Degree) return text;

  const double degreeWest = zoneWest + column;
  const double degreeSouth = bandSouth + rowFromSouth;
  const int column15 = cellFrom(degreeWest, longitude, 0.25, 4);
  const int row15 = 3 - cellFrom(degreeSouth, latitude, 0.25, 4);
  text += std::to_string(column15 * 4 + row15 + 1);
  return text;
}

}  // namespace parvell
