/*
 * Checks the title card: the scrambling of its stored texts, the wording, the place of the exit
 * button and the drawing. The scrambling tests send texts through scrambleText and unscrambleText
 * with the same selector. The drawing test renders one card onto a RecordingCanvas, which keeps
 * the calls as data, and compares them by kind with figures worked out for a 400 by 300 area. It
 * takes its expected texts from titleLines(), so it checks layout and not wording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/colour_codes.h"
#include "draw/drawing_kit.h"
#include "recording_canvas.h"
#include "shell/title.h"

namespace parvell {
namespace {

using Kind = RecordingCanvas::Kind;

TEST(UnscrambleText, InvertsTheStoredFormForEveryByteAndPosition) {
  EXPECT_EQ(unscrambleText("", kTitleSelector), "");
  for (const std::string_view selector : {kTitleSelector, kBandSelector, std::string_view("zz")}) {
    std::string plain;
    // Since 7 shares no factor with 256, the 255 values are all different (3, 10, 17, ...) and
    // only 252 is left out. The length stops at 255 because unscrambleText returns no more than
    // that.
    for (int i = 0; i < 255; ++i) plain.push_back(static_cast<char>((i * 7 + 3) % 256));
    const std::string stored = scrambleText(plain, selector);
    const std::string back = unscrambleText(stored, selector);
    ASSERT_EQ(stored.size(), plain.size());
    ASSERT_EQ(back.size(), plain.size());
    EXPECT_EQ(stored.find('\''), std::string::npos) << "stored texts hold no apostrophe";
    for (std::size_t i = 0; i < plain.size(); ++i) {
      // The stand-in code means an apostrophe; a plain byte that would scramble to it is the one
      // thing the stored form cannot carry, and the texts of the card never need one.
      if (stored[i] == '\x01' && plain[i] != '\'') continue;
      EXPECT_EQ(back[i], plain[i]) << i;
    }
  }
  EXPECT_EQ(unscrambleText(scrambleText("it's", kBandSelector), kBandSelector), "it's");
}

TEST(UnscrambleText, EachCharacterDependsOnlyOnItsCodePositionAndKey) {
  const std::string a = unscrambleText("ABCDEFGH", kTitleSelector);
  // The inputs differ at index 3 only, so a difference anywhere else would mean that one character
  // affects the decoding of another.
  const std::string b = unscrambleText("ABCxEFGH", kTitleSelector);
  ASSERT_EQ(a.size(), 8u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i != 3) {
      EXPECT_EQ(a[i], b[i]) << i;
    }
  }
  EXPECT_NE(a[3], b[3]);
  // The key repeats every five characters (four of prefix, one of selector).
  EXPECT_EQ(unscrambleText("AAAAAAAAAA", kTitleSelector).substr(0, 5),
            unscrambleText("AAAAAAAAAA", kTitleSelector).substr(5, 5));
  EXPECT_NE(unscrambleText("AAAAA", kTitleSelector), unscrambleText("AAAAA", kBandSelector));
  // Codes wrap modulo 256.
  EXPECT_EQ(scrambleText(unscrambleText(std::string(5, '\0'), kTitleSelector), kTitleSelector), std::string(5, '\0'));
  // A longer text is cut to 255 characters.
  EXPECT_EQ(unscrambleText(std::string(300, 'q'), kTitleSelector).size(), 255u);
}

TEST(TitleLines, ReadableTextNamingTheProgram) {
  const auto lines = titleLines();
  EXPECT_NE(lines[0].find("Parvell"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "Release: May 2005");
  for (const auto& line : lines) {
    EXPECT_FALSE(line.empty());
    // Both bounds are needed: where char is signed, a byte above 127 is negative and fails the
    // first one.
    for (char c : line) EXPECT_TRUE(c >= 32 && c < 127) << "'" << line << "'";
  }
}

TEST(ExitButtonPlace, FractionsOfTheClientArea) {
  // The figures fit 0.43 and 0.15 of the width with 0.6 and 0.065 of the height: 300 x 0.065 =
  // 19.5. Both halves in this test go to 20 and 46, which are the upper and also the even
  // neighbours.
  EXPECT_EQ(exitButtonPlace(400, 300), (PixelRect{.left = 172, .top = 180, .width = 60, .height = 20}));  // 19.5 -> 20
  EXPECT_EQ(exitButtonPlace(1000, 700),
            (PixelRect{.left = 430, .top = 420, .width = 150, .height = 46}));  // 45.5 -> 46
}

TEST(DrawTitleScreen, StepsOnA400By300Card) {
  RecordingCanvas canvas;
  drawTitleScreen(canvas, 400, 300);
  const auto boxes = canvas.of(Kind::Rectangle);
  const auto lines = canvas.of(Kind::Line);
  const auto texts = canvas.of(Kind::Text);
  // These counts must hold before the fixed indexes below are used.
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(texts.size(), 6u);

  EXPECT_EQ((std::vector<int>{boxes[0].x1, boxes[0].y1, boxes[0].x2, boxes[0].y2}), (std::vector<int>{0, 0, 400, 300}));
  EXPECT_EQ(boxes[0].brush, (Brush{colourOf(20), BrushStyle::Solid}));
  // The band fills the bottom fifth, from 300 x 0.8 = 240 down, and the line runs along its top
  // edge.
  EXPECT_EQ((std::vector<int>{boxes[1].x1, boxes[1].y1, boxes[1].x2, boxes[1].y2}),
            (std::vector<int>{0, 240, 400, 300}));
  EXPECT_EQ(boxes[1].brush, (Brush{colourOf(80), BrushStyle::Solid}));
  EXPECT_EQ(boxes[1].pen.colour, colourOf(80));
  EXPECT_EQ((std::vector<int>{lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
            (std::vector<int>{0, 240, 400, 240}));
  EXPECT_EQ(lines[0].pen, (Pen{colourOf(60), 1, PenStyle::Solid}));

  const auto plain = titleLines();
  const int heights[] = {24, 12, 15, 12, 12, 12};
  const ColourCode colours[] = {50, 90, 100, 100, 100, 100};
  const ColourCode backgrounds[] = {20, 20, 80, 80, 80, 80};
  const double centresY[] = {0.3, 0.38, 0.84, 0.885, 0.92, 0.96};
  // Texts 0 and 1 stand on the card (background 20) around x = 200, the other four on the band
  // (background 80) around x = 220. For text 1, 17 characters of height 12 measure 17 x 6 = 102,
  // so x is 200 - 51 = 149 and y is 114 - 6 = 108. The halves are integer divisions: height 15
  // counts as 7.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[i].text, plain[i]);
    EXPECT_EQ(texts[i].font.height, heights[i]);
    EXPECT_EQ(texts[i].font.name, "Arial");
    EXPECT_FALSE(texts[i].font.bold);
    EXPECT_EQ(texts[i].font.colour, colourOf(colours[i]));
    EXPECT_EQ(texts[i].brush, (Brush{colourOf(backgrounds[i]), BrushStyle::Solid}));
    // Centred: the recording canvas measures half the height per character.
    const int width = static_cast<int>(plain[i].size()) * (heights[i] / 2);
    const int cx = i < 2 ? 200 : 220;
    EXPECT_EQ(texts[i].x1, cx - width / 2);
    EXPECT_EQ(texts[i].y1, roundPixel(300 * centresY[i]) - heights[i] / 2);
  }
}

}  // namespace
}  // namespace parvell
