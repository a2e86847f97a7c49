#include "app_context.h"

namespace parvell::gui {

void installGpsPage(AppContext& /*ctx*/) {}

}  // namespace parvell::gui
