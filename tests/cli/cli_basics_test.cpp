#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace parvell::cli {
namespace {

using testing::CliRun;
CliRun run(const std::vector<std::string>& args) { return testing::runCli(args); }

TEST(Cli, HelpAndUsageErrors) {
  const CliRun help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: parvell-cli [--drives DIR] COMMAND"), std::string::npos);

  const CliRun unknown = run({"frobnicate"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);
  EXPECT_NE(unknown.err.find("usage: parvell-cli"), std::string::npos);
  EXPECT_EQ(unknown.out, "");

  EXPECT_EQ(run({}).status, 2);
  EXPECT_EQ(run({"--drives"}).status, 2);
}

}  // namespace
}  // namespace parvell::cli
