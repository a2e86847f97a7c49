/*
 * Pins down how integer codes become colours, pen styles and brush styles. Colour codes go through
 * colourOf and then splitRgb, so the two have to agree on the byte order. The two treat bad input
 * differently: colourOf passes on a value wider than 24 bits and splitRgb raises the range error,
 * while an unknown style code quietly becomes a solid style.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "draw/colour_codes.h"
#include "platform/errors.h"

namespace parvell {
namespace {

struct ColourCase {
  ColourCode code;
  Rgb rgb;
};

// In the faded hues the last digit sets the strength: code 13 has red at 255 - 3 * 20 = 195. A
// negative code is a negated RGB value with red in the low byte, so -0x123456 splits into 0x56,
// 0x34, 0x12. Code 100 is white although 99 and 101 are black.
TEST(ColourOf, Table) {
  // clang-format off
  const std::vector<ColourCase> cases = {
      {0, {255, 255, 255}},   {1, {245, 245, 245}},   {9, {165, 165, 165}},   {10, {0, 0, 0}},
      {11, {235, 255, 255}},  {13, {195, 255, 255}},  {19, {75, 255, 255}},   {20, {0, 255, 255}},
      {21, {235, 235, 255}},  {29, {75, 75, 255}},    {30, {0, 0, 255}},      {35, {255, 155, 255}},
      {40, {255, 0, 255}},    {45, {255, 155, 155}},  {50, {255, 0, 0}},      {53, {255, 255, 195}},
      {60, {255, 255, 0}},    {64, {175, 255, 175}},  {70, {0, 255, 0}},      {77, {115, 171, 115}},
      {80, {0, 128, 0}},      {81, {235, 227, 227}},  {89, {75, 3, 3}},       {90, {128, 0, 0}},
      {91, {192, 192, 192}},  {92, {128, 128, 128}},  {93, {0, 0, 128}},      {94, {0, 128, 128}},
      {95, {128, 128, 0}},    {96, {128, 128, 0}},    {97, {128, 0, 0}},      {98, {0, 0, 0}},
      {99, {0, 0, 0}},        {100, {255, 255, 255}}, {101, {0, 0, 0}},       {110, {0, 0, 0}},
      {INT_MAX, {0, 0, 0}},   {-255, {255, 0, 0}},    {-0x00FF00, {0, 255, 0}},
      {-0x123456, {0x56, 0x34, 0x12}},                {-0xFFFFFF, {255, 255, 255}},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(splitRgb(colourOf(c.code)), c.rgb) << "code " << c.code;
}

TEST(ColourOf, NegativeCodesBeyond24BitsAreKeptButRefusedBySplit) {
  EXPECT_EQ(colourOf(-0x1000000), 0x1000000u);
  // Negated, this code is 2147483648, one more than an int holds, hence the unsigned literal.
  EXPECT_EQ(colourOf(INT_MIN), 0x80000000u);  // no overflow on the most negative code
  try {
    splitRgb(colourOf(-0x1000000));
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.fault(), Fault::RangeCheck);
    EXPECT_STREQ(e.what(), "Range check error");
  }
  // -1 lies just below the accepted range; 0 and 0xFFFFFF are its inclusive ends.
  EXPECT_THROW(splitRgb(-1), RunError);
  EXPECT_EQ(splitRgb(0xFFFFFF), (Rgb{255, 255, 255}));
  EXPECT_EQ(splitRgb(0), (Rgb{0, 0, 0}));
}

TEST(StyleCodes, PenAndBrush) {
  const std::vector<std::pair<int, PenStyle>> pens = {
      {0, PenStyle::Solid},      {1, PenStyle::Dash},  {2, PenStyle::Dot},    {3, PenStyle::DashDot},
      {4, PenStyle::DashDotDot}, {5, PenStyle::Solid}, {-1, PenStyle::Solid},
  };
  for (const auto& [code, style] : pens) EXPECT_EQ(penStyleOf(code), style) << code;
  // Code 25 still gives Cross, so the fallback to Solid does not begin right after 7.
  const std::vector<std::pair<int, BrushStyle>> brushes = {
      {0, BrushStyle::Clear},     {1, BrushStyle::Solid},      {2, BrushStyle::BDiagonal}, {3, BrushStyle::FDiagonal},
      {4, BrushStyle::DiagCross}, {5, BrushStyle::Horizontal}, {6, BrushStyle::Vertical},  {7, BrushStyle::Cross},
      {25, BrushStyle::Cross},    {26, BrushStyle::Solid},     {-1, BrushStyle::Solid},
  };
  for (const auto& [code, style] : brushes) EXPECT_EQ(brushStyleOf(code), style) << code;
}

}  // namespace
}  // namespace parvell
