#pragma once
// The Canvas of the drawing kit, painted with QPainter on a QImage.
//
// Pixel rules follow the surfaces the pictures were designed on: a rectangle covers its corners'
// box with the right and bottom edges excluded, its outline drawn just inside with a thin pen;
// hatched fills draw only their lines; text stands on the brush colour when the brush is solid
// and on whatever lies beneath otherwise.
//
// Fonts: the users' font names map onto Debian's metric-compatible Liberation fonts (package
// fonts-liberation): "Arial" -> Liberation Sans, "Arial Narrow" -> Liberation Sans Narrow,
// "Times New Roman" -> Liberation Serif, "Courier New" -> Liberation Mono. Any other name (the
// symbol font "RA1" among them) is used when the system has it and falls back to Liberation Sans
// otherwise, so a text is always drawn at its size. A font's height is the height of its line of
// text, as the kit measures it.

#include <QImage>

#include "platform/canvas.h"

class QFont;
class QWidget;

namespace parvell::gui {

class QImageCanvas final : public Canvas {
 public:
  // Draws on image, which must outlive the canvas. When view is given, it is asked to repaint
  // after each drawing call (an image shown in a widget, such as a PictureBox).
  explicit QImageCanvas(QImage& image, QWidget* view = nullptr);

  void rectangle(int x1, int y1, int x2, int y2) override;
  void line(int x1, int y1, int x2, int y2) override;
  void text(int x, int y, std::string_view text) override;
  TextExtent textExtent(std::string_view text) override;
  void setPixel(int x, int y, ColourValue colour) override;
  ColourValue pixel(int x, int y) override;

  // The Qt font that the canvas's font stands for (family, pixel size, bold, italic).
  QFont qtFont() const;
  // The family a font name is drawn with.
  static QString familyFor(const std::string& name);

 private:
  void changed();
  QImage& image_;
  QWidget* view_;
};

QColor qtColour(ColourValue colour);

}  // namespace parvell::gui
