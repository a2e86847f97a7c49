#include <optional>

#include "commands.h"
#include "gis_export.h"
#include "gps/mapinfo_export.h"
#include "gps/point_set_file.h"
#include "options.h"
#include "shell/program_state.h"

namespace parvell::cli {

void addGpsCommands(CommandTable& table) {
  table.push_back(
      {"gps", "gps xy|mif [--to FILE]",
       "the point set c:\\temp\\gps1.csv: xy writes c:\\temp\\gpsdxy.txt; mif writes the MapInfo files "
       "gps_ln.mif, gps_Pt.mif/gps_pt.mid, gps_Pt.csv and the station lines of c:\\temp\\err.txt, and with "
       "--to the stations and traverse as .gpkg, .geojson, .kml, .shp or .gpx",
       [](CommandContext& ctx) {
         const Options o = parseOptions(ctx.args, {"--to"});
         if (o.words.size() != 1) throw UsageError("needs one of: xy, mif");
         const std::string& what = o.words[0];
         const std::optional<std::string> to = lastValue(o, "--to");
         if (to && what != "mif") throw UsageError("--to goes with gps mif");
         if (what == "xy") {
           UnreadableLines unreadable;
           writeDecimalXY(ctx.host, readPointSetFile(), &unreadable);
           warnUnreadable(ctx.err, kPointSetName, unreadable);
           return 0;
         }
         if (what == "mif") {
           // A name the export cannot write stops it before the log is emptied.
           if (to) checkGisTarget(GisOutput::Traverse, *to);
           // So does a set without a station: err.txt and the earlier exports stay as they are.
           if (!checkPointsToExport(ctx.host)) return 1;
           // As the tools window does at its start, ErrLog begins empty.
           ProgramState state;
           state.errLog.open(kErrLogName);
           GpsState gps;
           GpsPreview noPreview;
           UnreadableLines unreadable;
           GisWarnings warnings;
           const bool exported =
               to ? exportPointSetFileWithGisFile(ctx.host, state, gps, noPreview, *to, &unreadable, &warnings)
                  : exportPointSetFile(ctx.host, state, gps, noPreview, &unreadable);
           warnUnreadable(ctx.err, kPointSetName, unreadable);
           warnEach(ctx.err, warnings);
           // A set too long to export has written nothing: that is no success.
           return exported ? 0 : 1;
         }
         throw UsageError("unknown gps command '" + what + "': use xy or mif");
       }});
}

}  // namespace parvell::cli
