/*
 * Turns small integer codes into colour values, pen styles and brush patterns by arithmetic and
 * switches, keeping no state. colourOf settles negative codes, codes above 100 and whole tens
 * first, so its tint formulas see only units digits 1 to 9. Unknown line and fill codes fall back
 * to solid, while splitRgb refuses a value out of range.
 */
#include "draw/colour_codes.h"

#include "platform/errors.h"

namespace parvell {

ColourValue colourOf(ColourCode code) {
  // Widened to 64 bits before negating, because the lowest 32-bit integer has no positive
  // counterpart in 32 bits.
  if (code < 0) return static_cast<ColourValue>(-static_cast<std::int64_t>(code));
  if (code > 100) return kBlack;
  const int a = code % 10;  // the units digit: how deep the tint is
  if (a == 0) {
    switch (code / 10) {
      case 0: return kWhite;
      case 1: return kBlack;
      case 2: return rgb(0, 255, 255);  // aqua
      case 3: return rgb(0, 0, 255);    // blue
      case 4: return rgb(255, 0, 255);  // fuchsia
      case 5: return rgb(255, 0, 0);    // red
      case 6: return rgb(255, 255, 0);  // yellow
      case 7: return rgb(0, 255, 0);    // lime
      case 8: return rgb(0, 128, 0);    // green
      case 9: return rgb(128, 0, 0);    // maroon
      default: return kWhite;           // 100
    }
  }
  // t runs from 235 down to 75: code 47 gives t = 115 and the colour (255,115,115).
  const int t = 255 - 20 * a;
  switch (code / 10) {
    case 0: return rgb(255 - 10 * a, 255 - 10 * a, 255 - 10 * a);
    case 1: return rgb(t, 255, 255);
    case 2: return rgb(t, t, 255);
    case 3: return rgb(255, t, 255);
    case 4: return rgb(255, t, t);
    case 5: return rgb(255, 255, t);
    case 6: return rgb(t, 255, t);
    case 7: return rgb(t, 255 - 12 * a, t);
    // The steepest fall: at digit 9 green and blue reach 255 - 252 = 3, so a factor above 28 would
    // go below zero.
    case 8: return rgb(t, 255 - 28 * a, 255 - 28 * a);
    default: break;
  }
  // 91..99: named colours rather than tints.
  switch (code) {
    case 91: return rgb(192, 192, 192);  // silver
    case 92: return rgb(128, 128, 128);  // grey
    case 93: return rgb(0, 0, 128);      // navy
    case 94: return rgb(0, 128, 128);    // teal
    case 95:
    case 96: return rgb(128, 128, 0);  // olive
    case 97: return rgb(128, 0, 0);    // maroon
    default: return kBlack;            // 98, 99
  }
}

Rgb splitRgb(std::int64_t value) {
  if (value < 0 || value > 0xFFFFFF) throwFault(Fault::RangeCheck);
  // Red sits in the lowest byte and blue in the highest: 33023 is 128 * 256 + 255 and splits into
  // (255,128,0).
  return {static_cast<int>(value % 256), static_cast<int>(value % 65536 / 256), static_cast<int>(value / 65536)};
}

PenStyle penStyleOf(int code) {
  switch (code) {
    case 1: return PenStyle::Dash;
    case 2: return PenStyle::Dot;
    case 3: return PenStyle::DashDot;
    case 4: return PenStyle::DashDotDot;
    default: return PenStyle::Solid;
  }
}

BrushStyle brushStyleOf(int code) {
  switch (code) {
    case 0: return BrushStyle::Clear;
    case 1: return BrushStyle::Solid;
    case 2: return BrushStyle::BDiagonal;
    case 3: return BrushStyle::FDiagonal;
    case 4: return BrushStyle::DiagCross;
    case 5: return BrushStyle::Horizontal;
    case 6: return BrushStyle::Vertical;
    default: return code >= 7 && code <= 25 ? BrushStyle::Cross : BrushStyle::Solid;
  }
}

}  // namespace parvell
