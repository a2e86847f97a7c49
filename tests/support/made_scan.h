#pragma once
// Scans the tests make: a sheet drawn as a scanner sees it, its neatline at known pixels. The
// sheet is drawn in its own units (one unit = one pixel at scale 1) and put on the image rotated
// about the image's centre and scaled, each pixel the mean of 3 x 3 samples so that the lines'
// edges are grey as a scanner gives them. Around the neatline: ticks pointing out of it, a
// title and sheet numbers in the margin; inside: a few roads, a river and names, none of them a
// long straight line.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "imagery/neatline_finder.h"

namespace parvell::testing {

struct ScanDesign {
  int pixels = 1200, lines = 960;     // the image
  double sheetW = 900, sheetH = 700;  // the neatline's size in sheet units
  double rotation = 0;                // degrees, anticlockwise on the page
  double scaleX = 1, scaleY = 1;      // pixels per sheet unit
  double lineWidth = 3;               // the neatline's width in sheet units
  int noise = 0;                      // uniform noise of +- this many levels
  bool frame = true;                  // false: a page without a neatline
  bool margins = true;                // ticks and margin text
  int paper = 232, ink = 28;
  std::uint32_t seed = 7;
};

// A grey image held in memory, read back with averaging as the GDAL module reads a scan.
class MemoryScan final : public GreyRaster {
 public:
  MemoryScan(int pixels, int lines, std::vector<unsigned char> grey)
      : pixels_(pixels), lines_(lines), grey_(std::move(grey)) {}
  int pixels() const override { return pixels_; }
  int lines() const override { return lines_; }
  void read(int x, int y, int w, int h, unsigned char* buffer, int bufferPixels, int bufferLines) override {
    ++reads;
    for (int by = 0; by < bufferLines; ++by) {
      const int y0 = y + by * h / bufferLines, y1 = std::max(y0 + 1, y + (by + 1) * h / bufferLines);
      for (int bx = 0; bx < bufferPixels; ++bx) {
        const int x0 = x + bx * w / bufferPixels, x1 = std::max(x0 + 1, x + (bx + 1) * w / bufferPixels);
        long sum = 0, n = 0;
        for (int yy = y0; yy < y1; ++yy) {
          for (int xx = x0; xx < x1; ++xx) {
            sum += grey_[static_cast<std::size_t>(yy) * static_cast<std::size_t>(pixels_) + xx];
            ++n;
          }
        }
        buffer[static_cast<std::size_t>(by) * static_cast<std::size_t>(bufferPixels) + bx] = static_cast<unsigned char>(
            (sum + n / 2) / n);
      }
    }
  }
  const std::vector<unsigned char>& grey() const { return grey_; }
  int reads = 0;

 private:
  int pixels_, lines_;
  std::vector<unsigned char> grey_;
};

struct MadeScan {
  ScanDesign design;
  std::vector<unsigned char> grey;
  NeatlineCorners corners;  // where the neatline's centre lines cross, NW NE SE SW
  MemoryScan memory() const { return MemoryScan(design.pixels, design.lines, grey); }
};

namespace made_scan_detail {

// Distance from p to the segment a-b.
inline double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0;
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

struct Stroke {
  double ax, ay, bx, by, half;
};

}  // namespace made_scan_detail

// The sheet drawn: the neatline's north-west corner at sheet position (0, 0), x east, y south.
inline MadeScan makeScan(const ScanDesign& d) {
  using made_scan_detail::Stroke;
  MadeScan made{d, {}, {}};
  const double w = d.sheetW, h = d.sheetH;
  std::vector<Stroke> strokes;
  const double lw = d.lineWidth / 2;
  if (d.frame) {
    strokes.push_back({0, 0, w, 0, lw});
    strokes.push_back({w, 0, w, h, lw});
    strokes.push_back({w, h, 0, h, lw});
    strokes.push_back({0, h, 0, 0, lw});
  }
  if (d.margins) {
    // Ticks every fifth of a side, pointing out of the frame, and at the corners.
    const double tick = std::min(w, h) * 0.02;
    for (int i = 0; i <= 5; ++i) {
      const double x = w * i / 5, y = h * i / 5;
      strokes.push_back({x, -lw, x, -lw - tick, 0.8});
      strokes.push_back({x, h + lw, x, h + lw + tick, 0.8});
      strokes.push_back({-lw, y, -lw - tick, y, 0.8});
      strokes.push_back({w + lw, y, w + lw + tick, y, 0.8});
    }
    // A title above the frame and a line of small print below it: letters as short strokes with
    // gaps between letters and words.
    auto text = [&](double x0, double y0, double size, int letters) {
      std::uint32_t s = d.seed * 2654435761u + static_cast<std::uint32_t>(letters);
      double x = x0;
      for (int i = 0; i < letters; ++i) {
        s = s * 1664525u + 1013904223u;
        const double lw2 = size * (0.5 + (s >> 28) / 32.0);
        strokes.push_back({x, y0, x, y0 - size, size * 0.08});
        strokes.push_back({x, y0 - size, x + lw2, y0 - size * ((s >> 24) % 2), size * 0.08});
        strokes.push_back({x + lw2, y0, x + lw2 * 0.3, y0 - size * 0.5, size * 0.08});
        x += lw2 + size * ((i % 5 == 4) ? 0.9 : 0.35);
      }
    };
    text(w * 0.2, -h * 0.06, h * 0.035, 28);
    text(w * 0.05, h * 1.07, h * 0.018, 60);
    text(-w * 0.09, h * 0.5, h * 0.02, 3);
  }
  // The map itself: two roads, a river, some names.
  strokes.push_back({w * 0.1, h * 0.2, w * 0.45, h * 0.35, 1.5});
  strokes.push_back({w * 0.45, h * 0.35, w * 0.7, h * 0.3, 1.5});
  strokes.push_back({w * 0.3, h * 0.9, w * 0.6, h * 0.55, 1.2});
  for (int i = 0; i < 20; ++i) {
    const double a = i / 20.0;
    strokes.push_back({w * (0.05 + 0.9 * a), h * (0.6 + 0.1 * std::sin(a * 9)), w * (0.05 + 0.9 * (a + 0.05)),
                       h * (0.6 + 0.1 * std::sin((a + 0.05) * 9)), 1.0});
  }
  for (int i = 0; i < 12; ++i) {
    const double x = w * (0.1 + 0.07 * i), y = h * (0.45 + 0.02 * (i % 3));
    strokes.push_back({x, y, x + w * 0.03, y, 0.8});
    strokes.push_back({x, y, x, y - h * 0.015, 0.8});
  }

  // Sheet to image: scale, then rotate about the image's centre, the sheet centred on it.
  const double rad = d.rotation * std::numbers::pi / 180;
  const double c = std::cos(rad), s = std::sin(rad);
  const double cx = d.pixels / 2.0, cy = d.lines / 2.0;
  auto toImage = [&](double u, double v) {
    const double x = (u - w / 2) * d.scaleX, y = (v - h / 2) * d.scaleY;
    // Anticlockwise on the page: y grows downwards.
    return PixelPoint{cx + x * c + y * s, cy - x * s + y * c};
  };
  auto toSheet = [&](double px, double py) {
    const double x = px - cx, y = py - cy;
    const double rx = x * c - y * s, ry = x * s + y * c;
    return std::pair{rx / d.scaleX + w / 2, ry / d.scaleY + h / 2};
  };
  made.corners = {toImage(0, 0), toImage(w, 0), toImage(w, h), toImage(0, h)};

  // Each stroke drawn over its box on the image: a mask of the 3 x 3 samples of each pixel it covers.
  const std::size_t count = static_cast<std::size_t>(d.pixels) * static_cast<std::size_t>(d.lines);
  std::vector<std::uint16_t> mask(count, 0);
  for (const Stroke& st : strokes) {
    const PixelPoint a = toImage(st.ax, st.ay), b = toImage(st.bx, st.by);
    const double reach = st.half * std::max(d.scaleX, d.scaleY) + 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    const int x1 = std::min(d.pixels - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int y1 = std::min(d.lines - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    for (int py = y0; py <= y1; ++py) {
      for (int px = x0; px <= x1; ++px) {
        std::uint16_t& m = mask[static_cast<std::size_t>(py) * static_cast<std::size_t>(d.pixels) + px];
        for (int k = 0; k < 9; ++k) {
          if (m & (1u << k)) continue;
          const auto [u, v] = toSheet(px + (k % 3 + 0.5) / 3, py + (k / 3 + 0.5) / 3);
          if (made_scan_detail::segmentDistance(u, v, st.ax, st.ay, st.bx, st.by) <= st.half) {
            m = static_cast<std::uint16_t>(m | (1u << k));
          }
        }
      }
    }
  }
  made.grey.resize(count);
  std::uint32_t noise = d.seed;
  for (std::size_t i = 0; i < count; ++i) {
    int covered = 0;
    for (int k = 0; k < 9; ++k) covered += (mask[i] >> k) & 1;
    double g = d.paper - (d.paper - d.ink) * covered / 9.0;
    if (d.noise > 0) {
      noise = noise * 1664525u + 1013904223u;
      g += static_cast<int>(noise >> 16) % (2 * d.noise + 1) - d.noise;
    }
    made.grey[i] = static_cast<unsigned char>(std::clamp(static_cast<int>(std::lround(g)), 0, 255));
  }
  return made;
}

// A page without a frame: a photo's smooth light and shade with some dark shapes in it.
inline MadeScan makePhoto(int pixels, int lines) {
  MadeScan made{};
  made.design.pixels = pixels;
  made.design.lines = lines;
  made.grey.resize(static_cast<std::size_t>(pixels) * static_cast<std::size_t>(lines));
  for (int y = 0; y < lines; ++y) {
    for (int x = 0; x < pixels; ++x) {
      const double g = 140 + 60 * std::sin(x * 0.011) * std::cos(y * 0.017) +
                       40 * std::exp(-std::pow((x - pixels * 0.6) / (pixels * 0.1), 2) -
                                     std::pow((y - lines * 0.4) / (lines * 0.15), 2));
      made.grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels) + x] = static_cast<unsigned char>(
          std::clamp(static_cast<int>(g), 0, 255));
    }
  }
  return made;
}

// The scan as a binary PGM file (what gdal_translate turns into a TIFF, PNG or JPEG).
inline void writePgm(const MadeScan& scan, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P5\n" << scan.design.pixels << ' ' << scan.design.lines << "\n255\n";
  out.write(reinterpret_cast<const char*>(scan.grey.data()), static_cast<std::streamsize>(scan.grey.size()));
}

// The scan as a baseline TIFF (one strip of 8-bit grey, uncompressed), written by the test itself
// so that a test without GDAL's tools at hand, or one under Wine, can give the program a scan.
inline std::string tiffBytes(const MadeScan& scan) {
  const std::uint32_t w = static_cast<std::uint32_t>(scan.design.pixels);
  const std::uint32_t h = static_cast<std::uint32_t>(scan.design.lines);
  std::string out;
  auto u16 = [&](std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xffff);
    u16(v >> 16);
  };
  const std::uint32_t entries = 10;
  const std::uint32_t ifd = 8, data = ifd + 2 + entries * 12 + 4;
  out += "II";
  u16(42);
  u32(ifd);
  u16(entries);
  auto tag = [&](std::uint32_t id, std::uint32_t type, std::uint32_t value) {
    u16(id);
    u16(type);
    u32(1);
    if (type == 3) {
      u16(value);
      u16(0);
    } else {
      u32(value);
    }
  };
  tag(256, 4, w);      // ImageWidth
  tag(257, 4, h);      // ImageLength
  tag(258, 3, 8);      // BitsPerSample
  tag(259, 3, 1);      // Compression: none
  tag(262, 3, 1);      // Photometric: black is zero
  tag(273, 4, data);   // StripOffsets
  tag(277, 3, 1);      // SamplesPerPixel
  tag(278, 4, h);      // RowsPerStrip
  tag(279, 4, w * h);  // StripByteCounts
  tag(284, 3, 1);      // PlanarConfiguration: contiguous
  u32(0);
  out.append(reinterpret_cast<const char*>(scan.grey.data()), scan.grey.size());
  return out;
}

}  // namespace parvell::testing
