#include "tool_layout.h"

#include <cstdint>

namespace parvell {

PixelRect placeControl(std::int32_t w, std::int32_t h, double leftF, double widthF, double topF, double heightF) {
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

constexpr ToolStep kViewer = ToolStep::ViewerControls;
constexpr ToolStep kContainers = ToolStep::GpsContainers;
constexpr ToolStep kEntry = ToolStep::GpsEntry;
constexpr ToolStep kButtons = ToolStep::GpsButtons;

}  // namespace

const std::vector<ToolControl>& toolPageControls() {
  static const std::vector<ToolControl> controls = {
      // The viewer page: the display across the top, one row of buttons below it.
      {"rebigf", kViewer, false, 0, 0.975, 0, 0.85},
      {"Butbigfclose", kViewer, false, 0.85, 0.1, 0.86, 0.04},
      {"Butbigfnext", kViewer, false, 0.7, 0.1, 0.86, 0.04},
      {"Butbigftop", kViewer, false, 0.55, 0.1, 0.86, 0.04},
      {"Butbigfload", kViewer, false, 0.4, 0.1, 0.86, 0.04},
      {"Butbigfhelp", kViewer, false, 0.05, 0.1, 0.86, 0.04},
      {"Butfileout", kViewer, false, 0.15, 0.1, 0.86, 0.04},
      {"ButKV", kViewer, false, 0.25, 0.1, 0.86, 0.04},
      // A second row below LOAD, TOP and NEXT: the go-to field and its button, then PREV under
      // NEXT, so the two directions stand one above the other.
      {"EDGOTO", kViewer, false, 0.4, 0.14, 0.905, 0.04},
      {"BUTGOTO", kViewer, false, 0.55, 0.1, 0.905, 0.04},
      {"BUTPREV", kViewer, false, 0.7, 0.1, 0.905, 0.04},
      // Left of the go-to field, under the display: the file and the rows shown.
      {"Lblbigfwhere", kViewer, false, 0.05, 0.34, 0.905, 0.04},
      // The GPS containers: panel, memo, entry box, button box in the left quarter; the image in
      // the other three quarters.
      {"Boxgps", kContainers, false, 0, 0.25, 0, 0.9},
      // The instructions above the memo: five lines in its first tenth of H, each a little
      // shorter than the step between them, so that no two touch once rounded to pixels.
      {"Label31", kContainers, false, 0.006, 0.24, 0.002, 0.017},
      {"LBL1", kContainers, false, 0.0125, 0.235, 0.021, 0.017},
      {"LBL2", kContainers, false, 0.0125, 0.235, 0.04, 0.017},
      {"LBL3", kContainers, false, 0.0125, 0.235, 0.059, 0.017},
      {"LBL4", kContainers, false, 0.0125, 0.235, 0.078, 0.017},
      {"Memgps", kContainers, false, 0, 0.25, 0.1, 0.3},
      {"Boxinp", kContainers, false, 0, 0.25, 0.4, 0.3},
      {"Boxbut1", kContainers, false, 0, 0.25, 0.7, 0.2},
      {"IMG", kContainers, false, 0.25, 0.75, 0, 0.9},
      // The entry box. The set name ends where the serial below it starts, and the caption
      // "Detail" above the detail field, so that neither covers the other.
      {"Edset", kEntry, false, 0.01, 0.05, 0.01, 0.029},
      {"Edsl", kEntry, false, 0.01, 0.05, 0.04, 0.04},
      {"edgpsloc", kEntry, false, 0.065, 0.18, 0.04, 0.04},
      {"Lbldtl", kEntry, false, 0.065, 0.1, 0.022, 0.016},
      {"EDYD", kEntry, false, 0.015, 0.05, 0.09, 0.04},
      {"EDYM", kEntry, false, 0.067, 0.08, 0.09, 0.04},
      {"edys", kEntry, false, 0.15, 0.1, 0.09, 0.04},
      {"EDXD", kEntry, false, 0.015, 0.05, 0.14, 0.04},
      {"EDXM", kEntry, false, 0.067, 0.08, 0.14, 0.04},
      {"EDXs", kEntry, false, 0.15, 0.1, 0.14, 0.04},
      {"LblNN", kEntry, true, 0.005, 0, 0.1, 0},
      {"LblEE", kEntry, true, 0.005, 0, 0.15, 0},
      {"edang", kEntry, false, 0.015, 0.05, 0.21, 0.04},
      {"eddist", kEntry, false, 0.067, 0.08, 0.21, 0.04},
      {"Butgpsadd", kEntry, false, 0.15, 0.05, 0.21, 0.05},
      {"lblangle", kEntry, true, 0.029, 0, 0.19, 0},
      {"Lbldist", kEntry, true, 0.085, 0, 0.19, 0},
      // The button box: two columns, five rows 3 % of H apart, CLOSE on a sixth row. Export...
      // takes the free place below Save as MIF. The Labels check box stands in a third column
      // beside the first row, and the count label, which shows the label of the last fix (up to
      // 32 characters), below the fifth row left of CLOSE: placed in pixels they ran into the
      // buttons as soon as the window was not of the size they were drawn for.
      {"Butnews", kButtons, false, 0.01, 0.065, 0.01, 0.025},
      {"butsavecsv", kButtons, false, 0.08, 0.065, 0.01, 0.025},
      {"Butopenfile", kButtons, false, 0.01, 0.065, 0.04, 0.025},
      {"Butsavexy", kButtons, false, 0.08, 0.065, 0.04, 0.025},
      {"Butloadcsv", kButtons, false, 0.01, 0.065, 0.07, 0.025},
      {"Butsavemif", kButtons, false, 0.08, 0.065, 0.07, 0.025},
      {"Butloadfile", kButtons, false, 0.01, 0.065, 0.1, 0.025},
      {"Butmifline", kButtons, false, 0.08, 0.065, 0.1, 0.025},
      {"Butexport", kButtons, false, 0.08, 0.065, 0.13, 0.025},
      // Import... in the third column, on the row of Load CSV, the other way into the memo.
      {"Butimport", kButtons, false, 0.155, 0.065, 0.07, 0.025},
      {"Buthelp1", kButtons, false, 0.01, 0.065, 0.13, 0.025},
      {"Butgpsclose", kButtons, false, 0.18, 0.062, 0.15, 0.025},
      {"CBLabel", kButtons, false, 0.155, 0.09, 0.01, 0.025},
      {"Lblcount", kButtons, false, 0.01, 0.165, 0.16, 0.025},
  };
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
    const ToolPage page = c.step == ToolStep::ViewerControls ? ToolPage::Viewer : ToolPage::Gps;
    ToolPlacement p{c.name, page, c.label, {}};
    if (c.step == ToolStep::ViewerControls || c.step == ToolStep::GpsContainers) ++layout.textsAfter;
    if (c.label) {
      const LabelPlace at = placeLabel(w, h, c.leftF, c.topF);
      p.place.left = at.left;
      p.place.top = at.top;
    } else {
      p.place = placeControl(w, h, c.leftF, c.widthF, c.topF, c.heightF);
    }
    layout.placements.push_back(p);
  }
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
