#pragma once
// Cell-size numerics: the size in degrees of one grid cell when an extent of some degrees is
// divided into some number of cells.

#include <string>
#include <string_view>

namespace parvell {

// What the cell-size field shows: degrees / cells with 8 decimals in 10 characters when both
// read as positive numbers; "  0" when neither does; otherwise the field keeps its previous
// text (a half-typed entry leaves the last result standing).
std::string computeCellSize(std::string_view degrees, std::string_view cells, std::string_view previous);

}  // namespace parvell
