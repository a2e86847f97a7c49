#include "commands.h"

namespace parvell::cli {

void addGpsCommands(CommandTable& /*table*/) {}

}  // namespace parvell::cli
