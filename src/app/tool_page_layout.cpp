#include "tool_page_layout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include "app_context.h"
#include "qt_glue.h"
#include "shared_names.h"
#include "tool_layout.h"

namespace parvell::gui {

namespace {

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// The client area of a window that has just been asked to show maximised. Most window systems
// deliver the new size asynchronously: let it arrive, and where it still has not (a window
// manager that answers late), take the screen's work area less the window's frame.
QSize maximisedClientSize(QWidget* window) {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QSize size = window->size();
  if (window->isMaximized() && size == window->normalGeometry().size()) {
    if (QScreen* screen = window->screen()) {
      const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
      size = screen->availableGeometry().size().shrunkBy(frame);
    }
  }
  return size;
}

// The room a caption needs inside its control beside the text itself: the frame and margins of
// a button, the indicator of a check box, a label's margin.
QSize captionRoom(const QWidget* control) {
  const QStyle* style = control->style();
  const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, control);
  if (qobject_cast<const QCheckBox*>(control)) {
    const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control);
    const int spacing = style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control);
    return {indicator + spacing + 2 * frame, 0};
  }
  if (qobject_cast<const QPushButton*>(control)) {
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, control);
    return {2 * margin + 2 * frame, 2 * frame};
  }
  return {0, 0};
}

QString captionOf(const QWidget* control) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(control)) return b->text();
  if (const auto* l = qobject_cast<const QLabel*>(control)) return l->text();
  return {};
}

// The controls whose captions follow the layout's sizes: the GPS page's buttons and check box, and
// the labels the layout gives a size (the instructions, "Detail", the count label).
void fitCaptions(AppContext& ctx, const ToolLayout& layout) {
  QWidget* box = requireChild<QWidget>(ctx.scr2, kBoxgps);
  for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) fitCaption(b);
  for (const ToolPlacement& p : layout.placements) {
    if (p.page != ToolPage::Gps || p.label) continue;
    // The labels among them: the layout gives them a size their caption must fit.
    if (auto* l = qobject_cast<QLabel*>(requireChild<QWidget>(ctx.scr2, latin1(p.name)))) fitCaption(l);
  }
}

}  // namespace

void fitCaption(QWidget* control) {
  // The font the page gave the control, kept the first time so that a larger place gets it back.
  static const char* const kDesignFont = "parvellDesignFont";
  if (!control->property(kDesignFont).isValid()) control->setProperty(kDesignFont, control->font());
  QFont font = control->property(kDesignFont).value<QFont>();
  const QString text = captionOf(control).remove(QLatin1Char('&'));
  const QSize room = captionRoom(control);
  const int width = control->width() - room.width();
  const int height = control->height() - room.height();
  int pixels = QFontInfo(font).pixelSize();
  font.setPixelSize(pixels);
  for (; pixels > 7; --pixels) {
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= width && metrics.height() <= height) break;
  }
  font.setPixelSize(pixels);
  control->setFont(font);
}

void applyToolLayout(AppContext& ctx) { applyToolLayout(ctx, maximisedClientSize(ctx.scr2)); }

void applyToolLayout(AppContext& ctx, QSize client) {
  const ToolLayout layout = layOutToolPages(client.width(), client.height());
  ctx.state.toolsClientWidth = layout.clientWidth;
  ctx.state.toolsClientHeight = layout.clientHeight;
  // Every control the layout lists is one the pages have built.
  auto place = [&](const ToolPlacement& p) {
    auto* w = requireChild<QWidget>(ctx.scr2, latin1(p.name));
    if (p.label) {
      w->move(p.place.left, p.place.top);
    } else {
      w->setGeometry(p.place.left, p.place.top, p.place.width, p.place.height);
    }
  };
  // The viewer page and the GPS containers, then the GPS instructions, then the rest.
  for (std::size_t i = 0; i < layout.textsAfter; ++i) place(layout.placements[i]);
  for (const ToolLabelText& t : layout.labelTexts) {
    auto* l = requireChild<QLabel>(ctx.scr2, latin1(t.name));
    l->setText(latin1(t.text));
    // A label the layout gives a size keeps it; any other takes the size of its caption.
    if (layout.find(t.name) == nullptr) l->adjustSize();
  }
  for (std::size_t i = layout.textsAfter; i < layout.placements.size(); ++i) place(layout.placements[i]);
  fitCaptions(ctx, layout);
}

}  // namespace parvell::gui
