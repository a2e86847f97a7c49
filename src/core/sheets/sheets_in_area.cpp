#include "sheets/sheets_in_area.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <tuple>
#include <utility>

#include "coords/utm.h"
#include "platform/errors.h"
#include "sheets/sheet_code.h"
#include "sheets/sheet_finder.h"
#include "sheets/sheet_grid.h"
#include "util/dms.h"
#include "util/text.h"

namespace parvell {

namespace {

struct LevelInfo {
  const char* name;
  int unitsPerDegree;  // cells of the level along one degree
};

constexpr LevelInfo levelInfo(const char* name, const GridLevel& g) { return {name, kGridUnitsPerDegree / g.units}; }

constexpr std::array<LevelInfo, 5> kLevels{{levelInfo("1deg", kLetterLevel), levelInfo("15min", kNumberLevel),
                                            levelInfo("5min", kSubNumberLevel), levelInfo("7.5min", kQuadrantLevel),
                                            levelInfo("2.5min", kQuadNumberLevel)}};

const LevelInfo& infoOf(SheetLevel level) { return kLevels[static_cast<std::size_t>(level)]; }

// Coordinates are worked in units of the level's cell, where every sheet edge is a whole number,
// put on the sheet grid as sheetsAt puts a point. Where an edge of the area crosses a band the
// crossing is computed, and put on the grid by the same tolerance.
double snapped(double x, int n) { return snapLevelUnits(x, n); }

std::int64_t cellIndex(double x, int n) { return floorCell(snapped(x, n)); }

struct Point {
  double u, v;
};

// The cells an area meets, as (row, column) in units of the level, clipped to the index's box.
class CellSet {
 public:
  explicit CellSet(int unitsPerDegree)
      : colMin_(std::int64_t{indexBox().west} * unitsPerDegree),
        colEnd_(std::int64_t{indexBox().east} * unitsPerDegree),
        rowMin_(std::int64_t{indexBox().south} * unitsPerDegree),
        rowEnd_(std::int64_t{indexBox().north} * unitsPerDegree) {}

  bool rowInside(std::int64_t row) const { return row >= rowMin_ && row < rowEnd_; }
  std::int64_t rowMin() const { return rowMin_; }
  std::int64_t rowEnd() const { return rowEnd_; }

  void add(std::int64_t row, std::int64_t col) {
    if (rowInside(row) && col >= colMin_ && col < colEnd_) cells_.emplace_back(row, col);
  }
  // Columns first .. last (inclusive) of a row.
  void addRun(std::int64_t row, std::int64_t first, std::int64_t last) {
    if (!rowInside(row)) return;
    for (std::int64_t c = std::max(first, colMin_); c <= std::min(last, colEnd_ - 1); ++c) cells_.emplace_back(row, c);
  }

  std::vector<std::pair<std::int64_t, std::int64_t>> take() {
    std::sort(cells_.begin(), cells_.end());
    cells_.erase(std::unique(cells_.begin(), cells_.end()), cells_.end());
    return std::move(cells_);
  }

 private:
  std::int64_t colMin_, colEnd_, rowMin_, rowEnd_;
  std::vector<std::pair<std::int64_t, std::int64_t>> cells_;
};

bool finite(const LonLat& p) { return std::isfinite(p.lon) && std::isfinite(p.lat); }

Point toGrid(const LonLat& p, int n) { return {levelUnits(p.lon, n), levelUnits(p.lat, n)}; }

// The first and last cell of a run [lo, hi] of a coordinate, where an end that is open (not part
// of the run) and on a grid line leaves out the cell that begins there.
std::pair<std::int64_t, std::int64_t> cellsOfRun(double lo, double hi, bool hiOpen, int n) {
  const std::int64_t first = cellIndex(lo, n);
  std::int64_t last = cellIndex(hi, n);
  const double h = snapped(hi, n);
  if (hiOpen && h == std::floor(h) && last > first) --last;
  return {first, last};
}

// The cells a closed segment owns a point of: those whose box [i, i+1) x [j, j+1) it meets.
// Row by row, the parameters t of the segment inside the row's band [j, j+1), with the end at
// j + 1 open; the columns of the u values over those t, likewise open at an open end.
void addSegment(CellSet& cells, Point a, Point b, int n) {
  const double du = b.u - a.u, dv = b.v - a.v;
  const std::int64_t rowLo = cellIndex(std::min(a.v, b.v), n);
  const std::int64_t rowHi = cellIndex(std::max(a.v, b.v), n);
  for (std::int64_t j = std::max(rowLo, cells.rowMin()); j <= std::min(rowHi, cells.rowEnd() - 1); ++j) {
    double tLo = 0.0, tHi = 1.0;
    bool loOpen = false, hiOpen = false;
    if (dv != 0.0) {
      const double tj = (static_cast<double>(j) - a.v) / dv, tj1 = (static_cast<double>(j + 1) - a.v) / dv;
      // v = j is in the band, v = j + 1 is not.
      const double from = dv > 0 ? tj : tj1, to = dv > 0 ? tj1 : tj;
      const bool fromOpen = dv<0, toOpen = dv> 0;
      // An end of the segment on the band's open edge is not in the band: ties take the band's
      // openness.
      if (from >= tLo) tLo = from, loOpen = fromOpen;
      if (to <= tHi) tHi = to, hiOpen = toOpen;
      if (tLo > tHi || (tLo == tHi && (loOpen || hiOpen))) continue;
    }
    if (du == 0.0) {
      cells.add(j, cellIndex(a.u, n));
      continue;
    }
    double uLo = a.u + tLo * du, uHi = a.u + tHi * du;
    bool uHiOpen = hiOpen;
    if (du < 0) {
      std::swap(uLo, uHi);
      uHiOpen = loOpen;
    }
    const auto [first, last] = cellsOfRun(uLo, uHi, uHiOpen, n);
    cells.addRun(j, first, last);
  }
}

void addLine(CellSet& cells, const std::vector<LonLat>& line, int n) {
  std::optional<Point> previous;
  for (const LonLat& p : line) {
    if (!finite(p)) continue;
    const Point q = toGrid(p, n);
    if (previous) addSegment(cells, *previous, q, n);
    else addSegment(cells, q, q, n);
    previous = q;
  }
}

// The cells of a row whose open span (i, i + 1) meets the open span (lo, hi), lo < hi.
void addOpenRun(CellSet& cells, std::int64_t row, double lo, double hi) {
  cells.addRun(row, static_cast<std::int64_t>(std::floor(lo)), static_cast<std::int64_t>(std::ceil(hi)) - 1);
}

struct Edge {
  Point a, b;
};

// The cells whose interior a polygon covers some of. A cell that an edge passes through the
// interior of is one (beside such an edge lies the inside); every other cell is wholly inside
// or wholly outside, which its centre tells, by the crossings of its row's centre line.
void addPolygon(CellSet& cells, const std::vector<std::vector<LonLat>>& rings, int n) {
  std::vector<Edge> edges;
  double twiceArea = 0.0;
  for (const auto& ring : rings) {
    std::vector<Point> pts;
    for (const LonLat& p : ring) {
      if (finite(p)) pts.push_back(toGrid(p, n));
    }
    if (pts.size() < 2) continue;
    double ringArea = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Point& a = pts[i];
      const Point& b = pts[(i + 1) % pts.size()];
      edges.push_back({a, b});
      ringArea += a.u * b.v - b.u * a.v;
    }
    twiceArea += std::fabs(ringArea);
  }
  if (edges.empty()) return;
  // A polygon without area (its vertices on one line) still marks where it is, as that line.
  if (twiceArea == 0.0) {
    for (const Edge& e : edges) addSegment(cells, e.a, e.b, n);
    return;
  }

  double vMin = edges[0].a.v, vMax = vMin;
  for (const Edge& e : edges) {
    vMin = std::min({vMin, e.a.v, e.b.v});
    vMax = std::max({vMax, e.a.v, e.b.v});
  }
  const std::int64_t rowFirst = std::max(cells.rowMin(), static_cast<std::int64_t>(std::floor(vMin)));
  const std::int64_t rowLast = std::min(cells.rowEnd() - 1, static_cast<std::int64_t>(std::ceil(vMax)) - 1);
  if (rowFirst > rowLast) return;

  std::vector<std::vector<double>> crossings(static_cast<std::size_t>(rowLast - rowFirst + 1));
  for (const Edge& e : edges) {
    const double dv = e.b.v - e.a.v, du = e.b.u - e.a.u;
    const double vLo = std::min(e.a.v, e.b.v), vHi = std::max(e.a.v, e.b.v);
    if (dv == 0.0) {
      // Along a row: through the interiors of its cells unless it lies on a grid line.
      const std::int64_t j = static_cast<std::int64_t>(std::floor(vLo));
      if (vLo != std::floor(vLo) && du != 0.0) {
        addOpenRun(cells, j, std::min(e.a.u, e.b.u), std::max(e.a.u, e.b.u));
      }
      continue;
    }
    // The rows whose open band (j, j + 1) the edge's open span (vLo, vHi) meets.
    const std::int64_t jFirst = std::max(rowFirst, static_cast<std::int64_t>(std::floor(vLo)));
    const std::int64_t jLast = std::min(rowLast, static_cast<std::int64_t>(std::ceil(vHi)) - 1);
    for (std::int64_t j = jFirst; j <= jLast; ++j) {
      const double bandLo = std::max(vLo, static_cast<double>(j));
      const double bandHi = std::min(vHi, static_cast<double>(j + 1));
      const double centre = static_cast<double>(j) + 0.5;
      // The centre line's crossing: an edge holds its lower end, not its upper one.
      if (vLo <= centre && centre < vHi) {
        crossings[static_cast<std::size_t>(j - rowFirst)].push_back(e.a.u + (centre - e.a.v) * du / dv);
      }
      if (du == 0.0) {
        // Along a column: through the interiors of its cells unless it lies on a grid line.
        if (e.a.u != std::floor(e.a.u)) cells.add(j, static_cast<std::int64_t>(std::floor(e.a.u)));
        continue;
      }
      const double u1 = snapped(e.a.u + (bandLo - e.a.v) * du / dv, n);
      const double u2 = snapped(e.a.u + (bandHi - e.a.v) * du / dv, n);
      const double lo = std::min(u1, u2), hi = std::max(u1, u2);
      if (lo == hi) {
        if (lo != std::floor(lo)) cells.add(j, static_cast<std::int64_t>(std::floor(lo)));
        continue;
      }
      addOpenRun(cells, j, lo, hi);
    }
  }
  for (std::size_t r = 0; r < crossings.size(); ++r) {
    std::vector<double>& xs = crossings[r];
    std::sort(xs.begin(), xs.end());
    const std::int64_t row = rowFirst + static_cast<std::int64_t>(r);
    // Between each pair of crossings the centre line is inside: the cells whose centre lies there.
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      const auto first = static_cast<std::int64_t>(std::ceil(xs[k] - 0.5));
      const auto last = static_cast<std::int64_t>(std::ceil(xs[k + 1] - 0.5)) - 1;
      if (first <= last) cells.addRun(row, first, last);
    }
  }
}

// Code order: the series, then each level's column-wise number.
using CodeKey = std::array<std::int32_t, 6>;

CodeKey keyOf(const std::string& code) {
  const SheetCodeParts p = parseSheetCode(code);
  return {p.series, p.letter, p.number, p.subNumber, p.quadrant, p.quadNumber};
}

std::vector<AreaSheet> sheetsOfCells(SheetLevel level,
                                     const std::vector<std::pair<std::int64_t, std::int64_t>>& cells) {
  std::vector<std::pair<CodeKey, AreaSheet>> keyed;
  keyed.reserve(cells.size());
  for (const auto& [row, col] : cells) {
    if (std::optional<AreaSheet> s = sheetOfCell(level, col, row)) {
      CodeKey key = keyOf(s->code);
      keyed.emplace_back(key, std::move(*s));
    }
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<AreaSheet> out;
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(std::move(k.second));
  return out;
}

}  // namespace

const char* sheetLevelName(SheetLevel level) { return infoOf(level).name; }

std::optional<SheetLevel> sheetLevelNamed(std::string_view name) {
  for (std::size_t i = 0; i < kLevels.size(); ++i) {
    const std::string_view n = kLevels[i].name;
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return static_cast<SheetLevel>(i);
    }
  }
  return std::nullopt;
}

AreaShapes boxArea(double west, double south, double east, double north) {
  if (west > east) std::swap(west, east);
  if (south > north) std::swap(south, north);
  AreaShapes area;
  if (west == east && south == north) {
    area.points.push_back({west, south});
  } else if (west == east || south == north) {
    area.lines.push_back({{west, south}, {east, north}});
  } else {
    area.polygons.push_back({{{west, south}, {east, south}, {east, north}, {west, north}}});
  }
  return area;
}

std::optional<AreaSheet> sheetOfCell(SheetLevel level, std::int64_t column, std::int64_t row) {
  const int n = infoOf(level).unitsPerDegree;
  const double lon = (static_cast<double>(column) + 0.5) / n;
  const double lat = (static_cast<double>(row) + 0.5) / n;
  if (!seriesAt(lon, lat)) return std::nullopt;
  const SheetsAtPoint at = sheetsAt(lon, lat);
  AreaSheet s;
  s.code = at.codes[static_cast<std::size_t>(level)];
  if (level == SheetLevel::Degree1) s.osm = at.osmDegree;
  if (level == SheetLevel::Min15) s.osm = at.osm15;
  s.extent = sheetExtentOf(s.code);
  return s;
}

std::vector<AreaSheet> sheetsInArea(const AreaShapes& area, SheetLevel level) {
  const int n = infoOf(level).unitsPerDegree;
  CellSet cells(n);
  for (const auto& polygon : area.polygons) addPolygon(cells, polygon, n);
  for (const auto& line : area.lines) addLine(cells, line, n);
  for (const LonLat& p : area.points) {
    if (finite(p)) cells.add(floorCell(levelUnits(p.lat, n)), floorCell(levelUnits(p.lon, n)));
  }
  return sheetsOfCells(level, cells.take());
}

std::vector<AreaSheet> sheetIndex(SheetLevel level) {
  const int n = infoOf(level).unitsPerDegree;
  std::vector<std::pair<std::int64_t, std::int64_t>> cells;
  for (int s = 0; s < 100; ++s) {
    const std::optional<SeriesCorner> c = seriesOrigin(s);
    if (!c) continue;
    for (std::int64_t row = std::int64_t{c->north - 4} * n; row < std::int64_t{c->north} * n; ++row) {
      for (std::int64_t col = std::int64_t{c->west} * n; col < std::int64_t{c->west + 4} * n; ++col) {
        cells.emplace_back(row, col);
      }
    }
  }
  return sheetsOfCells(level, cells);
}

namespace {

std::string joined(const std::vector<std::string>& words, std::size_t first, std::size_t count) {
  std::string text;
  for (std::size_t i = first; i < first + count; ++i) text += (i > first ? " " : "") + words[i];
  return text;
}

// The box between two UTM corners of one zone, as the polygon its edges are on the ground: each
// edge in short pieces, since a straight line of the grid is a curve in longitude and latitude.
AreaShapes utmBoxArea(const std::string& first, const std::string& second) {
  const std::optional<UtmPosition> a = parseUtm(first), b = parseUtm(second);
  if (!a) throw RunError(Fault::Convert, 0, unreadableAngleMessage(first, "UTM position"));
  if (!b) throw RunError(Fault::Convert, 0, unreadableAngleMessage(second, "UTM position"));
  utmToLonLat(*a, first);
  utmToLonLat(*b, second);
  if (a->zone != b->zone || a->north != b->north) {
    throw RunError(
        Fault::Convert, 0,
        "\"" + withControlsShown(first) + "\" and \"" + withControlsShown(second) + "\" are not in one UTM zone");
  }
  constexpr int kPieces = 32;
  const double e0 = std::min(a->easting, b->easting), e1 = std::max(a->easting, b->easting);
  const double n0 = std::min(a->northing, b->northing), n1 = std::max(a->northing, b->northing);
  if (e0 == e1 || n0 == n1) {
    AreaShapes line;
    line.lines.push_back({});
    for (int i = 0; i <= kPieces; ++i) {
      UtmPosition p = *a;
      p.band = 0;
      p.easting = e0 + (e1 - e0) * i / kPieces;
      p.northing = n0 + (n1 - n0) * i / kPieces;
      line.lines.back().push_back(utmToLonLat(p, first));
    }
    return line;
  }
  const std::array<std::array<double, 2>, 5> corners{{{e0, n0}, {e1, n0}, {e1, n1}, {e0, n1}, {e0, n0}}};
  std::vector<LonLat> ring;
  for (std::size_t c = 0; c + 1 < corners.size(); ++c) {
    for (int i = 0; i < kPieces; ++i) {
      UtmPosition p = *a;
      p.band = 0;
      p.easting = corners[c][0] + (corners[c + 1][0] - corners[c][0]) * i / kPieces;
      p.northing = corners[c][1] + (corners[c + 1][1] - corners[c][1]) * i / kPieces;
      ring.push_back(utmToLonLat(p, first));
    }
  }
  AreaShapes area;
  area.polygons.push_back({std::move(ring)});
  return area;
}

}  // namespace

std::optional<AreaShapes> areaOfWords(const std::vector<std::string>& words) {
  const std::string all = joined(words, 0, words.size());
  if (!words.empty() && words.size() <= 4 && parseUtm(all)) {
    AreaShapes point;
    point.points.push_back(*utmPointOf(all));
    return point;
  }
  if (words.size() == 4) {
    std::array<double, 4> v{};
    static constexpr const char* kWhat[] = {"longitude", "latitude", "longitude", "latitude"};
    for (std::size_t i = 0; i < 4; ++i) {
      bool readable;
      v[i] = dmsToDecimal(words[i], readable);
      if (!readable) throw RunError(Fault::Convert, 0, unreadableAngleMessage(words[i], kWhat[i]));
    }
    return boxArea(v[0], v[1], v[2], v[3]);
  }
  if (words.size() == 2) return utmBoxArea(words[0], words[1]);
  if (words.size() == 6) return utmBoxArea(joined(words, 0, 3), joined(words, 3, 3));
  if (words.size() == 1) return std::nullopt;
  throw RunError(
      Fault::Convert, 0,
      "\"" + withControlsShown(all) + "\" is not an area: a box W S E N, one or two UTM positions, or a boundary file");
}

}  // namespace parvell
