#include "app_context.h"

namespace parvell::gui {

void installImageryPage(AppContext& /*ctx*/) {}

}  // namespace parvell::gui
