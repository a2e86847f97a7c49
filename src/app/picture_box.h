#pragma once
// An image with a drawing surface that keeps its picture, like the title card and the GPS
// preview: tools draw into image() and the widget shows it. The picture is sized to the widget;
// a resize keeps what was drawn at the top left, or, for a box that scales, shows the picture
// as last drawn stretched to the new size (so shrinking and growing again loses nothing).

#include <QImage>
#include <QWidget>

namespace parvell::gui {

class PictureBox : public QWidget {
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  // The picture, first made as large as the widget if the widget has been resized. What is
  // drawn into it from here on is the picture a later resize starts from.
  QImage& image() {
    fitImageToWidget();
    drawn_ = QImage();
    return image_;
  }
  const QImage& image() const { return image_; }
  // Makes the picture as large as the widget now is: blank where it grew, or, when the box
  // scales, the picture as last drawn stretched to the widget.
  void fitImageToWidget();
  // Whether a resize stretches the picture rather than keeping it at the top left.
  void setScalesOnResize(bool scales) { scales_ = scales; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage image_;
  // The picture as last drawn, kept while image_ shows it at another size; null when image_
  // itself is that picture.
  QImage drawn_;
  bool scales_ = false;
};

}  // namespace parvell::gui
