// lis2, lis3: the satellite imagery imports on the command line, with the terminal gauge.

#include <string>
#include <string_view>

#include "commands.h"
#include "imagery/liss_three.h"
#include "imagery/liss_two.h"
#include "shell/program_state.h"
#include "terminal_gauge.h"

namespace parvell::cli {

namespace {

using SceneImport = void (*)(ProgramState& state, Host& host, Gauge& gauge, std::string_view imagery,
                             std::string_view leader);

// One import command: the imagery and leader names (both given, the imagery alone, or neither),
// then the import into the working folder while the gauge moves.
Command sceneCommand(std::string name, std::string usage, std::string summary, const char* defaultImagery,
                     const char* defaultLeader, SceneImport import) {
  auto run = [label = name, defaultImagery, defaultLeader, import](CommandContext& ctx) {
    if (ctx.args.size() > 2) throw UsageError("too many arguments");
    const std::string imagery = ctx.args.size() > 0 ? ctx.args[0] : defaultImagery;
    const std::string leader = ctx.args.size() > 1 ? ctx.args[1] : defaultLeader;
    ProgramState state;
    state.workFolder = kWorkFolder;
    withTerminalGauge(ctx, label, [&](Host& host, Gauge& gauge) { import(state, host, gauge, imagery, leader); });
    return 0;
  };
  return {std::move(name), std::move(usage), std::move(summary), run};
}

// The command line has no picture to leave behind.
void convertLissThreeWithoutPicture(ProgramState& state, Host& host, Gauge& gauge, std::string_view imagery,
                                    std::string_view leader) {
  convertLissThree(state, host, gauge, imagery, leader, PictureTarget{});
}

}  // namespace

void addImageryCommands(CommandTable& table) {
  table.push_back(sceneCommand("lis2", "lis2 [IMAGERY [LEADER]]",
                               "LISS-II scene (default c:\\temp\\Imagery.L2a, c:\\temp\\Leader.l2a) -> "
                               "c:\\temp\\B1.Rst..B4.Rst with RDC files, irs1b.inf here",
                               kLissTwoImagery, kLissTwoLeader, importLissTwo));
  table.push_back(sceneCommand("lis3", "lis3 [IMAGERY [LEADER]]",
                               "LISS-III scene (default c:\\temp\\Imagery.L-3, c:\\temp\\Leader.L-3) -> "
                               "c:\\temp\\B1.RST..B4.RST with RDC files",
                               kLissThreeImagery, kLissThreeLeader, convertLissThreeWithoutPicture));
}

}  // namespace parvell::cli
