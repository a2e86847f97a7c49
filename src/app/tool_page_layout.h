#pragma once
// The tools window's layout of the viewer and GPS pages (shell/tool_layout.h), applied to the
// controls the pages have built: at start for the maximised window, and again whenever the
// window's client area changes size.

#include <QSize>

namespace parvell::gui {

struct AppContext;

// Places every control of the tools pages' layout that exists under the tools window, by
// objectName, for a client area of that size, records that area in the program state's tools
// client size and writes the GPS instruction labels that exist.
void applyToolLayout(AppContext& ctx, QSize client);
// The same for the client area of the tools window just asked to show maximised, as at start.
void applyToolLayout(AppContext& ctx);

}  // namespace parvell::gui
