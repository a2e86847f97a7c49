#pragma once
// Idrisi raster documentation files (.rdc): the text file beside every raster this program
// writes. The raster itself is Rows rows of Columns unsigned bytes, first row first, nothing
// else; the documentation file is its base name followed by ".rdc" in lower case.
//
// The writer produces 24 lines in a fixed order, each a label padded to 12 characters, ":", a
// blank and the value. The reader relies on that layout: label in columns 1-12, value from
// column 14, so a file whose labels are not padded to column 13 is not understood.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace parvell {

struct RdcInfo {
  std::int32_t columns = 0;  // cells in a row
  std::int32_t rows = 0;
  std::int32_t maxValue = 0;  // largest cell value
  double minX = 0;            // western edge, degrees of longitude
  double minY = 0;            // southern edge, degrees of latitude
  double maxX = 0;            // eastern edge
  double maxY = 0;            // northern edge
  bool operator==(const RdcInfo&) const = default;
};

// Creates or replaces base + ".rdc". The info is taken by value: a maxValue below 9 or above 255
// is written as 255 (a byte raster's full range) without touching the caller's record. The
// title (cut to 255 characters) follows "MORVANE " on the title line. Extents are written in
// the free real format (up to 9 decimals, no trailing zeros), "min. X, max. X, min. Y, max. Y"
// in that order. Throws RunError on any file failure.
void writeRdc(std::string_view base, RdcInfo info, std::string_view title);
// The same lines into a file being written, which the caller commits (with others, as an
// import does with its band files).
void writeRdc(files::FileWriter& out, RdcInfo info, std::string_view title);

// Reads base + ".rdc" into info: maxValue is first reset to 0; columns, rows, the four extent
// values and maxValue are set from the lines whose labels (columns 1-12, trimmed, any letter
// case) are "COLUMNS", "ROWS", "MIN. X", "MIN. Y", "MAX. X", "MAX. Y" and "MAX. VALUE"; every
// other field keeps what the caller had. A value is characters 14-29 of its line up to the
// first comma; one that is not a number reads as 0. A later line overrides an earlier one.
// Throws RunError when the file cannot be opened or read ("File not found").
void readRdc(std::string_view base, RdcInfo& info);

}  // namespace parvell
