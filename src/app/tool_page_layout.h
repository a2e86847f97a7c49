#pragma once
// The tools window's start-up layout of the viewer and GPS pages (shell/tool_layout.h), applied
// to the controls the pages have built.

namespace parvell::gui {

struct AppContext;

// Places every control of the tools pages' layout that exists under the tools window, by
// objectName, for the window's current client area, records that area in the program state's
// tools client size and writes the GPS instruction labels that exist.
void applyToolLayout(AppContext& ctx);

}  // namespace parvell::gui
