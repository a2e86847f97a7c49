#pragma once
// "Save as MIF": a point set resolved as a traverse and written as MapInfo files.
//
// A record is a fix when its X reads above 0 and carries a leg when its Dist reads above 0. A fix
// puts the traverse at (X, Y); a leg then moves it Dist metres along the bearing Ang (degrees
// clockwise from north), at 1/110000 degree a metre on both axes. Each line of the point set is
// one station, at the position the traverse reached on it; a line that is neither a fix nor a
// leg repeats the station before it, and a closing station after the last line repeats the last.
//
// Output (all in c:\temp\, lines ended by CR LF; the four files are replaced together, once all
// are complete, and not at all when any of them is read-only):
//   gps_ln.mif   the stations as one polyline (no MID file);
//   gps_Pt.mif   the stations as points, with gps_pt.mid holding Ser and Detail of each;
//   gps_Pt.csv   number, label, X, Y of each station;
// and one diagnostic line per station appended to the program's ErrLog.

#include <string>
#include <string_view>
#include <vector>

#include "gps/station_preview.h"
#include "platform/host.h"
#include "shell/program_state.h"
#include "util/unreadable_lines.h"

namespace parvell {

inline constexpr const char* kLineMifName = "c:\\temp\\gps_ln.mif";
inline constexpr const char* kPointMidName = "c:\\temp\\gps_pt.mid";
inline constexpr const char* kPointMifName = "c:\\temp\\gps_Pt.mif";
inline constexpr const char* kStationListName = "c:\\temp\\gps_Pt.csv";

// An export to formats that hold only placed stations, of a set that has none.
inline constexpr const char* kNoPointsMessage = "No points to export";

// A point set holds at most this many lines; one more and the export writes nothing.
inline constexpr int kMaxPointSetLines = 999;

struct TraversePosition {
  double x = 0, y = 0;
};

// What the GPS export keeps from one run to the next: the extent of the last export's fixes and
// where its traverse ended (a point set that starts with a leg goes on from there).
struct GpsState {
  FixExtent fixExtent;
  TraversePosition traverse;
};

// A station as gps_Pt.mif places it, for exports to other formats: its entry number (1 for the
// first line, n + 1 for the closing station), its position, and the Ser and Detail fields of its
// line trimmed but not cut (empty for the closing station). placed tells a station its own line
// gave a position (a fix or a leg) from one that only repeats the station before it (the closing
// station among them), which formats that place each point once leave out.
struct TraverseStation {
  int seq = 0;
  double x = 0, y = 0;
  std::string ser;
  std::string detail;
  bool placed = false;
  bool operator==(const TraverseStation&) const = default;
};

// A second output of the export, written from its stations (a GIS file, for one): complete
// before the four files replace the earlier ones, in place right after them.
class TraverseSink {
 public:
  virtual ~TraverseSink() = default;
  // The n + 1 stations, once the four files are written and before any of them replaces its
  // target. The output is complete when this returns, but not yet in place.
  virtual void complete(const std::vector<TraverseStation>& stations) = 0;
  // Once the four files are in place: puts the output in place of its target.
  virtual void commit() = 0;
};

// The label of a station, which the MID row carries after its opening double quote:
//   S","D"
// S is the trimmed Ser cut to 28 characters, D the trimmed Detail cut to 28 - length(S), so the
// label never exceeds 32 characters and always closes its second value. A double quote inside
// either is written as an apostrophe, since MapInfo data rows have no way to escape one. Each
// field is first taken to its first 32 characters, as the records are read. With utf8 (a set
// beyond code page 1252) the capacities count UTF-8 characters, never cutting through one.
std::string stationLabel(std::string_view ser, std::string_view detail, bool utf8 = false);

// The extent of the fixes of a point-set file (lines cut to 255 characters, X and Y fields to
// 32): the start values when it has no fix. Shows it in the values box "=x-x,y-y=" with LowX,
// HighX, LowY, HighY, which the user closes before the export goes on.
FixExtent readFixExtent(Host& host, std::string_view fileName);

// Resolves the traverse of the file, plotting each fix (magenta), the end of each leg (blue) and
// pausing 3 hundredths after each so the traverse is seen growing; shows "Waiting..."; then writes
// the four files, plotting the final stations (lime) and the legs between them, and appends the
// diagnostic lines to state.errLog. An ErrLog that is not open (its folder was missing when the
// tools window started) is opened then on c:\temp\err.txt, appending; only when that fails does
// the export fail with "I/O error 103", touching no output file. More than 999 lines: "Exceeds 1000..." and nothing is written; the result is false
// then, true when the files were written.
// A fix or the end of a leg whose position is not a finite number, or lies outside latitude
// -90..90 or longitude -180..180, stops the export with "Range check error" on its line before
// anything is written: such a position would be "NAN" or a point off the globe in every file.
// With unreadable, the lines whose Y, X, Ang or Dist did not read as numbers are added to it;
// with stations, the n + 1 stations written, once the files are in place. With sink, the
// stations go to it as well (see TraverseSink); a set in which no line places a station then
// stops with "No points to export" (Fault::Export) before anything is written, as the sink's
// format would get no point.
bool exportPointSet(Host& host, ProgramState& state, GpsState& gps, GpsPreview& preview, std::string_view fileName,
                    UnreadableLines* unreadable = nullptr, std::vector<TraverseStation>* stations = nullptr,
                    TraverseSink* sink = nullptr);

// "Save as MIF" on the point-set file as it stands (the command line's memo is that file):
// CurrentFile := c:\temp\gps1.csv, the extent of its fixes shown, the export. The file is only
// read. False when the set was too long to export or holds no station ("No points to export",
// nothing written).
bool exportPointSetFile(Host& host, ProgramState& state, GpsState& gps, GpsPreview& preview,
                        UnreadableLines* unreadable = nullptr, std::vector<TraverseStation>* stations = nullptr,
                        TraverseSink* sink = nullptr);

// The memo's lines as the set an export reads: unless they hold no station ("No points to export",
// false, nothing written), CurrentFile := c:\temp\gps1.csv and the lines written to it. Kept apart
// from the export because that file is the export's input, in place before the export's own set
// of outputs begins.
bool saveMemoForExport(Host& host, ProgramState& state, const std::vector<std::string>& memoLines);

// The whole of "Save as MIF" on the memo's lines: the lines written to c:\temp\gps1.csv, then
// exportPointSetFile. False when the set was too long to export; an empty memo says "No points
// to export" and writes nothing, gps1.csv included.
bool exportToMapInfo(Host& host, ProgramState& state, GpsState& gps, GpsPreview& preview,
                     const std::vector<std::string>& memoLines);

}  // namespace parvell
