#include <gtest/gtest.h>

#include <algorithm>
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

// --help fits a terminal: no line over 80 columns, and the commands read as a list, each usage
// on a line of its own (indented by two) with its summary beneath it (indented by six).
TEST(Cli, HelpFitsEightyColumnsAndListsTheCommands) {
  const std::string help = run({"--help"}).out;
  std::vector<std::string> lines;
  for (std::size_t at = 0, nl; (nl = help.find('\n', at)) != std::string::npos; at = nl + 1) {
    lines.push_back(help.substr(at, nl - at));
  }
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  const auto commands = std::find(lines.begin(), lines.end(), "Commands:");
  ASSERT_NE(commands, lines.end());
  std::vector<std::string> usages;
  for (auto it = commands + 1; it != lines.end() && !it->empty(); ++it) {
    if (it->rfind("      ", 0) == 0 || it->rfind("    [", 0) == 0) continue;  // a summary, a usage's rest
    ASSERT_EQ(it->rfind("  ", 0), 0u) << *it;
    ASSERT_NE((*it)[2], ' ') << *it;
    usages.push_back(it->substr(2, it->find(' ', 2) - 2));
    // The summary follows on the next lines.
    auto next = it + 1;
    while (next != lines.end() && next->rfind("    [", 0) == 0) ++next;
    ASSERT_NE(next, lines.end());
    EXPECT_EQ(next->rfind("      ", 0), 0u) << *it;
  }
  for (const char* name : {"dms", "sheet", "sheet-at", "sheets-in", "soi2mif", "gps", "view", "tabwld"}) {
    EXPECT_NE(std::find(usages.begin(), usages.end(), name), usages.end()) << name;
  }
  // A long usage goes on, indented, with each option and its value kept together.
  EXPECT_NE(help.find("\n  gps xy|mif|import [--to FILE]"), std::string::npos);
  EXPECT_EQ(help.find("[--set\n"), std::string::npos);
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
