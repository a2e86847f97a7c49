/*
 * Reduces a stream of imported points by one chosen mode. Each point is decided on as it arrives,
 * except that under Thin and Every a passed-over point waits in pending_, since only a change of
 * segment or finish shows whether it was the segment's last. So finish must follow the last add
 * before the overflow state is read, and it moves the kept points out.
 */
#include "gps/point_thinning.h"

#include <charconv>
#include <cmath>

#include "platform/errors.h"
#include "util/text.h"

#if PARVELL_HAVE_GEOGRAPHICLIB
#include <GeographicLib/Geodesic.hpp>
#endif

namespace parvell {

namespace {

double geodesicMetres(const ImportedPoint& a, const ImportedPoint& b) {
#if PARVELL_HAVE_GEOGRAPHICLIB
  double metres = 0;
  GeographicLib::Geodesic::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, metres);
  return metres;
#else
  (void)a;
  (void)b;
  throw RunError(Fault::Export, 0, "This build of Parvell has no --thin (it was made without GeographicLib)");
#endif
}

}  // namespace

bool thinningBuiltIn() {
#if PARVELL_HAVE_GEOGRAPHICLIB
  return true;
#else
  return false;
#endif
}

bool thinningOf(Thinning::Mode mode, std::string_view value, Thinning& thinning, std::string& problem) {
  // Reset first, so a refused value leaves the new mode with zero metres and zero n, not earlier
  // settings.
  thinning = {mode, 0, 0};
  const std::string text = trimBlanks(value);
  switch (mode) {
    case Thinning::Mode::All: return true;
    case Thinning::Mode::Thin: {
      double metres = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), metres);
      // from_chars stops at the first character it cannot use and accepts "inf" and "nan", hence
      // the checks on end and finiteness: "5m" stops after the 5 and is refused.
      if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(metres) ||
          metres <= 0) {
        problem = "needs a distance in metres above 0, not '" + std::string(value) + "'";
        return false;
      }
      thinning.metres = metres;
      return true;
    }
    case Thinning::Mode::Every:
    case Thinning::Mode::First: {
      std::size_t n = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
      if (text.empty() || error != std::errc() || end != text.data() + text.size() || n == 0) {
        problem = "needs a whole number above 0, not '" + std::string(value) + "'";
        return false;
      }
      thinning.n = n;
      return true;
    }
  }
  return true;
}

PointThinner::PointThinner(const Thinning& thinning, std::size_t room) : thinning_(thinning), room_(room) {}

void PointThinner::keep(const ImportedPoint& point) {
  ++placed_;
  last_ = point;
  // placed_ has already gone up, so with room for 2 the third point is counted but not stored.
  if (!overflowed()) kept_.push_back(point);
  hasPending_ = false;
}

bool PointThinner::full() const { return thinning_.mode == Thinning::Mode::First && placed_ >= thinning_.n; }

void PointThinner::add(const ImportedPoint& point, std::size_t segment) {
  ++seen_;
  // A point without a place in a set (no fix, off the globe) takes no part in the thinning: it is
  // never measured from nor counted, only held for the import to name it as left out, the first
  // kUnplacedNamed of them; the rest are counted.
  if (!whyPointHasNoPlace(point).empty()) {
    if (unplacedHeld_ < kUnplacedNamed && !overflowed()) {
      kept_.push_back(point);
      ++unplacedHeld_;
    } else {
      ++unnamed_;
    }
    return;
  }
  const std::size_t index = placedSeen_++;
  switch (thinning_.mode) {
    case Thinning::Mode::All: keep(point); return;
    case Thinning::Mode::First:
      if (!full()) keep(point);
      return;
    case Thinning::Mode::Thin:
    case Thinning::Mode::Every: break;
  }
  if (!started_ || segment != segment_) {
    // The last point of the segment before, then the first of this one.
    if (hasPending_) keep(pending_);
    started_ = true;
    segment_ = segment;
    keep(point);
    return;
  }
  // Every counts through the whole file, not per segment: with n = 3, seven points in one segment
  // keep 1, 3, 6 and, through finish, 7. Thin measures from the last point kept, so short steps
  // add up.
  const bool take = thinning_.mode == Thinning::Mode::Thin ? geodesicMetres(last_, point) >= thinning_.metres
                                                           : thinning_.n > 0 && (index + 1) % thinning_.n == 0;
  if (take) {
    keep(point);
  } else {
    pending_ = point;
    hasPending_ = true;
  }
}

std::vector<ImportedPoint> PointThinner::finish() {
  // Comes before the overflow test, because this point may be the one that exceeds room.
  if (hasPending_) keep(pending_);
  if (overflowed()) kept_.clear();
  return std::move(kept_);
}

}  // namespace parvell
