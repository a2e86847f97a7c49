/*
 * Sets up the process's streams and signals, then runs the command words and returns their status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "platform/interrupts.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  parvell::useBinaryStandardStreams();
  parvell::stopOnSignals(true);
  // Must come before any stream output.
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  const int status = parvell::cli::runCli(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
