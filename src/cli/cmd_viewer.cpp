#include "commands.h"

namespace parvell::cli {

void addViewerCommands(CommandTable& /*table*/) {}

}  // namespace parvell::cli
