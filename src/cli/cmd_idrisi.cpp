#include "commands.h"

namespace parvell::cli {

void addIdrisiCommands(CommandTable& /*table*/) {}

}  // namespace parvell::cli
