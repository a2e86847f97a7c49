/*
 * Turns tables of fractions into pixel places for the controls of two pages on a client area of w
 * by h. The four tables are joined once into a single list, and layOutToolPages walks it in order,
 * sending labels to placeLabel and the rest to placeControl. Its result also carries the label
 * texts and the index at which they come in, so a new client size needs a new call.
 */
#include "shell/tool_layout.h"

#include <cstdint>
#include <iterator>
#include <span>

namespace parvell {

// The four values are scaled separately, horizontal ones by w and vertical ones by h, so
// neighbours may meet a pixel off. On 400 x 300, Butbigfclose gets left 340, width 40, top 258 and
// height 12.
PixelRect placeControl(std::int32_t w, std::int32_t h, double leftF, double widthF, double topF,
                       double heightF) {
  PixelRect p;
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

// In the rows below, the label flag is followed by left, width, top and height, in that order.
// Label rows carry 0 for width and height, which placeLabel does not take.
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
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<ToolControl> controls = [] {
    std::vector<ToolControl> all;
    // This is the placing order, and textsAfter relies on the viewer and container tables coming
    // first.
    for (const auto& step : {std::span<const ToolControl>(kViewerControls), std::span<const ToolControl>(kGpsContainers),
                             std::span<const ToolControl>(kGpsEntry), std::span<const ToolControl>(kGpsButtons)}) {
      all.insert(all.end(), step.begin(), step.end());
    }
    return all;
  }();
  return controls;
}

// The first exact match wins, case included, and an unknown name gives null. The pointer leads
// into placements, so it must not outlive the layout or a change to that vector.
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
      // A label takes only a position; its width and height keep their initial values.
      const LabelPlace at = placeLabel(w, h, c.leftF, c.topF);
      p.place.left = at.left;
      p.place.top = at.top;
    } else {
      p.place = placeControl(w, h, c.leftF, c.widthF, c.topF, c.heightF);
    }
    layout.placements.push_back(p);
  }
  // 8 + 5 = 13, the index of Edset, the first control of the entry box.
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
