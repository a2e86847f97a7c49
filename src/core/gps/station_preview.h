#pragma once
// The preview of a GPS export: stations marked and joined on the page's image, scaled to the
// extent of the fixes.
//
// Mapping: a position (X, Y) lies at fx = (X - LowX) / (HighX - LowX) of the width from the left
// and fy = (HighY - Y) / (HighY - LowY) of the height from the top: a map, north up and east on
// the right, as the exported files are read by any GIS.

#include <functional>
#include <string>
#include <string_view>

#include "draw/colour_codes.h"
#include "platform/canvas.h"

namespace parvell {

// The smallest and largest X and Y over the fixes of a point set. The start values (no fix)
// are an empty, inverted extent: with them every position maps near the centre.
struct FixExtent {
  double lowX = 9999, highX = -9999, lowY = 9999, highY = -9999;
  bool operator==(const FixExtent&) const = default;
};

// Where a preview draws. Without a canvas nothing is drawn (the command line).
struct GpsPreview {
  Canvas* canvas = nullptr;
  int width = 0, height = 0;  // the image's size as laid out
  bool labels = false;        // "Labels" checked: markers get their labels
  // Receives the label of each fix as the file is read (the count label); may be empty.
  std::function<void(const std::string&)> showCount;
};

// Marker colours: a fix as read, a station reached by a leg, the final stations.
inline constexpr ColourCode kFixColour = 40;
inline constexpr ColourCode kLegColour = 30;
inline constexpr ColourCode kFinalColour = 70;

struct PreviewPoint {
  double fx = 0, fy = 0;
};

// The fractions of a position. A direction in which all fixes agree (one fix, or fixes on one
// meridian or parallel) has no extent to scale by; it borrows the other direction's span, or
// 0.01 degree (about a kilometre) when both are flat, and puts the fixes' value at the centre.
PreviewPoint previewPoint(const FixExtent& extent, double x, double y);

// A marker 1 % of the image wide and 1.5 % high centred on the station, filled in the colour;
// with labels on, the label (cut to 32 characters) in 2 % Arial, black on white, just right of
// and below the marker's top left corner. A label that would run past the image's right edge is
// drawn to the left of the marker instead (its right end at the marker's left side), and one
// that would run past the bottom edge above the marker (its foot at the marker's top), unless it
// would be cut more there. A label whose top would still lie at or below the image's bottom
// edge (height fraction 1 or more) is not drawn. A marker lying more than one image size outside the
// image could not show and is not drawn; that also keeps every pixel coordinate well inside the
// 32-bit range, however far a station lies from the fixes.
void plotStation(GpsPreview& preview, const FixExtent& extent, ColourCode colour, std::string_view label, double x,
                 double y);

// A thin solid black line between two stations, clipped to one image size around the image (the
// part that could show); a line wholly outside it is not drawn.
void plotLeg(GpsPreview& preview, const FixExtent& extent, double x1, double y1, double x2, double y2);

}  // namespace parvell
