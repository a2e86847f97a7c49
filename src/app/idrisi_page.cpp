#include "app_context.h"

namespace parvell::gui {

void installIdrisiTools(AppContext& /*ctx*/) {}

}  // namespace parvell::gui
