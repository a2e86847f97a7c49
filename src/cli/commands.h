#pragma once
// The command table. Each subsystem adds its commands in a file of its own (cmd_<subsystem>.cpp).

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"

namespace parvell::cli {

// Thrown by a command for a usage error: status 2 and the message on stderr.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandContext {
  Host& host;           // boxes become lines on out
  std::ostream& out;
  std::ostream& err;
  std::vector<std::string> args;  // the words after the command name
};

struct Command {
  std::string name;
  std::string usage;    // e.g. "sheet CODE..."
  std::string summary;  // one line for --help
  std::function<int(CommandContext&)> run;  // the exit status
};

using CommandTable = std::vector<Command>;

// Runs one command with the words after its name in ctx.args: its status, 2 after a UsageError
// (the message and the command's usage line on err), 1 after a RunError or any other exception
// (the message on err, after everything printed on out).
int runCommand(const Command& command, CommandContext& ctx);

// A command that takes no arguments and runs one tool on the command line's host; given any, it
// ends with the usage error noArguments.
Command toolCommand(std::string name, std::string summary, void (*tool)(Host& host),
                    std::string noArguments = "takes no arguments");

void addCoordCommands(CommandTable& table);
void addSheetCommands(CommandTable& table);
void addIdrisiCommands(CommandTable& table);
void addImageryCommands(CommandTable& table);
void addGpsCommands(CommandTable& table);
void addViewerCommands(CommandTable& table);
void addTabWldCommands(CommandTable& table);

}  // namespace parvell::cli
