// lis2, lis3: the satellite imagery imports on the command line, with the terminal gauge.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "gis_export.h"
#include "imagery/liss_three.h"
#include "imagery/liss_two.h"
#include "options.h"
#include "shell/program_state.h"
#include "terminal_gauge.h"

namespace parvell::cli {

namespace {

using SceneImport = void (*)(ProgramState& state, Host& host, Gauge& gauge, std::string_view imagery,
                             std::string_view leader, SceneSink* sink);

// One import command: the imagery and leader names (both given, the imagery alone, or neither),
// then the import into the working folder while the gauge moves; with --to FILE.tif, a GeoTIFF
// of the scene as well, written from the same reading of the imagery.
Command sceneCommand(std::string name, std::string usage, std::string summary, const char* defaultImagery,
                     const char* defaultLeader, SceneImport import) {
  auto run = [label = name, defaultImagery, defaultLeader, import](CommandContext& ctx) {
    const Options o = parseOptions(ctx.args, {"--to"});
    if (o.words.size() > 2) throw UsageError("too many arguments");
    const std::string imagery = o.words.size() > 0 ? o.words[0] : defaultImagery;
    const std::string leader = o.words.size() > 1 ? o.words[1] : defaultLeader;
    // The GeoTIFF's name is checked before the scene is read.
    std::unique_ptr<SceneSink> geoTiff;
    if (const std::optional<std::string> to = lastValue(o, "--to")) geoTiff = openGeoTiffSink(*to);
    ProgramState state;
    state.workFolder = kWorkFolder;
    withTerminalGauge(ctx, label,
                      [&](Host& host, Gauge& gauge) { import(state, host, gauge, imagery, leader, geoTiff.get()); });
    return 0;
  };
  return {std::move(name), std::move(usage), std::move(summary), run};
}

// The command line has no picture to leave behind.
void convertLissThreeWithoutPicture(ProgramState& state, Host& host, Gauge& gauge, std::string_view imagery,
                                    std::string_view leader, SceneSink* sink) {
  convertLissThree(state, host, gauge, imagery, leader, PictureTarget{}, sink);
}

}  // namespace

void addImageryCommands(CommandTable& table) {
  table.push_back(sceneCommand("lis2", "lis2 [IMAGERY [LEADER]] [--to FILE.tif]",
                               "LISS-II scene (default c:\\temp\\Imagery.L2a, c:\\temp\\Leader.l2a) -> "
                               "c:\\temp\\B1.Rst..B4.Rst with RDC files, irs1b.inf here; --to: also a 4-band GeoTIFF",
                               kLissTwoImagery, kLissTwoLeader, importLissTwo));
  table.push_back(sceneCommand("lis3", "lis3 [IMAGERY [LEADER]] [--to FILE.tif]",
                               "LISS-III scene (default c:\\temp\\Imagery.L-3, c:\\temp\\Leader.L-3) -> "
                               "c:\\temp\\B1.RST..B4.RST with RDC files; --to: also a 4-band GeoTIFF",
                               kLissThreeImagery, kLissThreeLeader, convertLissThreeWithoutPicture));
}

}  // namespace parvell::cli
