/*
 * Checks the answers that need no working command: help and version end with status 0 and print to
 * out, while an unknown or missing command ends with status 2.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "parvell/version.h"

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

TEST(Cli, VersionIsOneLineOfTheProjectVersion) {
  // Neither the folder named before --version nor the unknown word after it, which alone would
  // give status 2, may change the result.
  const std::vector<std::vector<std::string>> cases = {
      {"--version"},
      {"--drives", "/no/such/folder", "--version"},
      {"--version", "no-such-command"},
  };
  for (const auto& args : cases) {
    const CliRun v = run(args);
    EXPECT_EQ(v.status, 0) << args.back();
    EXPECT_EQ(v.out, std::string("parvell-cli ") + kVersion + "\n") << args.back();
    EXPECT_EQ(v.err, "") << args.back();
  }
  // The newline and indent match an entry starting its own line in the help, not a mention within
  // a sentence.
  EXPECT_NE(run({"--help"}).out.find("\n  --version "), std::string::npos);
}

}  // namespace
}  // namespace parvell::cli
