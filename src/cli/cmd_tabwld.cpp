#include "commands.h"
#include "tabwld/tab_to_wld.h"

namespace parvell::cli {

void addTabWldCommands(CommandTable& table) {
  table.push_back({"tabwld", "tabwld",
                   "lists c:\\yy\\Bkg24.cs byte by byte in c:\\yy\\out.txt and writes c:\\yy\\aa.cs",
                   [](CommandContext& ctx) {
                     if (!ctx.args.empty()) throw UsageError("tabwld takes no arguments");
                     tabToWld(ctx.host);
                     return 0;
                   }});
}

}  // namespace parvell::cli
