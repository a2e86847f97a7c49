#include "app_context.h"

namespace parvell::gui {

void installSheetTools(AppContext& /*ctx*/) {}

}  // namespace parvell::gui
