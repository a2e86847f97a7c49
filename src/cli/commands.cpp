#include "commands.h"

#include <exception>
#include <utility>

#include "platform/errors.h"

namespace parvell::cli {

int runCommand(const Command& command, CommandContext& ctx) {
  try {
    return command.run(ctx);
  } catch (const UsageError& e) {
    ctx.err << "parvell-cli " << command.name << ": " << e.what() << "\nusage: parvell-cli [--drives DIR] "
            << command.usage << '\n';
    return 2;
  } catch (const RunError& e) {
    ctx.out.flush();
    ctx.err << e.what() << '\n';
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
  std::string usage = name;
  return {std::move(name), std::move(usage), std::move(summary),
          [tool, noArguments = std::move(noArguments)](CommandContext& ctx) {
            if (!ctx.args.empty()) throw UsageError(noArguments);
            tool(ctx.host);
            return 0;
          }};
}

}  // namespace parvell::cli
