#include "commands.h"

namespace parvell::cli {

void addCoordCommands(CommandTable& /*table*/) {}

}  // namespace parvell::cli
