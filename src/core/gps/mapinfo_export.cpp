#include "gps/mapinfo_export.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "gps/point_set_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "util/dms.h"
#include "util/numbers.h"
#include "util/status.h"
#include "util/text.h"
#include "util/unicode_text.h"

namespace parvell {

namespace {

// Metres to degrees, the same on both axes: near enough for the short legs of a field traverse.
constexpr double kDegreesPerMetre = 1.0 / 110000;

// One entry of the station table: entry k belongs to line k of the point set, entry 0 is the
// predecessor of the first, entry n + 1 closes the traverse.
struct Station {
  double posX = 0, posY = 0;    // where the station is drawn and written (filled in on writing)
  double calcX = 0, calcY = 0;  // the position as the reading found it, for the diagnostics
  double legDist = 0;           // the leg of the line before this entry, metres
  double legAngle = 0;          // its direction, radians as degToRad gives it
  double fixTag = 0;            // the fix's ordinal among the file's fixes; 0 without a fix
  bool placed = false;          // the line gave a position: a fix or a leg
  std::string label;
  std::string ser, detail;  // the line's fields, trimmed and whole
};

std::string withoutQuotes(std::string s) {
  std::replace(s.begin(), s.end(), '"', '\'');
  return s;
}

// A whole number right-aligned in width characters.
std::string rightAligned(long long value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// Scientific notation with a sign place: " 1.00E+00", " 1.23E+02"; three significant digits keep
// every ordinal below 1000 exact.
std::string scientific(double x) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 2);
  std::string s(buf, res.ptr);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return std::signbit(x) ? s : " " + s;
}

std::string diagnosticLine(int k, const Station& s) {
  return rightAligned(k, 5) + formatReal(10, 6, s.posX) + formatReal(10, 6, s.posY) + formatReal(10, 6, s.calcX) +
         formatReal(10, 6, s.calcY) + scientific(s.fixTag) + formatReal(7, 2, s.legDist) + formatReal(7, 2, s.legAngle);
}

std::string position(double x, double y, const char* between) {
  return formatReal(11, 8, x) + between + formatReal(11, 8, y);
}

// A set beyond code page 1252 is UTF-8 (its file starts with the byte-order mark): the MIF says
// so, and MapInfo and ogr read the MID's names as such.
void writeMifHeader(files::FileWriter& out, bool utf8) {
  out.writeLine("Version 300");
  out.writeLine(utf8 ? "Charset \"UTF-8\"" : "Charset \"WindowsLatin1\"");
  out.writeLine("Delimiter \",\" ");
  out.writeLine("CoordSys Earth Projection 1, 41");
  out.writeLine("Columns 2");
  out.writeLine("    Ser Char(30)");
  out.writeLine("    Detail Char(30)");
  out.writeLine("Data");
  out.writeLine("   ");
}

// A position on the globe: finite, latitude within +-90 and longitude within +-180 degrees.
bool onTheGlobe(double x, double y) {
  return std::isfinite(x) && std::isfinite(y) && std::fabs(y) <= 90 && std::fabs(x) <= 180;
}

// The pause after each marker of the reading: long enough to see the traverse grow.
void pauseAfterMarker(Host& host) { showStatus(host, "", 3); }

}  // namespace

std::string stationLabel(std::string_view ser, std::string_view detail, bool utf8) {
  // In a UTF-8 set the capacities count characters, as they always have: a name in Devanagari
  // keeps as many letters as one in Latin, never half of one.
  const auto cutTo = [utf8](std::string_view text, std::size_t n) {
    return utf8 ? firstCharacters(text, n) : cut(text, n);
  };
  const std::string s = cutTo(withoutQuotes(trimBlanks(cutTo(ser, kStr32))), 28);
  const std::string d = cutTo(withoutQuotes(trimBlanks(cutTo(detail, kStr32))),
                              28 - (utf8 ? characterCount(s) : s.size()));
  return s + "\",\"" + d + "\"";
}

FixExtent readFixExtent(Host& host, std::string_view fileName) {
  FixExtent e;
  {
    files::TextReader in(fileName);
    std::string line;
    while (in.readLine(line)) {
      nextField(line);
      const double y = dmsToDecimal(str32(nextField(line)));
      const double x = dmsToDecimal(str32(nextField(line)));
      if (x > 0) {
        e.highX = std::max(e.highX, x);
        e.lowX = std::min(e.lowX, x);
        e.highY = std::max(e.highY, y);
        e.lowY = std::min(e.lowY, y);
      }
    }
  }
  showValuesBox(host, "=x-x,y-y=", e.lowX, e.highX, e.lowY, e.highY);
  return e;
}

bool exportPointSet(Host& host, ProgramState& state, GpsState& gps, GpsPreview& preview, std::string_view fileName,
                    UnreadableLines* unreadable, std::vector<TraverseStation>* stations, TraverseSink* sink) {
  const FixExtent& extent = gps.fixExtent;
  // Entries 0 (before the first line) .. n + 1 (the closing station), grown as lines are read.
  std::vector<Station> table(2);

  const bool utf8 = pointSetFileIsUtf8(fileName);
  // Reading: the traverse.
  int k = 0;
  int fixes = 0;
  {
    files::TextReader in(fileName);
    std::string line;
    while (in.readLine(line)) {
      ++k;
      if (k > kMaxPointSetLines) {
        // Nothing is written: the markers drawn so far stay on the image.
        showStatus(host, "Exceeds 1000", 0);
        return false;
      }
      const std::string text = line;
      bool read[4];
      const std::string serField = nextField(line);
      const std::string ser = str32(serField);
      const double y = dmsToDecimal(str32(nextField(line)), read[0]);
      const double x = dmsToDecimal(str32(nextField(line)), read[1]);
      const std::string detailField = nextField(line);
      const std::string detail = str32(detailField);
      const double angle = nextRealField(line, read[2]);
      const double dist = nextRealField(line, read[3]);
      if (unreadable) {
        unsigned unread = 0;
        for (unsigned i = 0; i < 4; ++i) unread |= read[i] ? 0u : 1u << i;
        unreadable->add(k, unread, {"Y", "X", "Ang", "Dist"}, text);
      }

      if (table.size() < static_cast<std::size_t>(k) + 2) table.resize(static_cast<std::size_t>(k) + 2);
      Station& s = table[static_cast<std::size_t>(k)];
      s.label = stationLabel(serField, detailField, utf8);
      s.ser = trimBlanks(serField);
      s.detail = trimBlanks(detailField);
      // A position off the globe (a typing slip, a bearing of 1e308) stops the run on its line
      // before any marker of it is drawn or any file written.
      const auto checkPosition = [&](double px, double py) {
        if (onTheGlobe(px, py)) return;
        RunError e(Fault::RangeCheck, 0, faultMessage(Fault::RangeCheck));
        in.blameLine(e);
        throw e;
      };
      if (x > 0) {
        checkPosition(x, y);
        s.placed = true;
        s.posX = s.calcX = x;
        s.posY = s.calcY = y;
        gps.traverse = {x, y};
        s.fixTag = ++fixes;
        plotStation(preview, extent, kFixColour, s.label, x, y);
        if (preview.showCount) preview.showCount(s.label);
        host.repaint();
        pauseAfterMarker(host);
      }
      if (dist > 0) {
        const double d = dist * kDegreesPerMetre;
        const double theta = degToRad(90 - angle);
        checkPosition(gps.traverse.x + std::cos(theta) * d, gps.traverse.y + std::sin(theta) * d);
        s.placed = true;
        gps.traverse.x += std::cos(theta) * d;
        gps.traverse.y += std::sin(theta) * d;
        s.posX = s.calcX = gps.traverse.x;
        s.posY = s.calcY = gps.traverse.y;
        Station& next = table[static_cast<std::size_t>(k) + 1];
        next.legDist = dist;
        next.legAngle = theta;
        plotStation(preview, extent, kLegColour, s.label, gps.traverse.x, gps.traverse.y);
        pauseAfterMarker(host);
      }
    }
  }
  const int n = k;
  const int m = n + 1;
  // A second output (a GIS file) holds the stations a line placed, and nothing else: with none,
  // it would be an empty layer (or a point at 0, 0), so the export stops before writing anything.
  if (sink && std::none_of(table.begin() + 1, table.begin() + m, [](const Station& s) { return s.placed; })) {
    throw RunError(Fault::Export, 0, kNoPointsMessage);
  }
  // The closing station has no line of its own: its label is that of a blank line.
  table[static_cast<std::size_t>(m)].label = stationLabel("", "");

  showStatus(host, "", 0);

  // Writing. The four files are one export: a reader pairs gps_Pt.mif with gps_pt.mid, so new
  // labels beside old points would be worse than no export. Every target is checked before
  // anything is written, each file is completed beside its target, and the four replace their
  // old selves together at the end; a failure on the way (a read-only file, a full disk, no
  // ErrLog) leaves the earlier export as it was.
  for (const char* name : {kLineMifName, kPointMidName, kPointMifName, kStationListName}) files::refuseReadOnly(name);
  // ErrLog is opened when the tools window starts; when that failed (c:\temp was missing then),
  // it is opened now, appending as the run's log does, rather than failing every export until
  // the program restarts.
  if (!state.errLog.isOpen()) {
    try {
      state.errLog.openForAppend(kErrLogName);
    } catch (const RunError&) {
      files::failOn(io::NotOpen, kErrLogName);
    }
  }
  files::FileWriter lineMif(kLineMifName);
  files::FileWriter pointMid(kPointMidName);
  files::FileWriter pointMif(kPointMifName);
  files::FileWriter list(kStationListName);
  // ErrLog's station lines are part of the export: its next version, what it held and the lines,
  // replaces it with the four files, or not at all.
  files::FileWriter errOut(kErrLogName);
  errOut.write(state.errLog.contents());
  writeMifHeader(lineMif, utf8);
  lineMif.writeLine("Pline " + formatReal(0, 0, m));
  writeMifHeader(pointMif, utf8);
  for (int i = 1; i <= m; ++i) {
    Station& s = table[static_cast<std::size_t>(i)];
    const Station& before = table[static_cast<std::size_t>(i) - 1];
    const std::string number = formatReal(0, 0, i);
    // Marked where the reading left it: a station without a position shows at (0, 0).
    plotStation(preview, extent, kFinalColour, number, s.posX, s.posY);
    if (i > 1 && s.posX > 0) plotLeg(preview, extent, before.posX, before.posY, s.posX, s.posY);
    if (s.posX == 0) {
      s.posX = before.posX;
      s.posY = before.posY;
    }
    errOut.writeLine(diagnosticLine(i, s));
    lineMif.writeLine(position(s.posX, s.posY, " "));
    pointMid.writeLine("\"" + s.label);
    pointMif.writeLine("Point " + position(s.posX, s.posY, " "));
    pointMif.writeLine("Symbol (35,16711935,12)");
    list.writeLine(padRight(number, 4) + padRight(s.label, 16) + "," + position(s.posX, s.posY, ","));
  }
  lineMif.writeLine("    Pen (1,2,0)");
  lineMif.writeLine("   ");
  std::vector<TraverseStation> written;
  for (int i = 1; i <= m; ++i) {
    const Station& s = table[static_cast<std::size_t>(i)];
    written.push_back({i, s.posX, s.posY, s.ser, s.detail, s.placed});
  }
  // The second output is complete before any of the four replaces its target, so a failure of
  // either leaves every earlier file as it was.
  if (sink) sink->complete(written);
  // All four complete on disk first (a full disk shows here), then they replace the old ones.
  files::commitTogether({&lineMif, &pointMid, &pointMif, &list, &errOut});
  state.errLog.reopen();
  if (sink) sink->commit();
  if (stations) *stations = std::move(written);
  return true;
}

bool exportPointSetFile(Host& host, ProgramState& state, GpsState& gps, GpsPreview& preview,
                        UnreadableLines* unreadable, std::vector<TraverseStation>* stations, TraverseSink* sink) {
  state.currentFile = kPointSetName;
  // Checked before the extent box: a set without a station has no extent to show.
  if (!checkPointsToExport(host)) return false;
  gps.fixExtent = readFixExtent(host, state.currentFile);
  return exportPointSet(host, state, gps, preview, state.currentFile, unreadable, stations, sink);
}

bool saveMemoForExport(Host& host, ProgramState& state, const std::vector<std::string>& memoLines) {
  // An empty memo leaves the saved point set, and the file the viewer names, as they are.
  if (!checkPointsToExport(host, memoLines)) return false;
  // CurrentFile names the point-set file even when writing it fails.
  state.currentFile = kPointSetName;
  writePointSetFile(memoLines);
  return true;
}

bool exportToMapInfo(Host& host, ProgramState& state, GpsState& gps, GpsPreview& preview,
                     const std::vector<std::string>& memoLines) {
  return saveMemoForExport(host, state, memoLines) && exportPointSetFile(host, state, gps, preview);
}

}  // namespace parvell
