// SIGTERM, SIGINT and SIGHUP end a run of parvell-cli wherever it is, with the signal's status:
// here while it waits in the open of an input that is a FIFO with no writer (an open a signal
// breaks is not tried again), for tools that read before they write and tools that write first.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "temp_drives.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace parvell::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempDrives;

#ifndef _WIN32

// Starts parvell-cli with args, sends signal after a while, and gives its wait status (or -1 when
// it had not ended ten seconds later, when it is killed).
int signalledRun(const std::vector<std::string>& args, int signal) {
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    static std::string exe = PARVELL_CLI_EXE;
    argv.push_back(exe.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    std::_Exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(child, signal);
  int status = 0;
  for (int i = 0; i < 1000; ++i) {
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}

TEST(Signals, ARunWaitingOnAFifoEndsWithTheSignalsStatus) {
  struct Row {
    std::vector<std::string> command;
    const char* fifo;  // under the drives folder
    int signal;
  };
  const std::vector<Row> rows = {
      {{"gps", "import", "c:\\temp\\day.csv"}, "c/temp/day.csv", SIGTERM},
      {{"dms"}, "c/temp/dms.txt", SIGTERM},
      {{"keyval", "c:\\temp\\k.bin"}, "c/temp/k.bin", SIGINT},
      {{"soi2mif"}, "c/temp/soi.txt", SIGHUP},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.command[0] + " " + std::to_string(r.signal));
    TempDrives d;
    d.put("c/temp/gps1.csv", "SET-1, 12~0~0, 76~0~0, A,0,0\r\n");
    ASSERT_EQ(::mkfifo((d.root() / r.fifo).c_str(), 0644), 0);
    std::vector<std::string> args = {"--drives", d.root().string()};
    args.insert(args.end(), r.command.begin(), r.command.end());
    const int status = signalledRun(args, r.signal);
    ASSERT_NE(status, -1) << "still waiting ten seconds after the signal";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + r.signal);
    EXPECT_EQ(d.get("c/temp/gps1.csv"), "SET-1, 12~0~0, 76~0~0, A,0,0\r\n");
    for (const auto& e : fs::directory_iterator(d.temp())) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name[0] != '.' || name == ".parvell.lock") << name;
    }
  }
}

#endif

}  // namespace
}  // namespace parvell::cli
