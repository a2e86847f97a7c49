#include "commands.h"

namespace parvell::cli {

void addSheetCommands(CommandTable& /*table*/) {}

}  // namespace parvell::cli
