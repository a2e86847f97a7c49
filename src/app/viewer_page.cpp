#include "app_context.h"

namespace parvell::gui {

void installViewerPage(AppContext& /*ctx*/) {}

}  // namespace parvell::gui
