#include "qimage_canvas.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "qt_glue.h"

namespace parvell::gui {

namespace {

Qt::PenStyle qtPenStyle(PenStyle s) {
  switch (s) {
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::Solid: break;
  }
  // Solid, and a value outside the enumeration, end up here.
  return Qt::SolidLine;
}

Qt::BrushStyle qtBrushStyle(BrushStyle s) {
  switch (s) {
    case BrushStyle::Clear: return Qt::NoBrush;
    case BrushStyle::Solid: return Qt::SolidPattern;
    case BrushStyle::BDiagonal: return Qt::BDiagPattern;  // "/": bottom left to top right
    case BrushStyle::FDiagonal: return Qt::FDiagPattern;  // "\": top left to bottom right
    case BrushStyle::DiagCross: return Qt::DiagCrossPattern;
    case BrushStyle::Horizontal: return Qt::HorPattern;
    case BrushStyle::Vertical: return Qt::VerPattern;
    case BrushStyle::Cross: return Qt::CrossPattern;
  }
  return Qt::SolidPattern;
}

QPen qtPen(const Pen& pen) {
  // Width 0 is Qt's cosmetic one-pixel pen, the thinnest line, as it is for the kit.
  QPen p(qtColour(pen.colour), std::max(pen.width, 0), qtPenStyle(pen.style), Qt::SquareCap, Qt::MiterJoin);
  // Only the cap changes: the miter join stays, so wide outlines keep sharp corners.
  if (pen.width > 1) p.setCapStyle(Qt::RoundCap);
  return p;
}

// The pixel size at which a family's line of text (ascent plus descent) is at most height pixels
// high, as close to it as the font allows. Worked out once per family, height and style.
int pixelSizeFor(const QFont& base, int height) {
  static QHash<QString, int> cache;
  // Whatever alters the measured height must be part of this key, or fonts would share a wrong
  // size.
  const QString key = base.family() + '/' + QString::number(height) + '/' + QString::number(base.bold()) +
                      QString::number(base.italic());
  if (auto it = cache.find(key); it != cache.end()) return *it;
  QFont f(base);
  int size = height;
  f.setPixelSize(size);
  const int measured = QFontMetrics(f).height();
  // First guess by proportion: for height 20 and a measured 23, 400 / 23 gives 17. The loops then
  // correct it, upwards while the next size still fits, downwards while the present one is too
  // high.
  if (measured > height) size = std::max(1, height * height / measured);
  for (;;) {
    f.setPixelSize(size + 1);
    if (QFontMetrics(f).height() > height) break;
    ++size;
  }
  for (;;) {
    f.setPixelSize(size);
    if (size <= 1 || QFontMetrics(f).height() <= height) break;
    --size;
  }
  cache.insert(key, size);
  return size;
}

}  // namespace

// Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor qtColour(ColourValue colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

QString QImageCanvas::familyFor(const std::string& name) {
  const QString n = QString::fromLatin1(name.c_str()).trimmed();
  const QString lower = n.toLower();
#ifdef _WIN32
  // Windows has the fonts themselves; the metric-compatible stand-ins serve where one is missing.
  if (QFontDatabase::hasFamily(n)) return n;
#endif
  if (lower == QLatin1String("arial")) return QStringLiteral("Liberation Sans");
  if (lower == QLatin1String("arial narrow")) return QStringLiteral("Liberation Sans Narrow");
  if (lower == QLatin1String("times new roman")) return QStringLiteral("Liberation Serif");
  if (lower == QLatin1String("courier new")) return QStringLiteral("Liberation Mono");
  static const QStringList installed = QFontDatabase::families();
  for (const QString& f : installed) {
    if (f.compare(n, Qt::CaseInsensitive) == 0) return f;
  }
  return QStringLiteral("Liberation Sans");
}

QImageCanvas::QImageCanvas(QImage& image, QWidget* view) : image_(image), view_(view) {}

QFont QImageCanvas::qtFont() const {
  QFont f(familyFor(font.name));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  // Bold and italic are set before this call because the size is measured with them. A height of
  // zero or less counts as 1.
  f.setPixelSize(pixelSizeFor(f, std::max(font.height, 1)));
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

void QImageCanvas::changed() {
  // update() only schedules a paint, so a run of drawing calls can end in a single repaint.
  if (view_) view_->update();
}

void QImageCanvas::rectangle(int x1, int y1, int x2, int y2) {
  // The corners may come in any order.
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  // A box of no width or height still shows as a one-pixel line.
  const int w = std::max(right - left, 1), h = std::max(bottom - top, 1);
  QPainter p(&image_);
  // Hatching is anchored to the image's origin rather than the box, so the lines of adjoining
  // boxes meet.
  p.setBrushOrigin(0, 0);
  if (brush.style != BrushStyle::Clear) {
    p.fillRect(QRect(left, top, w, h), QBrush(qtColour(brush.colour), qtBrushStyle(brush.style)));
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(qtPen(pen));
  if (pen.width <= 1) {
    // A one-pixel outline reaches one pixel beyond the size given to drawRect. For x from 10 to
    // 20, w is 10 and the outline runs from column 10 to 19, the same columns as the fill.
    p.drawRect(QRect(left, top, w - 1, h - 1));  // the outermost pixels of the box
  } else {
    p.drawRect(QRectF(left + 0.5, top + 0.5, w - 1, h - 1));  // centred on them
  }
  p.end();
  changed();
}

void QImageCanvas::line(int x1, int y1, int x2, int y2) {
  QPainter p(&image_);
  p.setPen(qtPen(pen));
  p.drawLine(x1, y1, x2, y2);
  p.end();
  changed();
}

void QImageCanvas::text(int x, int y, std::string_view text) {
  // The tools' texts are code page 1252; a station's label of a set beyond it is UTF-8.
  const QString s = setTextToQt(text);
  const QFont f = qtFont();
  const QFontMetrics fm(f);
  QPainter p(&image_);
  p.translate(x, y);
  p.rotate(-font.angle);  // the kit's angles turn counter-clockwise
  if (brush.style == BrushStyle::Solid) {
    p.fillRect(QRect(0, 0, fm.horizontalAdvance(s), std::max(font.height, 1)), qtColour(brush.colour));
  }
  p.setFont(f);
  p.setPen(qtColour(font.colour));
  p.drawText(0, fm.ascent(), s);
  p.end();
  changed();
}

TextExtent QImageCanvas::textExtent(std::string_view text) {
  const QString s = setTextToQt(text);
  return {QFontMetrics(qtFont()).horizontalAdvance(s), std::max(font.height, 1)};
}

void QImageCanvas::setPixel(int x, int y, ColourValue colour) {
  // A point outside the image is ignored, without a repaint; pixel() reads such a point as white.
  if (!image_.valid(x, y)) return;
  image_.setPixelColor(x, y, qtColour(colour));
  changed();
}

ColourValue QImageCanvas::pixel(int x, int y) {
  if (!image_.valid(x, y)) return kWhite;
  const QColor c = image_.pixelColor(x, y);
  return rgb(c.red(), c.green(), c.blue());
}

}  // namespace parvell::gui
