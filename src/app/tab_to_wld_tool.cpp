// The "Tab to Wld" entry of the Mapinfo menu: what the command `tabwld` runs.

#include <QAction>
#include <QMainWindow>

#include "app_context.h"
#include "qt_glue.h"
#include "shared_names.h"
#include "tabwld/tab_to_wld.h"

namespace parvell::gui {

void installTabToWld(AppContext& ctx) {
  auto* entry = requireChild<QAction>(ctx.scr, kTabtoWld1);
  entry->setEnabled(true);
  QObject::connect(entry, &QAction::triggered, [&ctx] { ctx.run([&] { tabToWld(ctx.host); }); });
}

}  // namespace parvell::gui
