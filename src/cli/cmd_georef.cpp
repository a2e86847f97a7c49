// georef: a scanned sheet made a GeoTIFF from its sheet code, with the terminal gauge.

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "gis_georef.h"
#include "options.h"
#include "platform/errors.h"
#include "sheets/sheet_series.h"
#include "terminal_gauge.h"
#include "util/numbers.h"

namespace parvell::cli {

namespace {

// Accepts the text only when all of it is one finite number. from_chars must stop exactly at the
// end, so "12px", a leading blank, a leading "+" and empty text give nullopt; it also reads "inf"
// and "nan", which the isfinite test turns away. The decimal point is "." in every locale.
std::optional<double> numberOf(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "X,Y X,Y X,Y X,Y": the north-west, north-east, south-east and south-west corners in pixels.
NeatlineCorners cornersOption(const std::string& text) {
  const char* const kUsage = "--corners takes four X,Y pixel positions: \"X,Y X,Y X,Y X,Y\" (NW NE SE SW)";
  std::vector<std::string> pairs;
  std::string word;
  // The blank added to the text closes the last word through the same branch as the others. Runs
  // of blanks or tabs make no empty pairs, because an empty word is not kept.
  for (const char c : text + ' ') {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) pairs.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (pairs.size() != 4) throw UsageError(kUsage);
  NeatlineCorners corners;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t comma = pairs[i].find(',');
    if (comma == std::string::npos) throw UsageError(kUsage);
    // The first comma splits the pair: "10,20,30" leaves "20,30" for y, which numberOf refuses. A
    // blank after the comma, as in "10, 20", has already made two words and fails the count of
    // four.
    const std::optional<double> x = numberOf(std::string_view(pairs[i]).substr(0, comma));
    const std::optional<double> y = numberOf(std::string_view(pairs[i]).substr(comma + 1));
    if (!x || !y) throw UsageError(kUsage);
    corners[i] = {*x, *y};
  }
  return corners;
}

// The names follow the index order that cornersOption fills, so a line printed for found corners
// can be compared pair by pair with what --corners takes.
std::string cornersText(const NeatlineCorners& c) {
  static const char* const kNames[] = {"NW", "NE", "SE", "SW"};
  std::string text;
  for (std::size_t i = 0; i < 4; ++i) {
    text += std::string(i ? " " : "") + kNames[i] + ' ' + formatReal(0, 2, c[i].x) + ',' + formatReal(0, 2, c[i].y);
  }
  return text;
}

// Wrong options throw UsageError; a code that fails its check or corners that are not found return
// 1 with a message here. Other errors, such as those of reading or writing files, pass to the
// caller.
int runGeoref(CommandContext& ctx) {
  const Options o = parseOptions(ctx.args, {"--corners", "--series", "--to", "--crs"});
  if (o.words.size() != 2) throw UsageError("needs a scan and a sheet code");
  const std::string& scanName = o.words[0];
  const std::string& code = o.words[1];
  std::optional<SheetSeries> series;
  if (const std::optional<std::string> name = lastValue(o, "--series")) {
    series = sheetSeriesNamed(*name);
    if (!series) throw UsageError("--series takes osm or old");
  }
  GeorefCrs crs = GeorefCrs::LonLat;
  if (const std::optional<std::string> name = lastValue(o, "--crs")) {
    const std::optional<GeorefCrs> named = georefCrsNamed(*name);
    if (!named) throw UsageError("--crs takes lonlat or utm");
    crs = *named;
  }
  std::optional<NeatlineCorners> given;
  // Only the form is checked here; whether the corners lie in the picture needs the scan's size
  // and waits until it is open.
  if (const std::optional<std::string> text = lastValue(o, "--corners")) given = cornersOption(*text);
  // The code and the output are checked before the scan is read.
  try {
    // The result is dropped: the call is made for the error it throws, caught here so that the
    // message can quote the code. planGeoref later gets the same code and series.
    seriesSheetOf(code, series);
  } catch (RunError& e) {
    ctx.err << "parvell-cli: \"" << code << "\": " << e.what() << '\n';
    return 1;
  }
  const std::string output = lastValue(o, "--to").value_or(defaultGeorefOutput(scanName));
  checkGisTarget(GisOutput::Scene, output);

  NeatlineCorners corners;
  {
    // The scan object lives only in this block, so it is gone before writeGeoref is given the same
    // file by name.
    ScanFile scan(scanName);
    if (given) {
      for (const PixelPoint& p : *given) {
        // Both ends are allowed: in a scan 4000 pixels wide, x may be 0 or 4000, while 4001 or -1
        // is refused.
        if (p.x < 0 || p.y < 0 || p.x > scan.pixels() || p.y > scan.lines()) {
          throw UsageError("--corners: " + formatReal(0, 0, p.x) + "," + formatReal(0, 0, p.y) +
                           " lies outside the scan (" + std::to_string(scan.pixels()) + " x " +
                           std::to_string(scan.lines()) + " pixels)");
        }
      }
      corners = *given;
      ctx.out << "Corners given: " << cornersText(corners) << '\n';
    } else {
      const std::optional<NeatlineCorners> found = findNeatline(scan);
      if (!found) {
        // Never a guess: a warp through wrong corners would look like a map and be one nowhere.
        ctx.err << "parvell-cli: " << scanName << ": " << kCornersNotFound << '\n';
        return 1;
      }
      corners = *found;
      ctx.out << "Corners found: " << cornersText(corners) << '\n';
    }
  }
  const GeorefPlan plan = planGeoref(code, series, corners, crs);
  // Tested before the residuals are printed and writeGeoref runs, so corners without a usable fit
  // never reach the output.
  if (!plan.fit.valid) throw UsageError("the four corners do not make a sheet (three of them lie on a line)");
  if (plan.shift) {
    ctx.out << "Datum: Kalianpur 1975 to WGS 84 by " << plan.shift->code << (plan.shift->code.empty() ? "" : " ")
            << plan.shift->name;
    // A negative accuracy leaves the remark out; zero is still printed.
    if (plan.shift->accuracy >= 0) ctx.out << " (stated accuracy " << formatReal(0, 0, plan.shift->accuracy) << " m)";
    ctx.out << '\n';
  } else {
    ctx.out << "Datum: WGS 84\n";
  }
  ctx.out << "Residual of the fit: " << formatReal(0, 2, plan.fit.rmsPixels) << " pixels, "
          << formatReal(0, 2, plan.fit.rmsMetres) << " m\n";
  withTerminalGauge(ctx, "georef", [&](Host&, Gauge& gauge) { writeGeoref(scanName, plan, output, gauge); });
  // The files as the user names them (a Windows-style name stays one).
  ctx.out << "Wrote " << output << " and " << georefPointsFile(scanName, output) << '\n';
  return 0;
}

}  // namespace

void addGeorefCommands(CommandTable& table) {
  table.push_back({"georef",
                   "georef SCAN CODE [--corners \"X,Y X,Y X,Y X,Y\"] [--series osm|old] [--to OUT.tif] "
                   "[--crs lonlat|utm]",
                   "a scanned sheet (TIFF, JPEG, PNG) made a GeoTIFF cut to its neatline, from its code (a degree "
                   "code, on Kalianpur 1975 by default, or an OSM number, on WGS 84): the neatline's corners found "
                   "in the scan or given NW NE SE SW in pixels; OUT (default SCAN_georef.tif) on WGS 84 "
                   "longitude/latitude or the sheet's UTM zone, and SCAN.points for QGIS's georeferencer beside it",
                   runGeoref});
}

}  // namespace parvell::cli
