#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "gis_export.h"
#include "gps/mapinfo_export.h"
#include "gps/point_set_file.h"
#include "options.h"
#include "shell/program_state.h"

namespace parvell::cli {

namespace {

const std::vector<std::string> kValued = {"--to", "--layer", "--set", "--thin", "--every", "--first"};

// --thin METRES, --every N, --first N: at most one.
Thinning thinningOf(const Options& o) {
  Thinning t;
  int given = 0;
  for (const auto& [option, mode] : {std::pair{"--thin", Thinning::Mode::Thin},
                                     {"--every", Thinning::Mode::Every},
                                     {"--first", Thinning::Mode::First}}) {
    const auto value = lastValue(o, option);
    if (!value) continue;
    ++given;
    std::string problem;
    if (!parvell::thinningOf(mode, *value, t, problem)) throw UsageError(std::string(option) + " " + problem);
  }
  if (given > 1) throw UsageError("--thin, --every and --first exclude each other");
  return t;
}

// Takes the flags (options without a value) out of args; the others stay for parseOptions. A
// word that is the value of a valued option ("--set --tracks") is that value, not a flag.
std::vector<std::string> takeFlags(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                                   std::vector<std::string>& given) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (std::find(kValued.begin(), kValued.end(), args[i]) != kValued.end() && i + 1 < args.size()) {
      rest.push_back(args[i]);
      rest.push_back(args[++i]);
    } else if (std::find(flags.begin(), flags.end(), args[i]) != flags.end()) {
      given.push_back(args[i]);
    } else {
      rest.push_back(args[i]);
    }
  }
  return rest;
}

int importIntoSet(CommandContext& ctx, const Options& o, const std::vector<std::string>& flags) {
  if (o.words.size() != 2) throw UsageError("gps import needs one FILE");
  if (lastValue(o, "--to")) throw UsageError("--to goes with gps mif");
  const bool tracks = std::find(flags.begin(), flags.end(), "--tracks") != flags.end();
  const bool routes = std::find(flags.begin(), flags.end(), "--routes") != flags.end();
  if (tracks && routes) throw UsageError("--tracks and --routes exclude each other");
  PointSource source;
  source.gpx = tracks ? GpxPointKind::Tracks : routes ? GpxPointKind::Routes : GpxPointKind::Waypoints;
  source.layer = lastValue(o, "--layer").value_or("");
  source.thinning = thinningOf(o);
  // The page's set name at start.
  const std::string set = lastValue(o, "--set").value_or("SET-");
  // Ser is the first of six comma-separated fields: a comma in it would shift every record's
  // fields one place along.
  if (set.find(',') != std::string::npos) throw UsageError("--set NAME cannot hold a comma: " + set);
  GisWarnings leftOut;
  const bool added = importPointsIntoSetFile(ctx.host, o.words[1], source, set, &leftOut);
  warnEach(ctx.err, leftOut);
  // Nothing added is no success for a script that goes on to export the set.
  return added ? 0 : 1;
}

}  // namespace

void addGpsCommands(CommandTable& table) {
  table.push_back(
      {"gps",
       "gps xy|mif|import [--to FILE] [FILE [--tracks|--routes] [--layer NAME] [--set NAME] [--thin METRES|--every "
       "N|--first N]]",
       "the point set c:\\temp\\gps1.csv: xy writes c:\\temp\\gpsdxy.txt; mif writes the MapInfo files "
       "gps_ln.mif, gps_Pt.mif/gps_pt.mid, gps_Pt.csv and the station lines of c:\\temp\\err.txt, and with "
       "--to the stations and traverse as .gpkg, .geojson, .kml, .shp or .gpx; import appends the points of FILE "
       "(GPX waypoints, or its track or route points; the point features of KML, GeoJSON, GeoPackage, "
       "Shapefile, and with --tracks the points of their tracks and lines; a CSV with latitude and longitude "
       "columns) to c:\\temp\\gps1.csv, set name NAME "
       "(default SET-); --thin keeps a point at least METRES from the last kept, --every every Nth, --first the "
       "first N, each keeping the first and last point of every track segment but --first",
       [](CommandContext& ctx) {
         std::vector<std::string> flags;
         const Options o = parseOptions(takeFlags(ctx.args, {"--tracks", "--routes"}, flags), kValued);
         if (!o.words.empty() && o.words[0] == "import") return importIntoSet(ctx, o, flags);
         if (o.words.size() != 1) throw UsageError("needs one of: xy, mif, import");
         if (!flags.empty() || lastValue(o, "--layer") || lastValue(o, "--set")) {
           throw UsageError(std::string(!flags.empty()            ? flags[0]
                                        : lastValue(o, "--layer") ? "--layer"
                                                                  : "--set") +
                            " goes with gps import");
         }
         for (const char* option : {"--thin", "--every", "--first"}) {
           if (lastValue(o, option)) throw UsageError(std::string(option) + " goes with gps import");
         }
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
           const bool exported = saveAsMif(ctx.host, state, gps, noPreview, {.memoLines = std::nullopt, .gisFile = to},
                                           &unreadable, &warnings);
           warnUnreadable(ctx.err, kPointSetName, unreadable);
           warnEach(ctx.err, warnings);
           // A set too long to export has written nothing: that is no success.
           return exported ? 0 : 1;
         }
         throw UsageError("unknown gps command '" + what + "': use xy, mif or import");
       }});
}

}  // namespace parvell::cli
