#pragma once
// Runs a command line in-process and keeps what it printed.

#include <filesystem>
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

// How a run-time error's line on stderr names a file under a drives folder, up to the colon
// before the message: "parvell-cli: c:\temp\soi.txt (<drives>/c/temp/soi.txt)".
inline std::string fileAtFault(const std::filesystem::path& drives, const std::string& name,
                               const std::string& relative) {
  return "parvell-cli: " + name + " (" + (drives / relative).make_preferred().string() + ")";
}

}  // namespace parvell::testing
