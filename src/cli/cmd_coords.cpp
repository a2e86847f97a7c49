/*
 * Registers two coordinate commands, each a name, usage, summary and handler; the handlers check
 * their argument count, then leave the work to the coords functions.
 */
#include "commands.h"
#include "coords/cell_size.h"
#include "coords/dms_file.h"

namespace parvell::cli {

void addCoordCommands(CommandTable& table) {
  table.push_back({"dms", "dms",
                   "DMS file conversion: c:\\temp\\dms.txt (yd/ym/ys,xd/xm/xs a line) to c:\\temp\\dec.txt",
                   [](CommandContext& ctx) {
                     if (!ctx.args.empty()) throw UsageError("takes no arguments");
                     UnreadableLines unreadable;
                     // The conversion collects the lines it could not read, and the warning about
                     // them follows on err; such lines leave the status at 0.
                     convertDmsFile(ctx.host, &unreadable);
                     warnUnreadable(ctx.err, kDmsInputName, unreadable);
                     return 0;
                   }});
  table.push_back({"cellsize", "cellsize DEG CELLS", "the size in degrees of one of CELLS cells across DEG degrees",
                   [](CommandContext& ctx) {
                     // Only the count is checked here; both words go on as typed text.
                     if (ctx.args.size() != 2) throw UsageError("needs DEG and CELLS");
                     // The field starts out as "0": that is what stays when only one of the
                     // two numbers is positive.
                     ctx.out << computeCellSize(ctx.args[0], ctx.args[1], "0") << '\n';
                     return 0;
                   }});
}

}  // namespace parvell::cli
