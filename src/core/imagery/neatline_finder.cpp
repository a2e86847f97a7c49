#include "imagery/neatline_finder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace parvell {

namespace {

// The reduced picture, with its levels of paper and ink.
struct Overview {
  int w = 0, h = 0;
  double sx = 1, sy = 1;  // full-image pixels per overview pixel
  std::vector<unsigned char> v;
  int paper = 255, ink = 0;
  unsigned char at(int x, int y) const { return v[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x]; }
};

// A side of the frame: top and bottom lines run along x (u = x, v = y), left and right along y
// (u = y, v = x). A line is v = r + u * slope in the overview's pixel centres.
enum Side { Top, Right, Bottom, Left };
bool alongX(Side s) { return s == Top || s == Bottom; }

struct Line {
  double r = 0, slope = 0;
};

// A level as dark as the frame: below paper by more than this share of paper to ink. A thin line
// averaged into the overview is lighter than the ink itself, so the share is small; noise of a
// few levels stays above it.
constexpr double kDarkShare = 0.3;
// A frame line runs dark for at least this share of the image across (a long title in the margin
// breaks between its letters and words).
constexpr double kMinRunShare = 0.4;
// Gaps in a dark run that still count as one line (a speck of dust, a faded pixel), in overview
// pixels.
constexpr int kMaxGap = 3;
// The frame's corners must be square to within this (degrees), and its sides at least this share
// of the image.
constexpr double kMaxSkew = 4.0;
constexpr double kMinSideShare = 0.25;

Overview makeOverview(GreyRaster& scan) {
  Overview o;
  const int side = std::max(scan.pixels(), scan.lines());
  const double f = side > kNeatlineOverviewSide ? static_cast<double>(side) / kNeatlineOverviewSide : 1.0;
  o.w = std::max(1, static_cast<int>(std::lround(scan.pixels() / f)));
  o.h = std::max(1, static_cast<int>(std::lround(scan.lines() / f)));
  o.sx = static_cast<double>(scan.pixels()) / o.w;
  o.sy = static_cast<double>(scan.lines()) / o.h;
  o.v.resize(static_cast<std::size_t>(o.w) * static_cast<std::size_t>(o.h));
  scan.read(0, 0, scan.pixels(), scan.lines(), o.v.data(), o.w, o.h);
  std::array<std::size_t, 256> histogram{};
  for (const unsigned char g : o.v) ++histogram[g];
  // Paper: the level three quarters of the picture are darker than or as dark as; ink: the
  // darkest half percent.
  auto level = [&](double share) {
    const double wanted = share * static_cast<double>(o.v.size());
    double seen = 0;
    for (int g = 0; g < 256; ++g) {
      seen += static_cast<double>(histogram[static_cast<std::size_t>(g)]);
      if (seen >= wanted) return g;
    }
    return 255;
  };
  o.paper = level(0.75);
  o.ink = level(0.005);
  return o;
}

int darkLevel(const Overview& o) { return static_cast<int>(o.paper - kDarkShare * (o.paper - o.ink)); }

// The overview pixel at (u, v) of a side, or white outside the picture.
int sample(const Overview& o, Side s, int u, int v) {
  const int x = alongX(s) ? u : v, y = alongX(s) ? v : u;
  if (x < 0 || y < 0 || x >= o.w || y >= o.h) return 255;
  return o.at(x, y);
}

// std::lround for the sizes here (well inside a long's range), inline: the searches below round
// hundreds of thousands of positions for each picture, and a library call each shows.
long nearest(double x) {
  long i = static_cast<long>(x);                // towards zero
  const double f = x - static_cast<double>(i);  // exact
  if (f >= 0.5) {
    ++i;
  } else if (f <= -0.5) {
    --i;
  }
  return i;
}

// Which pixels of a side's band are dark, and which are dark or have a dark neighbour across the
// line (the test of a line's dark run), in the side's own frame: row v - v0, column u.
struct SideMasks {
  int length = 0, v0 = 0, rows = 0;
  std::vector<unsigned char> dark, thick;
  bool inside(int v) const { return v >= v0 && v < v0 + rows; }
  const unsigned char* row(const std::vector<unsigned char>& m, int v) const {
    return m.data() + static_cast<std::size_t>(v - v0) * static_cast<std::size_t>(length);
  }
};

SideMasks makeMasks(const Overview& o, Side s, int length, int v0, int v1, int dark) {
  SideMasks m;
  m.length = length;
  m.v0 = v0;
  m.rows = std::max(0, v1 - v0);
  const std::size_t cells = static_cast<std::size_t>(m.rows) * static_cast<std::size_t>(length);
  m.dark.assign(cells, 0);
  m.thick.assign(cells, 0);
  // Dark or not by table: no comparison for each pixel of the band.
  std::array<unsigned char, 256> isDark{};
  for (int g = 0; g < std::min(dark, 256); ++g) isDark[static_cast<std::size_t>(g)] = 1;
  const int depth = alongX(s) ? o.h : o.w;
  // Rows outside the picture stay white; one more on each side holds the neighbours of the
  // band's outer rows.
  std::vector<unsigned char> below(static_cast<std::size_t>(length)), above(static_cast<std::size_t>(length));
  auto darkRow = [&](int v, unsigned char* out) {
    if (v < 0 || v >= depth) return;
    if (alongX(s)) {
      const unsigned char* in = o.v.data() + static_cast<std::size_t>(v) * static_cast<std::size_t>(o.w);
      for (int u = 0; u < length; ++u) out[u] = isDark[in[u]];
    } else {
      const unsigned char* in = o.v.data() + v;
      for (int u = 0; u < length; ++u) out[u] = isDark[in[static_cast<std::size_t>(u) * static_cast<std::size_t>(o.w)]];
    }
  };
  for (int v = v0; v < v1; ++v)
    darkRow(v, m.dark.data() + static_cast<std::size_t>(v - v0) * static_cast<std::size_t>(length));
  darkRow(v0 - 1, below.data());
  darkRow(v1, above.data());
  for (int v = v0; v < v1; ++v) {
    const unsigned char* here = m.row(m.dark, v);
    const unsigned char* prev = v > v0 ? m.row(m.dark, v - 1) : below.data();
    const unsigned char* next = v + 1 < v1 ? m.row(m.dark, v + 1) : above.data();
    unsigned char* out = m.thick.data() + static_cast<std::size_t>(v - v0) * static_cast<std::size_t>(length);
    for (int u = 0; u < length; ++u) out[u] = here[u] | prev[u] | next[u];
  }
  return m;
}

// The longest dark run along a line, gaps of up to kMaxGap pixels bridged; a pixel counts as dark
// when it or a neighbour across the line is. Only a run longer than `beat` is wanted: once no
// such run can be made of the pixels left, what is returned is some length no longer than it.
int longestRun(const Overview& o, Side s, const SideMasks& m, const Line& l, int dark, int beat) {
  const int length = m.length;
  if (length <= beat) return 0;
  int best = 0, run = 0, gap = 0;
  for (int u = 0; u < length; ++u) {
    const int v = static_cast<int>(nearest(l.r + u * l.slope));
    const bool isDark = m.inside(v) ? m.row(m.thick, v)[u] != 0
                                    : sample(o, s, u, v) < dark || sample(o, s, u, v - 1) < dark ||
                                          sample(o, s, u, v + 1) < dark;
    if (isDark) {
      run += gap + 1;
      gap = 0;
      best = std::max(best, run);
    } else if (run > 0 && ++gap > kMaxGap) {
      run = 0;
      gap = 0;
      if (length - u - 1 <= beat && best <= beat) return best;
    }
  }
  return best;
}

// The outermost long dark line of a side, looked for in the outer 45 % of the picture.
std::optional<Line> findSide(const Overview& o, Side s) {
  const int length = alongX(s) ? o.w : o.h;  // along the line
  const int depth = alongX(s) ? o.h : o.w;   // across it
  const int dark = darkLevel(o);
  if (o.paper - o.ink < 40 || length < 16 || depth < 16) return std::nullopt;
  const bool nearStart = s == Top || s == Left;
  const int from = nearStart ? 0 : static_cast<int>(depth * 0.55);
  const int to = nearStart ? static_cast<int>(depth * 0.45) : depth;
  // Each angle's profile across the side: how many dark pixels lie on each line v = r + u slope.
  const double maxSlope = std::tan(kNeatlineMaxRotation * std::numbers::pi / 180);
  const double step = 0.1 * std::numbers::pi / 180;
  const int angles = static_cast<int>(std::ceil(2 * maxSlope / step)) + 1;
  const int margin = static_cast<int>(std::ceil(length * maxSlope)) + 2;
  const int bins = (to - from) + 2 * margin;
  // The lines tried below reach this far beyond the band across (their offsets, half a pixel
  // either way of a bin, and their slopes, a little past the steepest angle), and the masks
  // cover that; a line outside them is still judged, pixel by pixel.
  const int reach = margin + 4 + static_cast<int>(std::ceil(length * (maxSlope + 2 * step)));
  const SideMasks masks = makeMasks(o, s, length, std::max(-1, from - reach), std::min(depth + 1, to + reach), dark);
  // Dark pixels of the band counted along each row, so that a stretch of a row is counted at once.
  const int rows = to - from;
  std::vector<int> prefix(static_cast<std::size_t>(rows) * static_cast<std::size_t>(length + 1), 0);
  int darkPixels = 0;
  for (int v = from; v < to; ++v) {
    const unsigned char* d = masks.row(masks.dark, v);
    int* p = prefix.data() + static_cast<std::size_t>(v - from) * static_cast<std::size_t>(length + 1);
    for (int u = 0; u < length; ++u) p[u + 1] = p[u] + d[u];
    darkPixels += p[length];
  }
  if (darkPixels == 0) return std::nullopt;
  std::vector<int> best(static_cast<std::size_t>(bins), 0);
  std::vector<int> bestAngle(static_cast<std::size_t>(bins), 0);
  // A pixel's bin is at most this far outside [0, bins) (the last angle is a little past the
  // steepest one); those outside are counted in the pad and left out.
  const int pad = static_cast<int>(std::ceil(length * (maxSlope + step))) + 2;
  std::vector<int> profile(static_cast<std::size_t>(bins + 2 * pad));
  std::vector<long> shift(static_cast<std::size_t>(length));
  std::vector<unsigned char> exact(static_cast<std::size_t>(length));
  for (int a = 0; a < angles; ++a) {
    const double slope = -maxSlope + a * step;
    std::fill(profile.begin(), profile.end(), 0);
    // A pixel (u, v) falls in bin lround(v - u slope): with v whole, that is v plus the rounded
    // shift of its column, unless the shift lies within a hair of a half, where the rounding of
    // v - u slope itself decides; those columns are counted pixel by pixel.
    for (int u = 0; u < length; ++u) {
      const double t = -(u * slope);
      const double f = std::abs(t - static_cast<double>(static_cast<long>(t)));
      exact[static_cast<std::size_t>(u)] = std::abs(f - 0.5) < 1e-6 ? 1 : 0;
      shift[static_cast<std::size_t>(u)] = nearest(t);
    }
    int u = 0;
    while (u < length) {
      if (exact[static_cast<std::size_t>(u)]) {
        for (int v = from; v < to; ++v) {
          if (masks.row(masks.dark, v)[u]) {
            ++profile[static_cast<std::size_t>(std::lround(v - u * slope) - from + margin + pad)];
          }
        }
        ++u;
        continue;
      }
      // A stretch of columns with one shift: each row's count over it lands in one bin.
      const long k = shift[static_cast<std::size_t>(u)];
      int end = u + 1;
      while (end < length && !exact[static_cast<std::size_t>(end)] && shift[static_cast<std::size_t>(end)] == k) ++end;
      int* bin = profile.data() + (k + margin + pad);
      for (int r = 0; r < rows; ++r) {
        const int* p = prefix.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(length + 1);
        bin[r] += p[end] - p[u];
      }
      u = end;
    }
    for (int b = 0; b < bins; ++b) {
      const int count = profile[static_cast<std::size_t>(b + pad)];
      if (count > best[static_cast<std::size_t>(b)]) {
        best[static_cast<std::size_t>(b)] = count;
        bestAngle[static_cast<std::size_t>(b)] = a;
      }
    }
  }
  const int needed = static_cast<int>(kMinRunShare * length);
  // Candidates from the outer edge inwards: a line is only as long as its pixels allow, so any
  // bin with fewer dark pixels than a frame line needs is passed over at once.
  for (int k = 0; k < bins; ++k) {
    const int b = nearStart ? k : bins - 1 - k;
    const int count = best[static_cast<std::size_t>(b)];
    if (count < needed) continue;
    const int before = b > 0 ? best[static_cast<std::size_t>(b - 1)] : 0;
    const int after = b + 1 < bins ? best[static_cast<std::size_t>(b + 1)] : 0;
    if (count < before || count < after) continue;
    // The best line near this peak by its dark run, in finer steps of angle and offset: the first
    // of the longest, and only one at least as long as a frame line needs.
    const double slope0 = -maxSlope + bestAngle[static_cast<std::size_t>(b)] * step;
    const double r0 = b + from - margin;
    std::optional<Line> found;
    int foundRun = needed - 1;
    for (int da = -10; da <= 10 && foundRun < length; ++da) {
      for (int dr = -4; dr <= 4; ++dr) {
        const Line l{r0 + dr * 0.5, slope0 + da * step / 10};
        const int run = longestRun(o, s, masks, l, dark, foundRun);
        if (run > foundRun) {
          foundRun = run;
          found = l;
        }
      }
    }
    if (found) return found;
  }
  return std::nullopt;
}

// Where two lines of the full image cross: one along x (y = a + x p), one along y (x = b + y q).
std::optional<PixelPoint> cross(const Line& alongXLine, const Line& alongYLine) {
  const double d = 1 - alongXLine.slope * alongYLine.slope;
  if (std::abs(d) < 1e-9) return std::nullopt;
  const double y = (alongXLine.r + alongXLine.slope * alongYLine.r) / d;
  return PixelPoint{alongYLine.r + y * alongYLine.slope, y};
}

// A line of the overview in full-image coordinates (both in pixel-edge units: v = r + u slope).
Line toFull(const Overview& o, Side s, const Line& l) {
  const double su = alongX(s) ? o.sx : o.sy, sv = alongX(s) ? o.sy : o.sx;
  // Overview pixel centre c is full-image position (c + 0.5) * scale.
  const double slope = l.slope * sv / su;
  const double r = (l.r + 0.5) * sv - slope * 0.5 * su;
  return {r, slope};
}

// Refines a line on the full image: at samples along it between its corners, the centre of the
// dark band across it, then a least-squares line through those centres, far ones left out. Empty
// when too few samples find the band or the centres do not lie on a straight line.
std::optional<Line> refine(GreyRaster& scan, const Overview& o, Side s, const Line& coarse, double uFrom, double uTo) {
  const bool ax = alongX(s);
  const double scale = ax ? o.sy : o.sx;
  const int half = static_cast<int>(std::ceil(2 * scale)) + 4;  // the window reaches this far across
  const int thick = 3;                                          // and is this wide along the line
  const int limitU = ax ? scan.pixels() : scan.lines();
  const int limitV = ax ? scan.lines() : scan.pixels();
  constexpr int kSamples = 48;
  struct Centre {
    double u, v;
  };
  struct Window {
    int u0, v0;
  };
  std::vector<Window> windows;
  for (int i = 0; i < kSamples; ++i) {
    // Kept clear of the corners, where the other side's line and the corner's ticks cross.
    const double u = uFrom + (uTo - uFrom) * (0.08 + 0.84 * (i + 0.5) / kSamples);
    const double v = coarse.r + u * coarse.slope;
    const int u0 = static_cast<int>(std::floor(u)) - thick / 2;
    const int v0 = static_cast<int>(std::floor(v)) - half;
    if (u0 < 0 || v0 < 0 || u0 + thick > limitU || v0 + 2 * half + 1 > limitV) continue;
    windows.push_back({u0, v0});
  }
  // Read in the order of the image's lines: a JPEG is decoded from the top, once, that way.
  std::sort(windows.begin(), windows.end(), [&](const Window& a, const Window& b) {
    return (ax ? a.v0 : a.u0) < (ax ? b.v0 : b.u0) ||
           ((ax ? a.v0 : a.u0) == (ax ? b.v0 : b.u0) && (ax ? a.u0 : a.v0) < (ax ? b.u0 : b.v0));
  });
  std::vector<Centre> centres;
  const int span = 2 * half + 1;
  std::vector<unsigned char> buffer(static_cast<std::size_t>(span) * thick);
  std::vector<double> darkness(static_cast<std::size_t>(span));
  for (const Window& w : windows) {
    if (ax) {
      scan.read(w.u0, w.v0, thick, span, buffer.data(), thick, span);
    } else {
      scan.read(w.v0, w.u0, span, thick, buffer.data(), span, thick);
    }
    for (int k = 0; k < span; ++k) {
      double sum = 0;
      for (int t = 0; t < thick; ++t) {
        sum += ax ? buffer[static_cast<std::size_t>(k) * thick + t] : buffer[static_cast<std::size_t>(t) * span + k];
      }
      darkness[static_cast<std::size_t>(k)] = std::max(0.0, o.paper - sum / thick);
    }
    const auto peak = std::max_element(darkness.begin(), darkness.end());
    if (*peak < kDarkShare * (o.paper - o.ink)) continue;
    // The band around the darkest level: where it is at least half as dark.
    const auto top = static_cast<int>(peak - darkness.begin());
    int lo = top, hi = top;
    while (lo > 0 && darkness[static_cast<std::size_t>(lo - 1)] >= *peak / 2) --lo;
    while (hi + 1 < span && darkness[static_cast<std::size_t>(hi + 1)] >= *peak / 2) ++hi;
    if (lo == 0 || hi == span - 1) continue;  // the band runs out of the window: not a thin line
    double weight = 0, moment = 0;
    for (int k = lo; k <= hi; ++k) {
      weight += darkness[static_cast<std::size_t>(k)];
      moment += darkness[static_cast<std::size_t>(k)] * (k + 0.5);
    }
    centres.push_back({w.u0 + thick / 2.0, w.v0 + moment / weight});
  }
  if (centres.size() < kSamples / 2) return std::nullopt;
  auto fit = [](const std::vector<Centre>& c) {
    double su = 0, sv = 0, suu = 0, suv = 0;
    for (const Centre& p : c) {
      su += p.u;
      sv += p.v;
      suu += p.u * p.u;
      suv += p.u * p.v;
    }
    const double n = static_cast<double>(c.size());
    const double d = n * suu - su * su;
    const double slope = d != 0 ? (n * suv - su * sv) / d : 0;
    return Line{(sv - slope * su) / n, slope};
  };
  Line l = fit(centres);
  // Twice: the centres far from the line (a tick or a letter touching the frame) left out.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<double> off;
    for (const Centre& c : centres) off.push_back(std::abs(c.v - (l.r + c.u * l.slope)));
    std::vector<double> sorted = off;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double limit = std::max(0.5, 3 * sorted[sorted.size() / 2]);
    std::vector<Centre> kept;
    for (std::size_t i = 0; i < centres.size(); ++i) {
      if (off[i] <= limit) kept.push_back(centres[i]);
    }
    if (kept.size() < kSamples / 2) return std::nullopt;
    centres = kept;
    l = fit(centres);
  }
  double squares = 0;
  for (const Centre& c : centres) squares += std::pow(c.v - (l.r + c.u * l.slope), 2);
  // A straight frame line fits to a fraction of a pixel; a curve or a shadow does not.
  if (std::sqrt(squares / static_cast<double>(centres.size())) > std::max(1.0, scale / 2)) return std::nullopt;
  return l;
}

double angleBetween(PixelPoint a, PixelPoint b, PixelPoint c) {
  const double ux = a.x - b.x, uy = a.y - b.y, vx = c.x - b.x, vy = c.y - b.y;
  const double cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
  return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::numbers::pi;
}

std::optional<NeatlineCorners> cornersOf(const std::array<Line, 4>& l) {
  const auto nw = cross(l[Top], l[Left]), ne = cross(l[Top], l[Right]);
  const auto se = cross(l[Bottom], l[Right]), sw = cross(l[Bottom], l[Left]);
  if (!nw || !ne || !se || !sw) return std::nullopt;
  return NeatlineCorners{*nw, *ne, *se, *sw};
}

}  // namespace

std::optional<NeatlineCorners> findNeatline(GreyRaster& scan) {
  if (scan.pixels() < 16 || scan.lines() < 16) return std::nullopt;
  const Overview o = makeOverview(scan);
  std::array<Line, 4> coarse;
  for (const Side s : {Top, Right, Bottom, Left}) {
    const std::optional<Line> l = findSide(o, s);
    if (!l) return std::nullopt;
    coarse[s] = toFull(o, s, *l);
  }
  const std::optional<NeatlineCorners> rough = cornersOf(coarse);
  if (!rough) return std::nullopt;
  const auto& [nw, ne, se, sw] = *rough;
  // Each line refined between the corners the coarse lines give.
  std::array<Line, 4> fine;
  const std::array<std::pair<double, double>, 4> spans{std::pair{nw.x, ne.x}, std::pair{ne.y, se.y},
                                                       std::pair{sw.x, se.x}, std::pair{nw.y, sw.y}};
  for (const Side s : {Top, Right, Bottom, Left}) {
    const std::optional<Line> l = refine(scan, o, s, coarse[s], spans[s].first, spans[s].second);
    if (!l) return std::nullopt;
    fine[s] = *l;
  }
  const std::optional<NeatlineCorners> found = cornersOf(fine);
  if (!found) return std::nullopt;
  const NeatlineCorners& c = *found;
  for (const PixelPoint& p : c) {
    if (!(p.x >= 0 && p.y >= 0 && p.x <= scan.pixels() && p.y <= scan.lines())) return std::nullopt;
  }
  // A frame: square corners, and sides of a sheet, not of a box of text.
  for (int i = 0; i < 4; ++i) {
    if (std::abs(angleBetween(c[(i + 3) % 4], c[i], c[(i + 1) % 4]) - 90) > kMaxSkew) return std::nullopt;
  }
  const double top = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
  const double left = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
  if (top < kMinSideShare * scan.pixels() || left < kMinSideShare * scan.lines()) return std::nullopt;
  return found;
}

}  // namespace parvell
