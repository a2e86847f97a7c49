#pragma once
// The points of a CSV file with latitude and longitude columns: what spreadsheets, field-data
// apps and receivers' desktop tools save. Read by the program itself (no GIS library), so every
// build imports them.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gps/point_import.h"

namespace parvell {

struct CsvPoints {
  std::vector<ImportedPoint> points;  // in the file's order
  std::vector<std::string> leftOut;   // one message per row that holds no position
};

// The first line that is not blank names the columns; the separator is whichever of ",", ";",
// tab and "|" it holds most of (a comma when none). Fields may be quoted ("a, b", "say ""hi""") and
// a quoted field may run over lines. The columns are found by their names, in any letter case
// and blanks around them ignored: latitude by lat, latitude, y or "latitude n/s"; longitude by
// lon, long, longitude, lng, x or "longitude e/w"; a hemisphere column "N/S" (or NS) holding S
// puts the row's latitude south, "E/W" (or EW) holding W its longitude west; the name by detail, name, label or id (kPointNameFields); the first of
// each list the header has wins. A value is decimal degrees or degrees, minutes and seconds as
// the angle fields take them ("12~30~15", "12°30′15″N"); with a separator other than the comma,
// a decimal comma is read too ("12,5"). A UTF-8 byte order mark is skipped.
//
// A row whose latitude or longitude does not read (empty, not a number) is left out with a
// message naming its line, the first 1000 of them, then one that counts the rest ("Left out 5
// more lines of FILE without a position, not named one by one"); blank lines are skipped. A text without the columns raises RunError
// Fault::Export "Cannot read FILE: no latitude and longitude columns (...)".
CsvPoints readCsvPoints(std::string_view text, std::string_view fileName);

// Takes a point as the reader finds it; false when no more points are wanted.
using CsvPointTaker = std::function<bool(ImportedPoint&& point)>;

// The same, on a file read a piece at a time (nextPiece puts the next bytes in its buffer and
// gives their count, 0 at the end), each point handed to take as its row is read and each row
// left out added to leftOut: memory follows the longest row, not the file.
void readCsvPieces(const std::function<std::size_t(char* buffer, std::size_t size)>& nextPiece,
                   std::string_view fileName, const CsvPointTaker& take, std::vector<std::string>& leftOut);

}  // namespace parvell
