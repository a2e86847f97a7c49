// The sheets-of-an-area question as the command line and the window ask it.

#include "gis_export.h"
#include "platform/errors.h"

namespace parvell {

std::vector<AreaSheet> sheetsOfArea(const std::vector<std::string>& area, SheetLevel level) {
  if (area.empty()) return sheetIndex(level);
  std::optional<AreaShapes> shapes = areaOfWords(area);
  if (!shapes) shapes = readAreaFile(area.front());
  std::vector<AreaSheet> sheets = sheetsInArea(*shapes, level);
  if (sheets.empty()) throw RunError(Fault::RangeCheck, 0, "No sheets in the area");
  return sheets;
}

}  // namespace parvell
