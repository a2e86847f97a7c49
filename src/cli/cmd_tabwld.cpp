#include "commands.h"

namespace parvell::cli {

void addTabWldCommands(CommandTable& /*table*/) {}

}  // namespace parvell::cli
