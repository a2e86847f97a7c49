#include <optional>

#include "commands.h"
#include "gis_export.h"
#include "options.h"
#include "sheets/sheet_extent.h"
#include "sheets/sheet_finder.h"
#include "sheets/sheet_outlines.h"
#include "util/dms.h"
#include "util/numbers.h"

namespace parvell::cli {

namespace {

// West North East South in free format, single blanks.
void printExtent(std::ostream& out, const SheetExtent& e) {
  out << formatReal(0, 0, e.west) << ' ' << formatReal(0, 0, e.north) << ' ' << formatReal(0, 0, e.east) << ' '
      << formatReal(0, 0, e.south) << '\n';
}

}  // namespace

void addSheetCommands(CommandTable& table) {
  table.push_back({"sheet", "sheet CODE...",
                   "the extent of each Survey of India sheet: West North East South, a line per code",
                   [](CommandContext& ctx) {
                     if (ctx.args.empty()) throw UsageError("needs at least one sheet code");
                     for (const std::string& code : ctx.args) printExtent(ctx.out, sheetExtentOf(code));
                     return 0;
                   }});
  table.push_back({"sheet-at", "sheet-at LAT LON",
                   "the sheets that hold a point (decimal degrees or DMS such as 12/30/15N), coarsest "
                   "first, then its Open Series Map sheets: a line each, the code and its extent",
                   [](CommandContext& ctx) {
                     if (ctx.args.size() != 2) throw UsageError("needs a latitude and a longitude");
                     const double latitude = dmsToDecimal(ctx.args[0]);
                     const double longitude = dmsToDecimal(ctx.args[1]);
                     const SheetsAtPoint found = sheetsAt(longitude, latitude);
                     for (const std::string& code : found.codes) {
                       ctx.out << code << ' ';
                       printExtent(ctx.out, sheetExtentOf(code));
                     }
                     for (const std::string& code : {found.osmDegree, found.osm15}) {
                       ctx.out << code << ' ';
                       printExtent(ctx.out, sheetExtentOf(code));
                     }
                     return 0;
                   }});
  table.push_back({"soi2mif", "soi2mif [--to FILE]",
                   "sheet outlines: the codes of c:\\temp\\soi.txt to rectangles in c:\\temp\\soi.MIF, and "
                   "with --to to FILE as .gpkg, .geojson, .kml or .shp",
                   [](CommandContext& ctx) {
                     const Options o = parseOptions(ctx.args, {"--to"});
                     if (!o.words.empty()) throw UsageError("takes no arguments but --to FILE");
                     if (const std::optional<std::string> to = lastValue(o, "--to")) {
                       GisWarnings warnings;
                       writeSheetOutlinesWithGisFile(ctx.host, *to, &warnings);
                       warnEach(ctx.err, warnings);
                     } else {
                       writeSheetOutlines(ctx.host);
                     }
                     return 0;
                   }});
}

}  // namespace parvell::cli
