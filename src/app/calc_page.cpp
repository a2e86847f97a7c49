#include "app_context.h"

namespace parvell::gui {

void installCalculatorPage(AppContext& /*ctx*/) {}

}  // namespace parvell::gui
