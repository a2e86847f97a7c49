#pragma once
// The command table. Each subsystem adds its commands in a file of its own (cmd_<subsystem>.cpp).

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/host.h"
#include "util/unreadable_lines.h"

namespace parvell::cli {

// Thrown by a command for a usage error: status 2 and the message on stderr.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandContext {
  Host& host;  // boxes become lines on out
  std::ostream& out;
  std::ostream& err;
  std::vector<std::string> args;  // the words after the command name
};

struct Command {
  std::string name;
  std::string usage;                        // e.g. "sheet CODE..."
  std::string summary;                      // one line for --help
  std::function<int(CommandContext&)> run;  // the exit status
};

using CommandTable = std::vector<Command>;

// The line a run-time error prints on stderr. An error that concerns a file names it as the tool
// did and the native path it stood for, with the line of an input at fault, then the run-time's
// message last, so scripts that match the message keep working:
//   parvell-cli: c:\temp\dms.txt (/home/u/.local/share/parvell/drives/c/temp/dms.txt): File not found
//   parvell-cli: c:\temp\soi.txt (/.../c/temp/soi.txt) line 2: Range check error
// A native name is not repeated in parentheses; an error with no file at fault (a value given on
// the command line) is the bare message.
std::string runErrorLine(const RunError& e);

// Warns on err, one line each, of the input lines whose number fields did not read as numbers,
// then of how many more there were than were kept:
//   parvell-cli: warning: c:\temp\dms.txt line 3: not a number in Y: 1O/30/0,76/15/0
//   parvell-cli: warning: c:\temp\dms.txt: 4 more lines with fields that are not numbers
// Control characters of a line are shown as "?", so a line cannot steer the terminal.
void warnUnreadable(std::ostream& err, std::string_view fileName, const UnreadableLines& lines);
// "parvell-cli: warning: TEXT" for each warning an export gave.
void warnEach(std::ostream& err, const std::vector<std::string>& warnings);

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
void addGeorefCommands(CommandTable& table);

}  // namespace parvell::cli
