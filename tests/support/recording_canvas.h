#pragma once
// A canvas for tests: it draws nothing, but records every call together with the pen, brush and
// font that were set at that moment, so a test can check each pixel coordinate and every piece
// of state the drawing code chose. Text is measured with a simple fixed rule (each character is
// half the font height wide, the text as high as the font) so that alignment is predictable.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/canvas.h"

namespace parvell {

class RecordingCanvas final : public Canvas {
 public:
  enum class Kind { Rectangle, Line, Text, Pixel };

  struct Call {
    Kind kind = Kind::Rectangle;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // text and pixel: (x1, y1) only
    std::string text;                    // the text drawn
    ColourValue colour = 0;              // pixel: the colour set
    Pen pen;
    Brush brush;
    Font font;
  };

  void rectangle(int x1, int y1, int x2, int y2) override { record(call(Kind::Rectangle, x1, y1, x2, y2)); }
  void line(int x1, int y1, int x2, int y2) override { record(call(Kind::Line, x1, y1, x2, y2)); }
  void text(int x, int y, std::string_view text) override {
    Call c = call(Kind::Text, x, y);
    c.text = std::string(text);
    record(std::move(c));
  }
  TextExtent textExtent(std::string_view text) override {
    return {static_cast<int>(text.size()) * (font.height / 2), font.height};
  }
  void setPixel(int x, int y, ColourValue colour) override {
    Call c = call(Kind::Pixel, x, y);
    c.colour = colour;
    record(std::move(c));
    pixels_[{x, y}] = colour;
  }
  ColourValue pixel(int x, int y) override {
    const auto it = pixels_.find({x, y});
    return it == pixels_.end() ? kWhite : it->second;
  }

  // The calls of one kind, in order.
  std::vector<Call> of(Kind kind) const {
    std::vector<Call> out;
    for (const auto& c : calls) {
      if (c.kind == kind) out.push_back(c);
    }
    return out;
  }

  std::vector<Call> calls;

 private:
  static Call call(Kind kind, int x1, int y1, int x2 = 0, int y2 = 0) {
    Call c;
    c.kind = kind;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    return c;
  }
  void record(Call c) {
    c.pen = pen;
    c.brush = brush;
    c.font = font;
    calls.push_back(std::move(c));
  }
  std::map<std::pair<int, int>, ColourValue> pixels_;
};

}  // namespace parvell
