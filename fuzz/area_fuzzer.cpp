// The program's own reading of study areas: the words of an area (a box W S E N in any angle
// text, UTM positions and UTM corners) as they come from the command line and the dialog's
// fields, and the geometry test of sheets against random rings, lines and points. GDAL's reading
// of files is not fuzzed here: it is GDAL's.
//
// The first byte picks the part. Texts: any bytes; the only errors are conversion faults naming
// the text. Shapes: vertices from the bytes, kept within a few cells of one another so that an
// input costs little; every point is listed on the sheet sheetsAt names for it, every vertex of a
// line likewise, and the list is in strict code order without repeats. Each point, moved onto or
// just off its edges, is named alike by sheetsAt, by the area reader (the point and a tiny box
// around it) and by the box of the code found, at every level.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "coords/utm.h"
#include "platform/errors.h"
#include "sheets/sheet_code.h"
#include "sheets/sheet_extent.h"
#include "sheets/sheet_finder.h"
#include "sheets/sheet_grid.h"
#include "sheets/sheets_in_area.h"

namespace {

using namespace parvell;

void check(bool ok) {
  if (!ok) std::abort();
}

const SheetLevel kLevels[] = {SheetLevel::Degree1, SheetLevel::Min15, SheetLevel::Min5, SheetLevel::Min7_5,
                              SheetLevel::Min2_5};
const double kCellsPerDegree[] = {1, 4, 12, 8, 24};

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      if (i > start) words.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return words;
}

// The list is in the grid's order: strictly increasing keys, so no sheet twice.
void checkOrder(const std::vector<AreaSheet>& sheets) {
  for (std::size_t i = 1; i < sheets.size(); ++i) {
    const SheetCodeParts a = parseSheetCode(sheets[i - 1].code), b = parseSheetCode(sheets[i].code);
    check(std::tie(a.series, a.letter, a.number, a.subNumber, a.quadrant, a.quadNumber) <
          std::tie(b.series, b.letter, b.number, b.subNumber, b.quadrant, b.quadNumber));
  }
}

bool listedAt(const std::vector<AreaSheet>& sheets, SheetLevel level, LonLat p) {
  if (!seriesAt(p.lon, p.lat)) return true;  // outside the index: nothing to list
  const std::string code = sheetsAt(p.lon, p.lat).codes[static_cast<std::size_t>(level)];
  for (const AreaSheet& s : sheets) {
    if (s.code == code) return true;
  }
  return false;
}

// Every finder names the same sheet for a point at every level: sheetsAt, the area reader of
// the point and of a box far smaller than any offset below around it, and the box of the code.
void checkAgreement(LonLat p) {
  if (!seriesAt(p.lon, p.lat)) return;
  const SheetsAtPoint at = sheetsAt(p.lon, p.lat);
  constexpr double kBox = 1e-10;
  for (std::size_t l = 0; l < 5; ++l) {
    const std::string& code = at.codes[l];
    const SheetExtent e = sheetExtentOf(code);
    check(gridUnits(e.west) <= gridUnits(p.lon) && gridUnits(p.lon) < gridUnits(e.east) &&
          gridUnits(e.south) <= gridUnits(p.lat) && gridUnits(p.lat) < gridUnits(e.north));
    AreaShapes point;
    point.points.push_back(p);
    const std::vector<AreaSheet> ofPoint = sheetsInArea(point, kLevels[l]);
    check(ofPoint.size() == 1 && ofPoint[0].code == code);
    const std::vector<AreaSheet> ofBox = sheetsInArea(boxArea(p.lon - kBox, p.lat - kBox, p.lon + kBox, p.lat + kBox),
                                                      kLevels[l]);
    check(ofBox.size() == 1 && ofBox[0].code == code);
  }
}

void fuzzWords(std::string_view text) {
  const std::vector<std::string> words = linesOf(text);
  for (const std::string& w : words) {
    if (const std::optional<UtmPosition> p = parseUtm(w)) {
      check(p->zone >= 0 && p->zone <= 99 && std::isfinite(p->easting) && std::isfinite(p->northing));
    }
  }
  try {
    const std::optional<AreaShapes> area = areaOfWords(words);
    if (!area) {
      check(words.size() == 1);
      return;
    }
    // Only areas of a few degrees are looked up, at the 1 degree level: a box over the whole
    // index is a valid input, but it is thousands of sheets, and not the parsing under test.
    double west = 1e9, east = -1e9, south = 1e9, north = -1e9;
    const auto extend = [&](const LonLat& p) {
      west = std::min(west, p.lon), east = std::max(east, p.lon);
      south = std::min(south, p.lat), north = std::max(north, p.lat);
    };
    for (const auto& poly : area->polygons) {
      for (const auto& ring : poly) {
        for (const LonLat& p : ring) extend(p);
      }
    }
    for (const auto& line : area->lines) {
      for (const LonLat& p : line) extend(p);
    }
    for (const LonLat& p : area->points) extend(p);
    if (!(east - west <= 3 && north - south <= 3)) return;
    const std::vector<AreaSheet> sheets = sheetsInArea(*area, SheetLevel::Degree1);
    checkOrder(sheets);
    for (const LonLat& p : area->points) check(listedAt(sheets, SheetLevel::Degree1, p));
  } catch (const RunError& e) {
    check(e.fault() == Fault::Convert);
  }
}

void fuzzShapes(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  const std::size_t levelIndex = data[0] % 5;
  const SheetLevel level = kLevels[levelIndex];
  const double cell = 1.0 / kCellsPerDegree[levelIndex];
  // An origin on the 2.5' grid near the middle of the index, or a few cells off it.
  const LonLat origin{66 + (data[1] % 32) + (data[2] % 24) / 24.0, 4 + (data[1] / 8 % 36) + (data[2] / 24) / 24.0};
  data += 3, size -= 3;
  AreaShapes area;
  std::vector<LonLat>* current = nullptr;
  for (std::size_t i = 0; i + 2 < size; i += 3) {
    const std::uint8_t kind = data[i];
    // Coordinates within 4 cells of the origin, in 64ths of a cell: many fall on cell edges.
    const LonLat p{origin.lon + (static_cast<int>(data[i + 1]) - 128) / 32.0 * cell,
                   origin.lat + (static_cast<int>(data[i + 2]) - 128) / 32.0 * cell};
    switch (kind % 8) {
      case 0: {
        // On an edge, or beside it by 1e-9 to 1e-6 degree: the higher bits of the kind say which.
        static constexpr double kOffsets[] = {0, 1e-9, 1e-8, 1e-7, 1e-6, 3e-9, 3e-8, 3e-7};
        const double d = kOffsets[(kind >> 3) % 8];
        const LonLat q{p.lon + ((kind & 0x40) ? d : -d), p.lat + ((kind & 0x80) ? d : -d)};
        checkAgreement(q);
        area.points.push_back(p);
        current = nullptr;
        break;
      }
      case 1:
        area.lines.push_back({p});
        current = &area.lines.back();
        break;
      case 2:
        area.polygons.push_back({{p}});
        current = &area.polygons.back().back();
        break;
      case 3:
        if (!area.polygons.empty()) {
          area.polygons.back().push_back({p});
          current = &area.polygons.back().back();
        }
        break;
      default:
        if (current) current->push_back(p);
    }
  }
  const std::vector<AreaSheet> sheets = sheetsInArea(area, level);
  checkOrder(sheets);
  for (const LonLat& p : area.points) check(listedAt(sheets, level, p));
  for (const auto& line : area.lines) {
    for (const LonLat& p : line) check(listedAt(sheets, level, p));
  }
  for (const AreaSheet& s : sheets) check(s.extent.east > s.extent.west && s.extent.north > s.extent.south);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    fuzzWords(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  } else {
    fuzzShapes(data + 1, size - 1);
  }
  return 0;
}
