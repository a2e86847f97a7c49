#include "commands.h"
#include "idrisi/cor.h"
#include "idrisi/palette.h"
#include "shell/program_state.h"

namespace parvell::cli {

namespace {

// The palette writer puts file names straight after the folder, as the tools window does with
// "c:\temp\"; a folder typed without its closing separator gets one in the style it was
// written in.
std::string withClosingSeparator(std::string folder) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder;
  const bool windowsStyle = folder.find('\\') != std::string::npos || (folder.size() >= 2 && folder[1] == ':');
  folder.push_back(windowsStyle ? '\\' : '/');
  return folder;
}

}  // namespace

void addIdrisiCommands(CommandTable& table) {
  table.push_back({"cor", "cor [BASE]",
                   "COR file of the corners in BASE.rdc (default c:\\temp\\Ker5) -> c:\\temp\\bb.cor",
                   [](CommandContext& ctx) {
                     if (ctx.args.size() > 1) throw UsageError("too many arguments");
                     writeCorFromRdc(ctx.host, ctx.args.empty() ? std::string(kCorRdcBase) : ctx.args[0]);
                     return 0;
                   }});
  table.push_back({"palettes", "palettes [FOLDER]",
                   "the six standard Idrisi palettes (.smp) in FOLDER (default c:\\temp\\)", [](CommandContext& ctx) {
                     if (ctx.args.size() > 1) throw UsageError("too many arguments");
                     if (!ctx.args.empty() && ctx.args[0].empty()) throw UsageError("empty folder name");
                     writeStandardPalettes(ctx.args.empty() ? std::string(kWorkFolder)
                                                            : withClosingSeparator(ctx.args[0]));
                     return 0;
                   }});
}

}  // namespace parvell::cli
