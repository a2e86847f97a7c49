#include "shell/tool_layout.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>

#include "platform/errors.h"

namespace parvell {

namespace {

// Just enough 128-bit arithmetic for an exact 32 x 53-bit product and its rounding; written out
// because not every compiler the program is built with has a 128-bit integer type.
struct U128 {
  std::uint64_t hi = 0, lo = 0;
};

U128 mul64x32(std::uint64_t a, std::uint32_t b) {
  const std::uint64_t lo = (a & 0xFFFFFFFFu) * b;
  const std::uint64_t mid = (a >> 32) * b;  // < 2^64
  U128 r;
  r.lo = lo + (mid << 32);
  r.hi = (mid >> 32) + (r.lo < lo ? 1 : 0);
  return r;
}

int bitLength(const U128& v) {
  int n = 0;
  if (v.hi != 0) {
    n = 64;
    for (std::uint64_t x = v.hi; x != 0; x >>= 1) ++n;
  } else {
    for (std::uint64_t x = v.lo; x != 0; x >>= 1) ++n;
  }
  return n;
}

bool bit(const U128& v, int i) { return i >= 64 ? ((v.hi >> (i - 64)) & 1u) != 0 : ((v.lo >> i) & 1u) != 0; }

U128 shiftRight(const U128& v, int k) {
  if (k <= 0) return v;
  if (k >= 128) return {};
  if (k >= 64) return {0, v.hi >> (k - 64)};
  return {v.hi >> k, (v.lo >> k) | (v.hi << (64 - k))};
}

// True when any of the bits below position k is set.
bool anyBelow(const U128& v, int k) {
  if (k <= 0) return false;
  if (k >= 128) return v.hi != 0 || v.lo != 0;
  if (k > 64) return v.lo != 0 || (v.hi & ((std::uint64_t{1} << (k - 64)) - 1)) != 0;
  if (k == 64) return v.lo != 0;
  return (v.lo & ((std::uint64_t{1} << k) - 1)) != 0;
}

U128 increment(U128 v) {
  if (++v.lo == 0) ++v.hi;
  return v;
}

// v / 2^k rounded to the nearest integer, an exact half to the even neighbour.
U128 shiftRightRoundEven(const U128& v, int k) {
  if (k <= 0) return v;
  if (k > 128) return {};
  U128 q = shiftRight(v, k);
  const bool half = bit(v, k - 1);
  const bool sticky = anyBelow(v, k - 1);
  if (half && (sticky || (q.lo & 1u) != 0)) q = increment(q);
  return q;
}

}  // namespace

std::int32_t scaleRounded(std::int32_t n, double fraction) {
  if (!std::isfinite(fraction)) throwFault(Fault::RangeCheck);
  if (n == 0 || fraction == 0.0) return 0;
  const bool negative = (n < 0) != (fraction < 0.0);
  const std::uint32_t magnitude = n < 0 ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(n))
                                        : static_cast<std::uint32_t>(n);
  // |fraction| = mant x 2^exp exactly, mant a whole number below 2^53.
  int exp = 0;
  const double m = std::frexp(std::fabs(fraction), &exp);
  const auto mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
  exp -= 53;

  // The exact product, then rounded once to 64 significant bits.
  U128 p = mul64x32(mant, magnitude);
  const int excess = bitLength(p) - 64;
  if (excess > 0) {
    p = shiftRightRoundEven(p, excess);
    exp += excess;
  }
  // That value, p x 2^exp, rounded to a whole number.
  U128 r;
  if (exp >= 0) {
    if (bitLength(p) + exp > 32) throwFault(Fault::RangeCheck);
    r = {0, p.lo << exp};
  } else {
    r = shiftRightRoundEven(p, -exp);
  }
  const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  if (r.hi != 0 || r.lo > limit) throwFault(Fault::RangeCheck);
  return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(r.lo))
                  : static_cast<std::int32_t>(r.lo);
}

ControlPlace placeControl(std::int32_t w, std::int32_t h, double leftF, double widthF, double topF,
                          double heightF) {
  ControlPlace p;
  p.left = scaleRounded(w, leftF);
  p.width = scaleRounded(w, widthF);
  p.top = scaleRounded(h, topF);
  p.height = scaleRounded(h, heightF);
  return p;
}

LabelPlace placeLabel(std::int32_t w, std::int32_t h, double leftF, double topF) {
  LabelPlace p;
  p.left = scaleRounded(w, leftF);
  p.top = scaleRounded(h, topF);
  return p;
}

namespace {

constexpr ToolPage V = ToolPage::Viewer;
constexpr ToolPage G = ToolPage::Gps;

// The controls in the four steps of the layout, each in placing order.
// The viewer page: the display across the top, one row of buttons below it.
constexpr ToolControl kViewerControls[] = {
    {"rebigf", V, false, 0, 0.975, 0, 0.85},
    {"Butbigfclose", V, false, 0.85, 0.1, 0.86, 0.04},
    {"Butbigfnext", V, false, 0.7, 0.1, 0.86, 0.04},
    {"Butbigftop", V, false, 0.55, 0.1, 0.86, 0.04},
    {"Butbigfload", V, false, 0.4, 0.1, 0.86, 0.04},
    {"Butbigfhelp", V, false, 0.05, 0.1, 0.86, 0.04},
    {"Butfileout", V, false, 0.15, 0.1, 0.86, 0.04},
    {"ButKV", V, false, 0.25, 0.1, 0.86, 0.04},
};
// The GPS containers: panel, memo, entry box, button box in the left quarter; the image in the
// other three quarters.
constexpr ToolControl kGpsContainers[] = {
    {"Boxgps", G, false, 0, 0.25, 0, 0.9},
    {"Memgps", G, false, 0, 0.25, 0.1, 0.3},
    {"Boxinp", G, false, 0, 0.25, 0.4, 0.3},
    {"Boxbut1", G, false, 0, 0.25, 0.7, 0.2},
    {"IMG", G, false, 0.25, 0.75, 0, 0.9},
};
// The entry box.
constexpr ToolControl kGpsEntry[] = {
    {"Edset", G, false, 0.01, 0.05, 0.01, 0.04},
    {"Edsl", G, false, 0.01, 0.05, 0.04, 0.04},
    {"edgpsloc", G, false, 0.065, 0.18, 0.04, 0.04},
    {"Lbldtl", G, true, 0.065, 0, 0.023, 0},
    {"EDYD", G, false, 0.015, 0.05, 0.09, 0.04},
    {"EDYM", G, false, 0.067, 0.08, 0.09, 0.04},
    {"edys", G, false, 0.15, 0.1, 0.09, 0.04},
    {"EDXD", G, false, 0.015, 0.05, 0.14, 0.04},
    {"EDXM", G, false, 0.067, 0.08, 0.14, 0.04},
    {"EDXs", G, false, 0.15, 0.1, 0.14, 0.04},
    {"LblNN", G, true, 0.005, 0, 0.1, 0},
    {"LblEE", G, true, 0.005, 0, 0.15, 0},
    {"edang", G, false, 0.015, 0.05, 0.21, 0.04},
    {"eddist", G, false, 0.067, 0.08, 0.21, 0.04},
    {"Butgpsadd", G, false, 0.15, 0.05, 0.21, 0.05},
    {"lblangle", G, true, 0.029, 0, 0.19, 0},
    {"Lbldist", G, true, 0.085, 0, 0.19, 0},
};
// The button box: two columns, five rows 3 % of H apart, CLOSE on a sixth row.
constexpr ToolControl kGpsButtons[] = {
    {"Butnews", G, false, 0.01, 0.065, 0.01, 0.025},
    {"butsavecsv", G, false, 0.08, 0.065, 0.01, 0.025},
    {"Butopenfile", G, false, 0.01, 0.065, 0.04, 0.025},
    {"Butsavexy", G, false, 0.08, 0.065, 0.04, 0.025},
    {"Butloadcsv", G, false, 0.01, 0.065, 0.07, 0.025},
    {"Butsavemif", G, false, 0.08, 0.065, 0.07, 0.025},
    {"Butloadfile", G, false, 0.01, 0.065, 0.1, 0.025},
    {"Butmifline", G, false, 0.08, 0.065, 0.1, 0.025},
    {"Buthelp1", G, false, 0.01, 0.065, 0.13, 0.025},
    {"Butgpsclose", G, false, 0.18, 0.062, 0.15, 0.025},
};

}  // namespace

const std::vector<ToolControl>& toolPageControls() {
  static const std::vector<ToolControl> controls = [] {
    std::vector<ToolControl> all;
    for (const auto& step : {std::span<const ToolControl>(kViewerControls), std::span<const ToolControl>(kGpsContainers),
                             std::span<const ToolControl>(kGpsEntry), std::span<const ToolControl>(kGpsButtons)}) {
      all.insert(all.end(), step.begin(), step.end());
    }
    return all;
  }();
  return controls;
}

const ToolPlacement* ToolLayout::find(std::string_view name) const {
  for (const auto& p : placements) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

ToolLayout layOutToolPages(std::int32_t w, std::int32_t h) {
  ToolLayout layout;
  layout.clientWidth = w;
  layout.clientHeight = h;
  const auto& controls = toolPageControls();
  layout.placements.reserve(controls.size());
  for (const ToolControl& c : controls) {
    ToolPlacement p{c.name, c.page, c.label, {}};
    if (c.label) {
      const LabelPlace at = placeLabel(w, h, c.leftF, c.topF);
      p.place.left = at.left;
      p.place.top = at.top;
    } else {
      p.place = placeControl(w, h, c.leftF, c.widthF, c.topF, c.heightF);
    }
    layout.placements.push_back(p);
  }
  layout.textsAfter = std::size(kViewerControls) + std::size(kGpsContainers);
  // Two instruction lines; the last two labels hold one blank each.
  layout.labelTexts = {
      {"LBL1", "SET1, Y, X, Detail, Ang, Dist."},
      {"LBL2", "Can load CSV files of same structure "},
      {"LBL3", " "},
      {"LBL4", " "},
  };
  return layout;
}

}  // namespace parvell
