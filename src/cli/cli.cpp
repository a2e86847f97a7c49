#include "cli.h"

#include <algorithm>

#include "commands.h"
#include "parvell/version.h"
#include "platform/console_host.h"
#include "platform/files.h"

namespace parvell::cli {

namespace {

CommandTable buildTable() {
  CommandTable table;
  addCoordCommands(table);
  addSheetCommands(table);
  addIdrisiCommands(table);
  addImageryCommands(table);
  addGpsCommands(table);
  addViewerCommands(table);
  addTabWldCommands(table);
  addGeorefCommands(table);
  return table;
}

constexpr std::size_t kHelpWidth = 80;

// The text in lines of at most kHelpWidth columns, broken at blanks (with `beforeBracket`, only at
// a blank before a "[", so that an option stays with its value): the first line indented by
// `first` blanks, the others by `rest`. A word longer than a line stands on a line of its own.
std::string wrapped(std::string_view text, std::size_t first, std::size_t rest, bool beforeBracket = false) {
  std::string out;
  std::string line(first, ' ');
  std::size_t indent = first;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size()) break;
    std::size_t end = text.find(beforeBracket ? " [" : " ", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    if (line.size() > indent && line.size() + 1 + word.size() > kHelpWidth) {
      out += line + '\n';
      indent = rest;
      line.assign(rest, ' ');
    }
    if (line.size() > indent) line += ' ';
    line += word;
    at = end;
  }
  if (line.size() > indent) out += line + '\n';
  return out;
}

void printHelp(const CommandTable& table, std::ostream& out) {
  out << "Usage: parvell-cli [--drives DIR] COMMAND [ARGS]\n"
         "\n"
         "Runs the batch tools of Parvell. Windows-style names such as c:\\temp\\dms.txt\n"
         "live under the drives folder: DIR/c/temp/dms.txt. The drives folder is\n"
         "--drives DIR, else $PARVELL_DRIVES, else\n"
         "${XDG_DATA_HOME:-~/.local/share}/parvell/drives. On Windows, without --drives\n"
         "or $PARVELL_DRIVES, such names are the real drives' files.\n"
         "\n"
         "Options:\n"
         "  --drives DIR   the folder that holds one folder per drive letter (c, d, ...)\n"
         "  --help         this text\n"
         "  --version      the program's version, one line\n";
  if (!table.empty()) {
    // Each command's usage on its own line, its summary beneath it, all within a terminal's 80
    // columns: a usage too long for one line goes on, indented, on the next.
    out << "\nCommands:\n";
    for (const auto& c : table) {
      out << wrapped(c.usage, 2, 4, true);
      out << wrapped(c.summary, 6, 6);
    }
  }
  out << "\nExit status: 0 done, 1 a run-time error (its message on stderr), 2 a usage\nerror.\n";
}

constexpr const char* kUsageLine = "usage: parvell-cli [--drives DIR] COMMAND [ARGS] (see --help)";

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const CommandTable table = buildTable();
  std::size_t i = 0;
  // Ends at the first word that is none of these options, so a "--drives" after the command name
  // is left to the command, and a mistyped option is reported as an unknown command.
  while (i < args.size()) {
    if (args[i] == "--help" || args[i] == "-h") {
      printHelp(table, out);
      return 0;
    }
    if (args[i] == "--version") {
      out << "parvell-cli " << kVersion << '\n';
      return 0;
    }
    if (args[i] == "--drives") {
      // The next word is taken as the folder whatever it looks like, even "--help".
      if (i + 1 >= args.size()) {
        err << "parvell-cli: --drives needs a folder\n" << kUsageLine << '\n';
        return 2;
      }
      files::setDrivesRoot(args[i + 1]);
      i += 2;
      continue;
    }
    if (args[i].rfind("--drives=", 0) == 0) {
      // 9 is the length of "--drives=".
      files::setDrivesRoot(args[i].substr(9));
      ++i;
      continue;
    }
    break;
  }
  if (i >= args.size()) {
    err << "parvell-cli: no command given\n" << kUsageLine << '\n';
    return 2;
  }
  const std::string& name = args[i];
  const auto it = std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.name == name; });
  if (it == table.end()) {
    err << "parvell-cli: unknown command '" << name << "'\n" << kUsageLine << '\n';
    return 2;
  }
  ConsoleHost host(out, err);
  CommandContext ctx{host, out, err,
                     std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end())};
  // Found anywhere among the command's words, "--help" wins and the command does not run.
  if (std::find(ctx.args.begin(), ctx.args.end(), "--help") != ctx.args.end()) {
    out << "usage: parvell-cli [--drives DIR] " << it->usage << "\n  " << it->summary << '\n';
    return 0;
  }
  return runCommand(*it, ctx);
}

}  // namespace parvell::cli
