#pragma once
// An image with a drawing surface that keeps its picture, like the title card and the GPS
// preview: tools draw into image() and the widget shows it. The picture is sized to the widget;
// a resize keeps what was drawn at the top left.

#include <QImage>
#include <QWidget>

namespace parvell::gui {

class PictureBox : public QWidget {
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  // The picture, first made as large as the widget if the widget has been resized.
  QImage& image() {
    fitImageToWidget();
    return image_;
  }
  const QImage& image() const { return image_; }
  // Makes the picture as large as the widget now is (blank where it grew).
  void fitImageToWidget();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage image_;
};

}  // namespace parvell::gui
