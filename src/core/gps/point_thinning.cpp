#include "gps/point_thinning.h"

#include <cmath>

#include "platform/errors.h"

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

PointThinner::PointThinner(const Thinning& thinning) : thinning_(thinning) {}

void PointThinner::keep(const ImportedPoint& point) {
  kept_.push_back(point);
  hasPending_ = false;
}

bool PointThinner::full() const { return thinning_.mode == Thinning::Mode::First && kept_.size() >= thinning_.n; }

void PointThinner::add(const ImportedPoint& point, std::size_t segment) {
  const std::size_t index = seen_++;
  switch (thinning_.mode) {
    case Thinning::Mode::All: kept_.push_back(point); return;
    case Thinning::Mode::First:
      if (!full()) kept_.push_back(point);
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
  const bool take = thinning_.mode == Thinning::Mode::Thin ? geodesicMetres(kept_.back(), point) >= thinning_.metres
                                                           : thinning_.n > 0 && (index + 1) % thinning_.n == 0;
  if (take) {
    keep(point);
  } else {
    pending_ = point;
    hasPending_ = true;
  }
}

std::vector<ImportedPoint> PointThinner::finish() {
  if (hasPending_) keep(pending_);
  return std::move(kept_);
}

}  // namespace parvell
