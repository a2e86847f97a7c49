#include "commands.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/interrupts.h"
#include "shell/error_text.h"
#include "util/text.h"

namespace parvell::cli {

std::string runErrorLine(const RunError& e) {
  const FilePlace* place = e.place();
  if (place == nullptr) return e.what();
  return "parvell-cli: " + filePlaceText(*place) + ": " + e.what();
}

void warnEach(std::ostream& err, const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings) err << "parvell-cli: warning: " << w << '\n';
}

void warnUnreadable(std::ostream& err, std::string_view fileName, const UnreadableLines& lines) {
  for (const UnreadableLine& line : lines.kept()) {
    const std::string text = withControlsShown(line.text);
    err << "parvell-cli: warning: " << fileName << " line " << line.number << ": not a number in " << line.fields
        << ": " << text << '\n';
  }
  // Only the lines beyond the kept ones are counted here: 21 unreadable lines with 20 kept give "1
  // more line", and when all were kept nothing is added.
  const std::int64_t more = lines.count() - static_cast<std::int64_t>(lines.kept().size());
  if (more > 0) {
    err << "parvell-cli: warning: " << fileName << ": " << more << (more == 1 ? " more line" : " more lines")
        << " with fields that are not numbers\n";
  }
}

int runCommand(const Command& command, CommandContext& ctx) {
  try {
    // One run: every folder it writes is held until it ends (a read of an input it rewrites too).
    files::RunScope run;
    return command.run(ctx);
  } catch (const UsageError& e) {
    ctx.err << "parvell-cli " << command.name << ": " << e.what() << "\nusage: parvell-cli [--drives DIR] "
            << command.usage << '\n';
    return 2;
  } catch (const RunError& e) {
    ctx.out.flush();
    if (e.fault() == Fault::Interrupted) {
      // Stopped from outside: the parts are gone, the earlier outputs untouched.
      ctx.err << "parvell-cli: " << e.what() << '\n';
      return interruptedStatus();
    }
    ctx.err << runErrorLine(e) << '\n';
    return 1;
  } catch (const std::exception& e) {
    // Any other failure (out of memory, most likely) still ends with a message and status 1,
    // never with the runtime's abort.
    ctx.out.flush();
    ctx.err << "parvell-cli " << command.name << ": " << unexpectedErrorMessage(e) << '\n';
    return 1;
  }
}

Command toolCommand(std::string name, std::string summary, void (*tool)(Host& host), std::string noArguments) {
  // The usage is copied from name before name is moved into the command; the other way round it
  // could be left empty.
  std::string usage = name;
  return {std::move(name), std::move(usage), std::move(summary),
          [tool, noArguments = std::move(noArguments)](CommandContext& ctx) {
            if (!ctx.args.empty()) throw UsageError(noArguments);
            tool(ctx.host);
            return 0;
          }};
}

}  // namespace parvell::cli
