#include "tool_page_layout.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

#include "app_context.h"
#include "shell/tool_layout.h"

namespace parvell::gui {

namespace {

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

}  // namespace

void applyToolLayout(AppContext& ctx) { applyToolLayout(ctx, maximisedClientSize(ctx.scr2)); }

void applyToolLayout(AppContext& ctx, QSize client) {
  const ToolLayout layout = layOutToolPages(client.width(), client.height());
  ctx.state.toolsClientWidth = layout.clientWidth;
  ctx.state.toolsClientHeight = layout.clientHeight;
  // Controls the layout lists but no page has built are simply skipped.
  auto place = [&](const ToolPlacement& p) {
    auto* w = ctx.scr2->findChild<QWidget*>(QString::fromLatin1(p.name.data(), static_cast<qsizetype>(p.name.size())));
    if (!w) return;
    if (p.label) {
      w->move(p.place.left, p.place.top);
    } else {
      w->setGeometry(p.place.left, p.place.top, p.place.width, p.place.height);
    }
  };
  // The viewer page and the GPS containers, then the GPS instructions, then the rest.
  for (std::size_t i = 0; i < layout.textsAfter; ++i) place(layout.placements[i]);
  for (const ToolLabelText& t : layout.labelTexts) {
    if (auto* l = ctx.scr2->findChild<QLabel*>(QString::fromLatin1(t.name.data(), static_cast<qsizetype>(t.name.size())))) {
      l->setText(QString::fromLatin1(t.text.data(), static_cast<qsizetype>(t.text.size())));
      l->adjustSize();
    }
  }
  for (std::size_t i = layout.textsAfter; i < layout.placements.size(); ++i) place(layout.placements[i]);
}

}  // namespace parvell::gui
