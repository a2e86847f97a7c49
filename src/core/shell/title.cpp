#include "shell/title.h"

#include "draw/drawing_kit.h"
#include "util/text.h"

namespace parvell {

namespace {

// The key is this prefix followed by the caller's selector. Only the codes divided by 10 matter.
constexpr std::string_view kKeyPrefix = "Pv05";
// Stored texts never hold an apostrophe (it would end a quoted literal in the tools that
// prepared them); this control code, which no plain text needs, stands in its place.
constexpr unsigned char kApostropheStandIn = 1;

std::string keyOf(std::string_view selector) { return str32(std::string(kKeyPrefix) + std::string(selector)); }

// The stored texts, scrambled with the keys of kTitleSelector and kBandSelector.
constexpr std::string_view kTitle = "[ew|mwp%MQ^$Yuwwft~";  // selector A
constexpr std::string_view kRelease = "Release: May 2005";
constexpr std::string_view kBand1 = "Nstyltrf{m~0%ti{$xompxx\001iyh%Pl}mxp(qmql{";          // selector M
constexpr std::string_view kBand2 = "TVX\001TTWX\001qxellz\204$yv(Thwp{t$ghvo$wh{\177iwz";  // selector M
constexpr std::string_view kBand3 = "RTX\001|}e{lz~ix\001iyh%wwtryz(\177s%Ti{Msmw";         // selector M
constexpr std::string_view kBand4 = "Qmqk(\201mj}m}0%rqyi%k\200\177vfi|zv%gvo$hgtnyqg|zv";  // selector A

}  // namespace

std::string unscrambleText(std::string_view scrambled, std::string_view selector) {
  std::string s = str255(scrambled);
  const std::string key = keyOf(selector);
  if (key.empty()) return s;
  for (std::size_t p = 1; p <= s.size(); ++p) {
    int x = static_cast<unsigned char>(s[p - 1]);
    if (x == kApostropheStandIn) x = '\'';
    const int shift = static_cast<unsigned char>(key[p % key.size()]) / 10;
    s[p - 1] = static_cast<char>(static_cast<unsigned char>((x - shift + 256) % 256));
  }
  return s;
}

std::string scrambleText(std::string_view plain, std::string_view selector) {
  std::string s = str255(plain);
  const std::string key = keyOf(selector);
  if (key.empty()) return s;
  for (std::size_t p = 1; p <= s.size(); ++p) {
    const int shift = static_cast<unsigned char>(key[p % key.size()]) / 10;
    int y = (static_cast<unsigned char>(s[p - 1]) + shift) % 256;
    if (y == '\'') y = kApostropheStandIn;
    s[p - 1] = static_cast<char>(static_cast<unsigned char>(y));
  }
  return s;
}

std::array<std::string, 6> titleLines() {
  return {unscrambleText(kTitle, kTitleSelector), std::string(kRelease),
          unscrambleText(kBand1, kBandSelector),  unscrambleText(kBand2, kBandSelector),
          unscrambleText(kBand3, kBandSelector),  unscrambleText(kBand4, kTitleSelector)};
}

PixelRect exitButtonPlace(int W, int H) {
  return {roundPixel(0.43 * W), roundPixel(0.6 * H), roundPixel(0.15 * W), roundPixel(0.065 * H)};
}

void drawTitleScreen(Canvas& canvas, int W, int H) {
  const auto lines = titleLines();
  drawBox(canvas, W, H, 0, 0, 1, 1, 50, 5, 20, 1);
  placeText(canvas, W, H, 0.5, 0.3, "><" + lines[0], 20, 50, 2, 8);
  placeText(canvas, W, H, 0.5, 0.38, "><" + lines[1], 20, 90, 2, 4);
  drawBox(canvas, W, H, 0, 0.8, 1, 1, 40, 5, 80, 1);
  drawLine(canvas, W, H, 0, 0.8, 1, 0.8, 60, 0, 1);
  placeText(canvas, W, H, 0.55, 0.84, "><" + lines[2], 80, 100, 2, 5);
  placeText(canvas, W, H, 0.55, 0.885, "><" + lines[3], 80, 100, 2, 4);
  placeText(canvas, W, H, 0.55, 0.92, "><" + lines[4], 80, 100, 2, 4);
  placeText(canvas, W, H, 0.55, 0.96, "><" + lines[5], 80, 100, 2, 4);
}

}  // namespace parvell
