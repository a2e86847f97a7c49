#include "gps/station_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_canvas.h"

namespace parvell {
namespace {

using Kind = RecordingCanvas::Kind;

// The fixes of a small set: X from 76 to 76.01, Y from 12 to 12.01.
const FixExtent kExtent{76.0, 76.01, 12.0, 12.01};

struct Surface {
  RecordingCanvas canvas;
  GpsPreview preview;
  explicit Surface(bool labels = false) {
    preview.canvas = &canvas;
    preview.width = 1000;
    preview.height = 800;
    preview.labels = labels;
  }
};

TEST(PreviewPoint, EastRightNorthUpAndFlatDirections) {
  struct Case {
    const char* what;
    FixExtent extent;
    double x, y, fx, fy;
  };
  const std::vector<Case> cases = {
      {"largest X at the right, largest Y at the top", kExtent, 76.01, 12.01, 1, 0},
      {"smallest X at the left, smallest Y at the bottom", kExtent, 76, 12, 0, 1},
      {"centre", kExtent, 76.005, 12.005, 0.5, 0.5},
      // With no fix the inverted start extent puts (0, 0) at the centre.
      {"no fix", FixExtent{}, 0, 0, 0.5, 0.5},
      // One fix: centred, and 0.01 degree across each way.
      {"single fix", FixExtent{76, 76, 12, 12}, 76, 12, 0.5, 0.5},
      {"single fix, a leg east", FixExtent{76, 76, 12, 12}, 76.001, 12.002, 0.6, 0.3},
      // Fixes along a meridian: X borrows the 0.02 degree of Y.
      {"one X", FixExtent{76, 76, 12, 12.02}, 76.005, 12.01, 0.75, 0.5},
      {"one Y", FixExtent{76, 76.04, 12, 12}, 76.03, 11.99, 0.75, 0.75},
  };
  for (const Case& c : cases) {
    const PreviewPoint p = previewPoint(c.extent, c.x, c.y);
    EXPECT_NEAR(p.fx, c.fx, 1e-9) << c.what;
    EXPECT_NEAR(p.fy, c.fy, 1e-9) << c.what;
  }
}

TEST(PlotStation, MarkerAndLabel) {
  Surface plain;
  plotStation(plain.preview, kExtent, kFixColour, "SET-1\",\"Well\"", 76.005, 12.005);
  ASSERT_EQ(plain.canvas.calls.size(), 1u);  // no label unless asked for
  const auto& box = plain.canvas.calls[0];
  EXPECT_EQ(box.kind, Kind::Rectangle);
  EXPECT_EQ((std::vector<int>{box.x1, box.y1, box.x2, box.y2}), (std::vector<int>{495, 394, 505, 406}));
  EXPECT_EQ(box.brush, (Brush{colourOf(40), BrushStyle::Solid}));
  EXPECT_EQ(box.pen.colour, colourOf(40));

  Surface labelled(true);
  const std::string label = "SET-1\",\"" + std::string(40, 'x');
  plotStation(labelled.preview, kExtent, kLegColour, label, 76.005, 12.005);
  const auto texts = labelled.canvas.of(Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, label.substr(0, 32));
  EXPECT_EQ(texts[0].x1, 505);  // just right of and below the marker's top left corner
  EXPECT_EQ(texts[0].y1, 402);
  EXPECT_EQ(texts[0].font.name, "Arial");
  EXPECT_EQ(texts[0].font.height, 16);  // 2 % of the shorter side
  EXPECT_EQ(texts[0].font.colour, kBlack);
  EXPECT_EQ(texts[0].brush, (Brush{kWhite, BrushStyle::Solid}));
  EXPECT_EQ(labelled.canvas.of(Kind::Rectangle)[0].brush.colour, colourOf(30));
}

TEST(PlotStation, EdgesOfTheExtent) {
  Surface s(true);
  plotStation(s.preview, kExtent, kFixColour, "west", 76.0, 12.005);   // westernmost: left edge
  plotStation(s.preview, kExtent, kFixColour, "south", 76.005, 12.0);  // southernmost: bottom edge
  const auto boxes = s.canvas.of(Kind::Rectangle);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].x1, -5);  // half the marker lies outside the image
  EXPECT_EQ(boxes[0].x2, 5);
  EXPECT_EQ(boxes[1].y1, 794);
  EXPECT_EQ(boxes[1].y2, 806);
  // Below the southernmost marker a label would be cut (and its height fraction of 1.0025 read
  // by the kit as a turn of one degree): it stands above the marker, upright.
  const auto texts = s.canvas.of(Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "west");
  EXPECT_EQ(texts[1].text, "south");
  EXPECT_EQ(texts[1].x1, 505);
  EXPECT_EQ(texts[1].y1, 794 - 16);
  for (const auto& t : texts) EXPECT_EQ(t.font.angle, 0);
}

// Labels at the edges of the map stay whole on the image: one that would run past the east edge
// goes to the left of its marker, one that would run past the bottom above it; the markers stay
// where the map puts them. (The test canvas's text is 8 pixels a character, 16 high.)
TEST(PlotStation, LabelsAtTheEdgesStayOnTheImage) {
  struct Case {
    const char* what;
    double x, y;
    int boxX1, boxY1;    // the marker, where the map puts it
    int textX1, textY1;  // the label's top left corner
  };
  const std::vector<Case> cases = {
      {"north-east corner: to the left", 76.01, 12.01, 995, -6, 995 - 40, 2},
      {"east edge: to the left", 76.01, 12.005, 995, 394, 995 - 40, 402},
      {"south-east corner: to the left and above", 76.01, 12.0, 995, 794, 995 - 40, 794 - 16},
      {"south-west corner: above", 76.0, 12.0, -5, 794, 5, 794 - 16},
      {"north-west corner: as ever", 76.0, 12.01, -5, -6, 5, 2},
      {"centre: as ever", 76.005, 12.005, 495, 394, 505, 402},
      // fx 0.97: the 40 pixels of the label do not fit right of the marker, 25 from the edge.
      {"near the east edge", 76.0097, 12.005, 965, 394, 965 - 40, 402},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s(true);
    plotStation(s.preview, kExtent, kFixColour, "SET-2", c.x, c.y);
    const auto boxes = s.canvas.of(Kind::Rectangle);
    const auto texts = s.canvas.of(Kind::Text);
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(boxes[0].x1, c.boxX1);
    EXPECT_EQ(boxes[0].y1, c.boxY1);
    EXPECT_EQ(texts[0].x1, c.textX1);
    EXPECT_EQ(texts[0].y1, c.textY1);
    EXPECT_GE(texts[0].x1, 0);
    EXPECT_LE(texts[0].x1 + 40, 1000);
    EXPECT_GE(texts[0].y1, 0);
    EXPECT_LE(texts[0].y1 + 16, 800);
  }
}

TEST(PlotStation, NoLabelAtOrBelowTheBottomEdge) {
  struct Case {
    double y;
    bool labelled;
  };
  // Below the marker the label's top lies 0.0025 of the height below the marker's centre; where
  // it would be cut it stands above, its foot 0.0075 above the centre.
  const std::vector<Case> cases = {
      {12.0, true},                 // the southernmost fix: above its marker
      {12.0 + 0.003 * 0.01, true},  // just above the edge
      {11.995, false},              // a station south of every fix: 1.4725 even above, turned by 1 degree
      {11.991, false},              // 1.8725
      {12.005, true},
  };
  for (const Case& c : cases) {
    Surface s(true);
    plotStation(s.preview, kExtent, kLegColour, "label", 76.005, c.y);
    EXPECT_EQ(s.canvas.of(Kind::Rectangle).size(), 1u) << c.y;  // the marker is drawn all the same
    const auto texts = s.canvas.of(Kind::Text);
    EXPECT_EQ(texts.size(), c.labelled ? 1u : 0u) << c.y;
    for (const auto& t : texts) EXPECT_EQ(t.font.angle, 0) << c.y;
  }
}

TEST(PlotStation, FarOutsideTheImageIsNotDrawn) {
  Surface s(true);
  // The closing station of a set whose fixes lie a few metres apart is marked at (0, 0): millions
  // of image widths away, beyond any 32-bit pixel coordinate.
  const FixExtent tiny{76.0, 76.00002, 12.0, 12.00002};
  plotStation(s.preview, tiny, kFinalColour, "3", 0, 0);
  plotStation(s.preview, kExtent, kFinalColour, "4", 76.05, 12.005);  // four image widths away
  plotStation(s.preview, kExtent, kFinalColour, "5", 1e308, -1e308);
  EXPECT_TRUE(s.canvas.calls.empty());
  // One image size around the image is still drawn (half of such a label may reach in).
  plotStation(s.preview, kExtent, kFinalColour, "6", 76.0195, 12.005);
  EXPECT_EQ(s.canvas.of(Kind::Rectangle).size(), 1u);

  GpsPreview none;  // the command line: nothing to draw on
  plotStation(none, kExtent, kFixColour, "x", 76, 12);
  plotLeg(none, kExtent, 76, 12, 76.01, 12.01);
}

TEST(PlotLeg, ThinBlackLineClippedNearTheImage) {
  Surface s;
  plotLeg(s.preview, kExtent, 76.0, 12.01, 76.01, 12.0);  // north-west to south-east, corner to corner
  // Towards a station a hundred image widths to the right (east): cut where it leaves the window.
  plotLeg(s.preview, kExtent, 76.005, 12.005, 77.005, 12.005);
  // Wholly outside: nothing.
  plotLeg(s.preview, kExtent, 0, 0, 1, 1);
  plotLeg(s.preview, kExtent, 0, 12.005, 1, 12.005);
  const auto lines = s.canvas.of(Kind::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(s.canvas.calls.size(), 2u);
  EXPECT_EQ((std::vector<int>{lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
            (std::vector<int>{0, 0, 1000, 800}));
  EXPECT_EQ((std::vector<int>{lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}),
            (std::vector<int>{500, 400, 2000, 400}));
  for (const auto& l : lines) {
    EXPECT_EQ(l.pen, (Pen{kBlack, 0, PenStyle::Solid}));
  }
}

}  // namespace
}  // namespace parvell
