#include "commands.h"
#include "sheets/sheet_extent.h"
#include "sheets/sheet_outlines.h"
#include "util/numbers.h"

namespace parvell::cli {

void addSheetCommands(CommandTable& table) {
  table.push_back({"sheet", "sheet CODE...",
                   "the extent of each Survey of India sheet: West North East South, a line per code",
                   [](CommandContext& ctx) {
                     if (ctx.args.empty()) throw UsageError("needs at least one sheet code");
                     for (const std::string& code : ctx.args) {
                       const SheetExtent e = sheetExtentOf(code);
                       ctx.out << formatReal(0, 0, e.west) << ' ' << formatReal(0, 0, e.north) << ' '
                               << formatReal(0, 0, e.east) << ' ' << formatReal(0, 0, e.south) << '\n';
                     }
                     return 0;
                   }});
  table.push_back(toolCommand(
      "soi2mif", "sheet outlines: the codes of c:\\temp\\soi.txt to rectangles in c:\\temp\\soi.MIF",
      writeSheetOutlines));
}

}  // namespace parvell::cli
