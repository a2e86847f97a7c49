/*
 * Registers tabwld as an argument-free command that runs tabToWld on the command line's host.
 */
#include "commands.h"
#include "tabwld/tab_to_wld.h"

namespace parvell::cli {

void addTabWldCommands(CommandTable& table) {
  table.push_back(toolCommand("tabwld",
                              "lists c:\\yy\\Bkg24.cs byte by byte in c:\\yy\\out.txt and writes c:\\yy\\aa.cs",
                              tabToWld, "tabwld takes no arguments"));
}

}  // namespace parvell::cli
