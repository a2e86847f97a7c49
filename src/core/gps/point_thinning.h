#pragma once
// Long tracks thinned to fit a point set: a day's track holds thousands of points, a set 999
// lines. Points are taken one at a time as a reader hands them on, so memory follows the points
// kept, not the file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gps/mapinfo_export.h"
#include "gps/point_import.h"

namespace parvell {

struct Thinning {
  enum class Mode { All, Thin, Every, First };
  Mode mode = Mode::All;
  double metres = 0;  // Thin: the least geodesic distance from the last point kept
  std::size_t n = 0;  // Every: every Nth point; First: the first N points
};

// Thin keeps a point when it lies at least metres (geodesic, on WGS 84) from the last point kept,
// and always the first and the last point of each segment (a track's segment, a route; points
// of a file without segments are one); Every keeps every Nth point of the file and the first and
// last of each segment; First keeps the first N points; All keeps every point. The points are
// those with a place in a set (see whyPointHasNoPlace): one without (no fix, off the globe) is
// passed on as it comes, for the import to name it as left out, the first kUnplacedNamed of them;
// the rest are only counted (unnamed).
//
// Memory follows the set, not the file: once more points with a place in a set are kept than
// room, none is held any more, only counted, since such an import is refused whole.
class PointThinner {
 public:
  // The most points without a place held to be named one by one.
  static constexpr std::size_t kUnplacedNamed = 1000;

  explicit PointThinner(const Thinning& thinning, std::size_t room = kMaxPointSetLines);
  // The next point of the file; segment numbers the segment it belongs to.
  void add(const ImportedPoint& point, std::size_t segment = 0);
  // True once no later point can be kept (First has its N): a reader may stop.
  bool full() const;
  // The points kept, in the file's order, with the last of the last segment; empty when more
  // than room were kept.
  std::vector<ImportedPoint> finish();
  // How many points were handed on.
  std::size_t seen() const { return seen_; }
  // After finish: true when more than room points with a place were kept, and how many.
  bool overflowed() const { return placed_ > room_; }
  std::size_t placed() const { return placed_; }
  // The points without a place beyond the kUnplacedNamed passed on.
  std::size_t unnamed() const { return unnamed_; }

 private:
  void keep(const ImportedPoint& point);
  Thinning thinning_;
  std::size_t room_;
  std::size_t placed_ = 0;      // points kept that have a place in a set
  std::size_t placedSeen_ = 0;  // points handed on that have one
  std::size_t unplacedHeld_ = 0, unnamed_ = 0;
  // The points kept, none once overflowed; the last one kept, which Thin measures from.
  std::vector<ImportedPoint> kept_;
  ImportedPoint last_;
  ImportedPoint pending_;  // the segment's latest point, not kept yet
  bool hasPending_ = false;
  bool started_ = false;
  std::size_t segment_ = 0;
  std::size_t seen_ = 0;
};

// The thinning of a mode and the text of its value, as typed after --thin, --every, --first (or
// into the import dialog): METRES a number above 0, N a whole number above 0. Mode All takes no
// value. A value that does not read gives false and what is wrong with it in problem
// ("needs a distance in metres above 0, not '5m'").
bool thinningOf(Thinning::Mode mode, std::string_view value, Thinning& thinning, std::string& problem);

// True when this build measures geodesic distances (GeographicLib); Thin needs it.
bool thinningBuiltIn();

}  // namespace parvell
