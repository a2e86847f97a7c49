/*
 * Each resize refits image_ to the widget, so painting is a plain copy at the origin.
 */
#include "picture_box.h"

#include <QPainter>

namespace parvell::gui {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  // Qt then skips clearing the background, so paintEvent has to cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  fitImageToWidget();
}

void PictureBox::fitImageToWidget() {
  const QSize want = size().expandedTo(QSize(1, 1));
  if (image_.size() == want) return;
  if (scales_ && !image_.isNull()) {
    // Saved only once per drawing: going from 100 wide to 50 and back rescales the saved 100, not
    // the 50.
    if (drawn_.isNull()) drawn_ = image_;
    // Nearest pixels: the drawing's colours stay as drawn, without blends between them.
    image_ = drawn_.scaled(want, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    update();
    return;
  }
  QImage next(want, QImage::Format_RGB32);
  next.fill(Qt::white);
  if (!image_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent*) { fitImageToWidget(); }

}  // namespace parvell::gui
