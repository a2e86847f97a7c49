// Point sets are typed by hand, pasted from other programs and loaded from any file: every field
// of every line may hold anything. Each input is the memo's text; "Save as MIF" runs on its lines
// with a labelled preview on a recording canvas of a size the input chooses. The export either
// refuses a set of more than 999 lines or one without a station, or stops with "Range check
// error" on a position off the globe, writing nothing in each case, or writes the four files whole: n + 1
// stations (the closing one included) in every file, every MID row closing its second value,
// the polyline's vertex count n + 1 and matching its vertex lines. No drawing call may reach
// pixel coordinates far outside the image, however absurd the numbers.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gps/mapinfo_export.h"
#include "gps/point_record.h"
#include "gps/point_set_file.h"
#include "gps/point_set_text.h"
#include "platform/errors.h"
#include "recording_canvas.h"
#include "scripted_host.h"
#include "util/unicode_text.h"

namespace {

using namespace parvell;
using fuzzing::check;

PARVELL_FUZZ_CHECKER std::vector<std::string> fileLines(const std::string& name) {
  std::vector<std::string> out;
  std::istringstream in(fuzzing::readBytes(fuzzing::tempFile(name)));
  std::string line;
  while (std::getline(in, line)) {
    check(!line.empty() && line.back() == '\r');  // every line ends in CR LF
    line.pop_back();
    out.push_back(line);
  }
  return out;
}

// What the export drew and wrote, checked after it ran: the canvas's calls, and when written, the
// four files and err.txt.
PARVELL_FUZZ_CHECKER void checkOutputs(const RecordingCanvas& canvas, int width, int height, bool written,
                                       const std::vector<std::string>& memo) {
  const std::size_t n = memo.size();
  // Markers far off the image are not drawn, and no line is drawn beyond one image size around it.
  const long long reachX = 2LL * width + 64, reachY = 2LL * height + 64;
  for (const auto& c : canvas.calls) {
    check(std::llabs(c.x1) <= reachX && std::llabs(c.y1) <= reachY);
    if (c.kind == RecordingCanvas::Kind::Rectangle || c.kind == RecordingCanvas::Kind::Line) {
      check(std::llabs(c.x2) <= reachX && std::llabs(c.y2) <= reachY);
    }
  }

  if (!written) {
    for (const char* name : {"gps_ln.mif", "gps_pt.mid", "gps_Pt.mif", "gps_Pt.csv"}) {
      check(!fuzzing::exists(fuzzing::tempFile(name)));
    }
    return;
  }
  const std::size_t stations = n + 1;

  const std::vector<std::string> mid = fileLines("gps_pt.mid");
  check(mid.size() == stations);
  // In a UTF-8 set (the memo's first line starts with the byte-order mark) a label's capacity
  // counts characters, else bytes.
  const bool utf8 = isUtf8Set(memo);
  for (const std::string& row : mid) {
    // "S","D": four quotes, the last closing the row, the label within 32 characters.
    check(row.size() >= 5 && row.front() == '"' && row.back() == '"');
    std::size_t quotes = 0;
    for (char c : row) quotes += c == '"';
    check(quotes == 4);
    check((utf8 ? characterCount(row) : row.size()) <= 33);
  }

  const std::vector<std::string> line = fileLines("gps_ln.mif");
  // The header's nine lines, "Pline <count>", the vertices, the pen and a blank line.
  check(line.size() == 9 + 1 + stations + 2);
  check(line[9] == "Pline " + std::to_string(stations));
  for (std::size_t i = 10; i < 10 + stations; ++i) {
    std::istringstream vertex(line[i]);
    double x = 0, y = 0;
    std::string extra;
    check(static_cast<bool>(vertex >> x >> y) && !(vertex >> extra));
  }
  check(line[10 + stations] == "    Pen (1,2,0)");

  const std::vector<std::string> points = fileLines("gps_Pt.mif");
  check(points.size() == 9 + 2 * stations);
  for (std::size_t i = 9; i < points.size(); i += 2) check(points[i].rfind("Point ", 0) == 0);

  check(fileLines("gps_Pt.csv").size() == stations);
  check(fileLines("err.txt").size() == stations);
  check(fuzzing::noPartFiles());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::scratchRoot();
  const fuzzing::ScratchRun scratch;
  fuzzing::InputReader in(data, size);
  const std::uint8_t options = in.byte();
  const int width = 20 + in.byte() * 8;
  const int height = 20 + in.byte() * 6;
  const std::vector<std::string> memo = memoLines(in.rest());

  ScriptedHost host;
  ProgramState state;
  state.errLog.open(kErrLogName);
  GpsState gps;
  // A traverse may go on from where an earlier export ended.
  if (options & 2) gps.traverse = {77.5, 12.25};
  RecordingCanvas canvas;
  GpsPreview preview;
  preview.canvas = &canvas;
  preview.width = width;
  preview.height = height;
  preview.labels = (options & 1) != 0;

  bool written = false;
  bool offTheGlobe = false;
  try {
    written = exportToMapInfo(host, state, gps, preview, memo);
  } catch (const RunError& e) {
    check(e.fault() == Fault::RangeCheck);
    offTheGlobe = true;
  }
  state.errLog.close();
  const std::size_t n = memo.size();
  // A set without a station ("No points to export") writes nothing, as one over the limit. The
  // export reads the set back from its file, so a line of a UTF-8 set's byte-order mark and
  // blanks holds no station.
  check(written ==
        (n <= static_cast<std::size_t>(kMaxPointSetLines) && !offTheGlobe && holdsPoints(fuzzing::linesAsRead(memo))));

  checkOutputs(canvas, width, height, written, memo);
  return 0;
}
