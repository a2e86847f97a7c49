#pragma once
// The proportional layout of the tools window's GPS page and large-file viewer page, laid out
// together, as one step of the tools window's start.
//
// The tools window is shown maximised at start; its client area (W x H) is measured then, and
// again whenever it changes size, and every listed control is placed at fixed fractions of W
// (left, width) and H (top, height). The fractions are always taken of the whole client area,
// even for controls inside group boxes, and the positions are relative to each control's own
// parent.
//
// Everything here is a pure function of W and H, free of Qt like the core (its test runs without
// a window); tool_page_layout.h applies the result to the pages by control name.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "draw/pixels.h"

namespace parvell {

struct LabelPlace {
  std::int32_t left = 0, top = 0;
  bool operator==(const LabelPlace&) const = default;
};

// Left = W x leftF, width = W x widthF, top = H x topF, height = H x heightF, each rounded as
// scaleRounded (draw/pixels.h) does and computed in that order. Edit fields, rich-text boxes,
// buttons, group boxes, images and memos are all placed by it.
PixelRect placeControl(std::int32_t w, std::int32_t h, double leftF, double widthF, double topF, double heightF);
// Labels keep the size of their caption: only left and top are set.
LabelPlace placeLabel(std::int32_t w, std::int32_t h, double leftF, double topF);

enum class ToolPage { Viewer, Gps };

// The steps of the layout, in placing order: the viewer page's controls, the GPS containers,
// the controls of the entry box, the buttons of the button box. The GPS instruction texts are
// written between the second and the third step.
enum class ToolStep { ViewerControls, GpsContainers, GpsEntry, GpsButtons };

// One control that the layout places, with its step and its fractions. For labels widthF and
// heightF are 0 and unused.
struct ToolControl {
  std::string_view name;
  ToolStep step;
  bool label;
  double leftF, widthF, topF, heightF;
};

// The placed controls in the order in which they are placed, step by step: the twelve viewer
// controls (rebigf, Butbigfclose, Butbigfnext, Butbigftop, Butbigfload, Butbigfhelp, Butfileout,
// ButKV, EDGOTO, BUTGOTO, BUTPREV, the place line Lblbigfwhere), the GPS containers (Boxgps, the
// instructions Label31 and LBL1..LBL4, Memgps, Boxinp, Boxbut1, IMG), the entry controls of Boxinp
// and the controls of Boxbut1
// (Butexport right after Butmifline, then Butimport; the Labels check box CBLabel and the count label Lblcount
// last). Controls not listed keep their design place.
const std::vector<ToolControl>& toolPageControls();

struct ToolPlacement {
  std::string_view name;
  ToolPage page;
  bool label;  // true: only left and top apply, the label keeps its own size
  PixelRect place;
};

struct ToolLabelText {
  std::string_view name;
  std::string_view text;
};

struct ToolLayout {
  std::int32_t clientWidth = 0;   // the W that was laid out
  std::int32_t clientHeight = 0;  // the H that was laid out
  // In placing order; see toolPageControls().
  std::vector<ToolPlacement> placements;
  // The GPS page's instruction labels LBL1..LBL4 with their texts. "Instructions" (Label31) keeps
  // its design caption and is not listed.
  std::vector<ToolLabelText> labelTexts;
  // The texts are written once this many placements are made: after the viewer's controls and
  // the GPS containers, before the controls inside the entry and button boxes.
  std::size_t textsAfter = 0;

  // The placement of a control by name, or nullptr when the layout does not place it.
  const ToolPlacement* find(std::string_view name) const;
};

// The whole layout for a client area of w x h pixels. Every product is computed before the
// result is returned, so a range error leaves no half-laid-out page behind.
ToolLayout layOutToolPages(std::int32_t w, std::int32_t h);

}  // namespace parvell
