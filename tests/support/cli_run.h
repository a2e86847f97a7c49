#pragma once
// Runs a command line in-process and keeps what it printed.

#include <sstream>
#include <string>
#include <vector>

#include "cli.h"

namespace parvell::testing {

struct CliRun {
  int status;
  std::string out, err;
};

inline CliRun runCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = cli::runCli(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace parvell::testing
