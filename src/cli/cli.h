#pragma once
// parvell-cli [--drives DIR] COMMAND [ARGS]: every batch tool of the desktop program from the
// command line. Messages the windows show in boxes go to out, one per line; run-time errors go
// to err with status 1; usage errors give status 2.

#include <ostream>
#include <string>
#include <vector>

namespace parvell::cli {

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace parvell::cli
