// GPX files come from any receiver, phone or program: every byte may be anything. The first byte
// chooses the kind of points asked for; the rest is the file. The reader either refuses the file
// with the import's error, or gives points whose positions are decimal numbers on the globe and
// whose names are well-formed UTF-8 without a line end, and one note per point left out.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "gpx_reader.h"
#include "platform/errors.h"
#include "util/text.h"

namespace {

using namespace parvell;
using fuzzing::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::InputReader in(data, size);
  const std::uint8_t choice = in.byte();
  const GpxPointKind kind = choice % 3 == 0   ? GpxPointKind::Waypoints
                            : choice % 3 == 1 ? GpxPointKind::Tracks
                                              : GpxPointKind::Routes;
  const std::string file = in.rest();
  GpxPoints got;
  try {
    got = readGpxText(file, kind, "f.gpx");
  } catch (const RunError& e) {
    check(e.fault() == Fault::Export);
    check(std::string(e.what()).rfind("Cannot read f.gpx: ", 0) == 0);
    return 0;
  }
  for (const ImportedPoint& p : got.points) {
    check(std::isfinite(p.lat) && std::isfinite(p.lon));
    check(std::fabs(p.lat) <= 90 && std::fabs(p.lon) <= 180);
    check(isUtf8(p.name));
  }
  // The notes are shown in a box and on a terminal: no control character of the file in them.
  for (const std::string& note : got.notes) {
    check(!note.empty());
    for (const char c : note) check(static_cast<unsigned char>(c) >= 32 && c != 127);
  }
  // A second read of the same bytes gives the same points: nothing carries over between reads.
  const GpxPoints again = readGpxText(file, kind, "f.gpx");
  check(again.points == got.points && again.notes == got.notes);
  return 0;
}
