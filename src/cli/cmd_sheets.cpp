/*
 * Answers questions about map sheets on the command line: the extent of a code, the sheets at a
 * point, the sheets an area meets, and the outlines of a list of codes. Each command parses its
 * own words, throws UsageError for wrong usage, sends results to ctx.out and warnings or errors to
 * ctx.err, and returns the exit status; the commands share no state. For the old series, positions
 * cross the datum twice: a WGS 84 point is shifted to Kalianpur 1975 to look up its sheets, and
 * their extents are shifted back for printing.
 */
#include <optional>

#include "commands.h"
#include "coords/utm.h"
#include "gis_export.h"
#include "gis_georef.h"
#include "options.h"
#include "platform/errors.h"
#include "sheets/sheet_extent.h"
#include "sheets/sheet_finder.h"
#include "sheets/sheet_outlines.h"
#include "sheets/sheet_series.h"
#include "sheets/sheets_in_area.h"
#include "util/dms.h"
#include "util/numbers.h"
#include "util/text.h"

namespace parvell::cli {

namespace {

// West North East South in free format, single blanks.
void printExtent(std::ostream& out, const SheetExtent& e) {
  // Ends the line but does not begin it: sheet-at writes the code and a blank first, while sheet
  // prints the extent alone. The sheets-in command builds the same four fields in the same order
  // by hand, so a change of format here has to be made there too.
  out << formatReal(0, 0, e.west) << ' ' << formatReal(0, 0, e.north) << ' ' << formatReal(0, 0, e.east) << ' '
      << formatReal(0, 0, e.south) << '\n';
}

// A code as typed, in double quotes so that blanks around it show; control characters as "?".
std::string quotedCode(std::string_view code) { return '"' + withControlsShown(str255(code)) + '"'; }

// --series osm|old, when given.
std::optional<SheetSeries> seriesOption(const Options& o) {
  // An empty result means that the option was not given, which differs from a wrong name, an
  // error. An empty optional is unequal to SheetSeries::Old, so without the option the commands
  // take the branch that shifts nothing.
  const std::optional<std::string> name = lastValue(o, "--series");
  if (!name) return std::nullopt;
  const std::optional<SheetSeries> series = sheetSeriesNamed(*name);
  if (!series) throw UsageError("--series takes osm or old");
  return series;
}

}  // namespace

// The order of the push_back calls is the order in which --help lists the commands.
void addSheetCommands(CommandTable& table) {
  table.push_back({"sheet", "sheet CODE... [--series osm|old]",
                   "the extent of each Survey of India sheet: West North East South, a line per code; with "
                   "--series old, an old degree sheet's corners (Kalianpur 1975) as a GPS shows them on WGS 84",
                   [](CommandContext& ctx) {
                     const Options o = parseOptions(ctx.args, {"--series"});
                     const std::optional<SheetSeries> series = seriesOption(o);
                     if (o.words.empty()) throw UsageError("needs at least one sheet code");
                     // A code that names no sheet, or a series outside the index, fails as
                     // soi2mif fails on the same line; the other codes are still answered.
                     int status = 0;
                     for (const std::string& code : o.words) {
                       try {
                         // Asked before sheetExtentOf, so a code that names no sheet never gets
                         // that far. The fault is raised inside the try, to be reported by the
                         // same catch as an error of the extent itself.
                         if (!namesSheet(code)) throwFault(Fault::RangeCheck);
                         if (series == SheetSeries::Old) {
                           // sheetExtentOf gives the corners as the series has them; extentOnWgs84
                           // is told the series so that it can shift them from Kalianpur 1975.
                           printExtent(ctx.out, extentOnWgs84({code, sheetExtentOf(code), SheetSeries::Old}));
                         } else {
                           printExtent(ctx.out, sheetExtentOf(code));
                         }
                       } catch (const RunError& e) {
                         // Flushed first so that, with both streams on one terminal, the error
                         // appears after the extents of the codes before it.
                         ctx.out.flush();
                         ctx.err << "parvell-cli: " << quotedCode(code) << ": " << e.what() << '\n';
                         // Stays 1 whatever follows: of three codes with a bad second, the first
                         // and third still print their extents and the command returns 1.
                         status = 1;
                       }
                     }
                     return status;
                   }});
  table.push_back({"sheet-at", "sheet-at LAT LON [--series osm|old]",
                   "the sheets that hold a point (decimal degrees or DMS such as 12/30/15N or 28 36 50 N, or a "
                   "UTM position such as 43N 712345 3170000 or 43R 712345 3170000), coarsest first, then its Open "
                   "Series Map sheets: a line each, the code and its extent; last the point's UTM position. With "
                   "--series old the point is a WGS 84 position (a GPS fix) and the sheets are the old series' on "
                   "Kalianpur 1975, their extents shown on WGS 84",
                   [](CommandContext& ctx) {
                     const Options o = parseOptions(ctx.args, {"--series"});
                     const std::optional<SheetSeries> series = seriesOption(o);
                     const std::vector<std::string>& args = o.words;
                     std::string all;
                     // Joined with single blanks, so that 43N 712345 3170000 typed as three words
                     // reads the same as one quoted word.
                     for (const std::string& a : args) all += (all.empty() ? "" : " ") + a;
                     LonLat point{};
                     // A UTM position, in one word or several.
                     if (const std::optional<LonLat> utm = utmPointOf(all)) {
                       point = *utm;
                     } else {
                       // Reached only when the joined words are no UTM position. An angle with
                       // blanks in it must be quoted to count as one word: 28 36 50 N unquoted is
                       // already four.
                       if (args.size() != 2) throw UsageError("needs a latitude and a longitude, or a UTM position");
                       // A text that is not an angle is said, not read as some other place.
                       bool latitudeRead, longitudeRead;
                       point.lat = dmsToDecimal(args[0], latitudeRead);
                       point.lon = dmsToDecimal(args[1], longitudeRead);
                       // Both angles are read and reported before the return, so two bad ones are
                       // named in a single run. Nothing has gone to ctx.out by then.
                       if (!latitudeRead) {
                         ctx.err << "parvell-cli: " << unreadableAngleMessage(args[0], "latitude") << '\n';
                       }
                       if (!longitudeRead) {
                         ctx.err << "parvell-cli: " << unreadableAngleMessage(args[1], "longitude") << '\n';
                       }
                       if (!latitudeRead || !longitudeRead) return 2;
                     }
                     if (series == SheetSeries::Old) {
                       // The fix on the old series' datum, where its sheets' corners are.
                       std::vector<LonLat> onKalianpur{point};
                       // Works in place on a vector, hence the list of one. The flag false picks
                       // the direction from WGS 84 to Kalianpur 1975; point itself keeps the WGS
                       // 84 fix for the UTM line below.
                       shiftKalianpur(onKalianpur, false);
                       // Only found.codes is printed in this branch; the two Open Series numbers
                       // in the result belong to the other series and are left out.
                       const SheetsAtPoint found = sheetsAt(onKalianpur[0].lon, onKalianpur[0].lat);
                       for (const std::string& code : found.codes) {
                         ctx.out << code << ' ';
                         printExtent(ctx.out, extentOnWgs84({code, sheetExtentOf(code), SheetSeries::Old}));
                       }
                       // Uses the unshifted point, so the position printed is that of the fix as
                       // given. When utmBuiltIn is false the line is missing and the status is
                       // still 0.
                       if (utmBuiltIn()) ctx.out << "UTM " << formatUtm(utmOf(point)) << '\n';
                       return 0;
                     }
                     const double latitude = point.lat, longitude = point.lon;
                     const SheetsAtPoint found = sheetsAt(longitude, latitude);
                     for (const std::string& code : found.codes) {
                       ctx.out << code << ' ';
                       printExtent(ctx.out, sheetExtentOf(code));
                     }
                     // Degree sheet first, then the 15-minute one, which keeps the coarsest-first
                     // order within the Open Series pair.
                     for (const std::string& code : {found.osmDegree, found.osm15}) {
                       ctx.out << code << ' ';
                       printExtent(ctx.out, sheetExtentOf(code));
                     }
                     // The point on the grid the Open Series Map sheets carry.
                     if (utmBuiltIn()) ctx.out << "UTM " << formatUtm(utmOf(point)) << '\n';
                     return 0;
                   }});
  table.push_back({"sheets-in", "sheets-in [AREA] [--level L] [--to FILE]",
                   "the sheets of a level (1deg, 15min (the default), 5min, 7.5min, 2.5min) that an area meets, in "
                   "code order: the code, its Open Series Map number, its extent. AREA is a box W S E N, one or two "
                   "UTM positions, or a vector file (every polygon, line and point in it); none is the whole index. "
                   "--to also writes them as a layer \"sheets\" (.gpkg, .geojson, .kml or .shp)",
                   [](CommandContext& ctx) {
                     const Options o = parseOptions(ctx.args, {"--level", "--to"});
                     SheetLevel level = SheetLevel::Min15;
                     if (const std::optional<std::string> name = lastValue(o, "--level")) {
                       const std::optional<SheetLevel> named = sheetLevelNamed(*name);
                       if (!named) throw UsageError("--level takes 1deg, 15min, 5min, 7.5min or 2.5min");
                       level = *named;
                     }
                     const std::optional<std::string> to = lastValue(o, "--to");
                     // A file that cannot be written stops the command before any reading.
                     if (to) checkSheetIndexTarget(*to);
                     const std::vector<AreaSheet> sheets = sheetsOfArea(o.words, level);
                     std::string lines;
                     for (const AreaSheet& s : sheets) {
                       lines += s.code;
                       // A sheet without an Open Series number gets no placeholder, so its line
                       // has one field fewer. The extent is the last four fields in either case,
                       // and a script should count from the end.
                       if (!s.osm.empty()) lines += ' ' + s.osm;
                       const SheetExtent& e = s.extent;
                       lines += ' ' + formatReal(0, 0, e.west) + ' ' + formatReal(0, 0, e.north) + ' ' +
                                formatReal(0, 0, e.east) + ' ' + formatReal(0, 0, e.south) + '\n';
                     }
                     // The list is printed before the layer is written: if writing FILE fails, the
                     // sheets are already on ctx.out.
                     ctx.out << lines;
                     if (to) {
                       GisWarnings warnings;
                       // Gets the same sheets as the printed list, so the layer and the text
                       // agree; the level goes along as it is not part of the list.
                       writeSheetIndexLayer(sheets, level, *to, &warnings);
                       warnEach(ctx.err, warnings);
                     }
                     return 0;
                   }});
  table.push_back({"soi2mif", "soi2mif [--to FILE]",
                   "sheet outlines: the codes of c:\\temp\\soi.txt to rectangles in c:\\temp\\soi.MIF, and "
                   "with --to to FILE as .gpkg, .geojson, .kml or .shp",
                   [](CommandContext& ctx) {
                     const Options o = parseOptions(ctx.args, {"--to"});
                     if (!o.words.empty()) throw UsageError("takes no arguments but --to FILE");
                     GisWarnings warnings;
                     // Without --to the optional is empty and only the MIF is asked for. Warnings
                     // are collected during the call and printed once it returns; they do not
                     // change the status, and an error thrown from it skips them.
                     soiToMif(ctx.host, lastValue(o, "--to"), &warnings);
                     warnEach(ctx.err, warnings);
                     return 0;
                   }});
}

}  // namespace parvell::cli
