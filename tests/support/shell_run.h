#pragma once
// Runs a shell command for the interop tests, which use GDAL's command-line tools as an
// independent reader of our files.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace parvell::testing {

// What the command wrote on stdout; its wait status goes to status (-1 when it could not start).
inline std::string runShell(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  status = pclose(pipe);
  return out;
}

// What the command wrote on stdout and stderr together; a failure of the running test when it
// does not end with status 0.
inline std::string runShellChecked(const std::string& command) {
  int status = 0;
  std::string out = runShell(command + " 2>&1", status);
  EXPECT_EQ(status, 0) << command << "\n" << out;
  return out;
}

// A path as one shell word.
inline std::string shellQuoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace parvell::testing
