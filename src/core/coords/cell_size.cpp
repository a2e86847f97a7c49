/*
 * Divides an extent by a cell count and formats the quotient for the cell-size field: 10 and 4
 * give "2.50000000".
 */
#include "coords/cell_size.h"

#include "util/numbers.h"

namespace parvell {

std::string computeCellSize(std::string_view degrees, std::string_view cells, std::string_view previous) {
  const double a = textToReal(degrees);
  const double b = textToReal(cells);
  if (a > 0 && b > 0) return formatReal(10, 8, a / b);
  if (a <= 0 && b <= 0) return "  0";
  return std::string(previous);
}

}  // namespace parvell
