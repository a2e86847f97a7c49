#pragma once
// Progress of a long tool, 0..100; larger values are held at 100 and smaller at 0.

namespace parvell {

class Gauge {
 public:
  virtual ~Gauge() = default;
  virtual void setProgress(int percent) = 0;
};

class NullGauge final : public Gauge {
 public:
  void setProgress(int) override {}
};

inline int clampProgress(int percent) { return percent < 0 ? 0 : (percent > 100 ? 100 : percent); }

}  // namespace parvell
