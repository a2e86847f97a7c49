#include "commands.h"

namespace parvell::cli {

void addImageryCommands(CommandTable& /*table*/) {}

}  // namespace parvell::cli
