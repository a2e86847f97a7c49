#pragma once
// The tools window's layout of the viewer and GPS pages (tool_layout.h), applied to the
// controls the pages have built: at start for the maximised window, and again whenever the
// window's client area changes size.

#include <QSize>

class QWidget;

namespace parvell::gui {

struct AppContext;

// Places every control of the tools pages' layout that exists under the tools window, by
// objectName, for a client area of that size, records that area in the program state's tools
// client size and writes the GPS instruction labels that exist.
void applyToolLayout(AppContext& ctx, QSize client);
// The same for the client area of the tools window just asked to show maximised, as at start.
void applyToolLayout(AppContext& ctx);

// Keeps the caption of a button, check box or label readable in the place the layout gave it:
// its design font, or the largest smaller one whose text fits the control's width and height
// (never below 7 pixels). Called again whenever the caption or the place changes.
void fitCaption(QWidget* control);

}  // namespace parvell::gui
