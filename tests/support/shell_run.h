#pragma once
// Runs a shell command for the interop tests, which use GDAL's command-line tools as an
// independent reader of our files. The commands are written to mean the same to sh on Linux and
// to cmd.exe on Windows: words are quoted with shellWord/shellQuoted (double quotes, which both
// take), streams are discarded with quietly(), and nothing else of either shell is used.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace parvell::testing {

// What the command wrote on stdout; its exit status goes to status (-1 when it could not start).
inline std::string runShellOnce(const std::string& command, int& status) {
  std::string out;
#ifdef _WIN32
  // cmd.exe /c takes the line after stripping one pair of quotes around it: quote it whole so
  // that a first word in quotes keeps its own. Binary mode, because text mode ends the stream at
  // a Ctrl-Z in a field's value; the tools' CRLF line ends are made LF below.
  FILE* pipe = _popen(("\"" + command + "\"").c_str(), "rb");
#else
  FILE* pipe = popen(command.c_str(), "r");
#endif
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
#ifdef _WIN32
  status = _pclose(pipe);  // the exit code itself
  std::string lf;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) lf += out[i];
  }
  out.swap(lf);
#else
  status = pclose(pipe);  // a wait status, 0 for success as on Windows
#endif
  return out;
}

inline std::string runShell(const std::string& command, int& status) {
  std::string out = runShellOnce(command, status);
#ifdef _WIN32
  // A command that never started is started again: a busy Wine server now and then refuses a
  // process (-1, nothing written), or its cmd fails to find a program that is there (9009, "Can't
  // recognize"). A program truly missing fails each time, as before.
  auto didNotStart = [&] {
    return (status == -1 && out.empty()) ||
           (status == 9009 && (out.empty() || out.find("Can't recognize") != std::string::npos));
  };
  for (int attempt = 1; attempt < 5 && didNotStart(); ++attempt) out = runShellOnce(command, status);
#endif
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

// A word (an option's value with blanks, a path) as one word of either shell. The words the
// tests pass hold no double quote, no $ and no %.
inline std::string shellWord(const std::string& word) { return "\"" + word + "\""; }
inline std::string shellQuoted(const std::filesystem::path& p) { return shellWord(p.string()); }

// The command with its stdout and stderr thrown away.
inline std::string quietly(const std::string& command) {
#ifdef _WIN32
  return command + " >NUL 2>&1";
#else
  return command + " >/dev/null 2>&1";
#endif
}

// The command with its stderr thrown away.
inline std::string withoutStderr(const std::string& command) {
#ifdef _WIN32
  return command + " 2>NUL";
#else
  return command + " 2>/dev/null";
#endif
}

// Whether a tool starts and says its version: the tests' check that their second reader is there.
inline bool toolRuns(const std::string& tool) {
  int status = 0;
  runShell(quietly(tool + " --version"), status);
  return status == 0;
}

}  // namespace parvell::testing
