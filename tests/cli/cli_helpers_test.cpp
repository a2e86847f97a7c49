// The helpers every command shares: how a command's failure ends, its options, the terminal bar.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands.h"
#include "options.h"
#include "platform/console_host.h"
#include "platform/errors.h"
#include "scripted_host.h"
#include "terminal_gauge.h"

namespace parvell::cli {
namespace {

struct Ended {
  int status;
  std::string out, err;
};

// Runs a command whose body prints a line and then calls fail.
// Raises the fault as one of a file, at a line when line > 0, as the file layer and the readers do.
[[noreturn]] void failIn(Fault fault, int code, std::string name, std::string native, std::int64_t line = 0) {
  RunError e(fault, code, fault == Fault::Io ? ioErrorMessage(code) : faultMessage(fault));
  e.setPlace({std::move(name), std::move(native), line});
  throw e;
}

template <typename Fail>
Ended endOf(Fail fail) {
  std::ostringstream out, err;
  ConsoleHost host(out, err);
  CommandContext ctx{host, out, err, {}};
  const Command command{"demo", "demo ARG", "a command that fails", [&](CommandContext& c) {
                          c.out << "before\n";
                          fail();
                          return 0;
                        }};
  const int status = runCommand(command, ctx);
  return {status, out.str(), err.str()};
}

TEST(CliCommand, EveryFailureEndsWithAMessageAndAStatus) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"usage", [] { throw UsageError("needs ARG"); }, 2,
       "parvell-cli demo: needs ARG\nusage: parvell-cli [--drives DIR] demo ARG\n"},
      // With no file at fault (a value from the command line) the message stands alone.
      {"run-time", [] { throwIo(io::FileNotFound); }, 1, "File not found\n"},
      // A file at fault: its name, the file it mapped to, the run-time's message last.
      {"file", [] { failIn(Fault::Io, io::FileNotFound, "c:\\temp\\dms.txt", "/d/c/temp/dms.txt"); }, 1,
       "parvell-cli: c:\\temp\\dms.txt (/d/c/temp/dms.txt): File not found\n"},
      {"line", [] { failIn(Fault::RangeCheck, 0, "c:\\temp\\soi.txt", "/d/c/temp/soi.txt", 2); }, 1,
       "parvell-cli: c:\\temp\\soi.txt (/d/c/temp/soi.txt) line 2: Range check error\n"},
      // A native name is the file itself: said once.
      {"native", [] { failIn(Fault::Io, io::ReadBeyondEnd, "/data/scene.img", "/data/scene.img"); }, 1,
       "parvell-cli: /data/scene.img: Read beyond end of file\n"},
      // Out of memory must not end in the runtime's abort: a clear line and status 1.
      {"memory", [] { throw std::bad_alloc(); }, 1, "parvell-cli demo: Out of memory\n"},
      {"array", [] { throw std::bad_array_new_length(); }, 1, "parvell-cli demo: Out of memory\n"},
      {"other", [] { throw std::length_error("vector too long"); }, 1, "parvell-cli demo: vector too long\n"},
  };
  for (const auto& c : cases) {
    const Ended e = endOf(c.fail);
    EXPECT_EQ(e.status, c.status) << c.what;
    EXPECT_EQ(e.err, c.err) << c.what;
    EXPECT_EQ(e.out, "before\n") << c.what;
  }
  EXPECT_EQ(endOf([] {}).status, 0);
}

TEST(CliOptions, NamedOptionsAndPlainWords) {
  const Options o = parseOptions({"a", "--lines", "5", "--header=-2", "b", "--", "--lines="}, {"--lines", "--header"});
  EXPECT_EQ(o.words, (std::vector<std::string>{"a", "b", "--"}));
  EXPECT_EQ(o.named,
            (std::vector<std::pair<std::string, std::string>>{{"--lines", "5"}, {"--header", "-2"}, {"--lines", ""}}));

  const std::vector<std::vector<std::string>> refused = {{"--page"}, {"--pages", "2"}, {"x", "--lines"}, {"--x=1"}};
  for (const auto& args : refused) {
    EXPECT_THROW(parseOptions(args, {"--page", "--lines"}), UsageError) << args[0];
  }
}

TEST(CliOptions, WholeNumbersWithinTheirRange) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::string text;
    std::int64_t lo, hi;
    std::int64_t value;   // when accepted
    std::string refusal;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"0", 0, 10, 0, ""},
      {"+7", 0, 10, 7, ""},
      {"-3", -5, 10, -3, ""},
      {"007", 0, 10, 7, ""},
      {"9223372036854775807", 1, kMax, kMax, ""},
      {"9223372036854775808", 1, kMax, 0, "--n is out of range: 9223372036854775808"},
      {"11", 0, 10, 0, "--n is out of range: 11"},
      {"-1", 0, 10, 0, "--n is out of range: -1"},
      {"", 0, 10, 0, "--n needs a whole number, not ''"},
      {"-", 0, 10, 0, "--n needs a whole number, not '-'"},
      {"1.5", 0, 10, 0, "--n needs a whole number, not '1.5'"},
      {" 1", 0, 10, 0, "--n needs a whole number, not ' 1'"},
      {"0x10", 0, 100, 0, "--n needs a whole number, not '0x10'"},
  };
  for (const auto& c : cases) {
    if (c.refusal.empty()) {
      EXPECT_EQ(parseWhole("--n", c.text, c.lo, c.hi), c.value) << c.text;
    } else {
      try {
        parseWhole("--n", c.text, c.lo, c.hi);
        ADD_FAILURE() << "accepted " << c.text;
      } catch (const UsageError& e) {
        EXPECT_EQ(std::string(e.what()), c.refusal);
      }
    }
  }
}

TEST(TerminalBar, RedrawsInPlaceAndEndsItsLineBeforeABox) {
  std::ostringstream err;
  ScriptedHost boxes;
  {
    TerminalBar bar(err, "lis3");
    BarHost host(boxes, &bar);
    bar.setProgress(0);
    bar.setProgress(0);  // the same value draws nothing
    bar.setProgress(45);
    host.beep();  // a beep is no line of text: the bar stays open
    host.information("Half way");
    bar.setProgress(150);  // held at 100, on a line of its own
  }                        // the bar's line is ended when it goes
  const std::string empty(40, ' ');
  EXPECT_EQ(err.str(), "\rlis3 [" + empty + "]   0%" + "\rlis3 [" + std::string(18, '#') + std::string(22, ' ') +
                           "]  45%" + "\n" + "\rlis3 [" + std::string(40, '#') + "] 100%" + "\n");
  EXPECT_EQ(boxes.events, (std::vector<ScriptedHost::Event>{{"beep", ""}, {"information", "Half way"}}));
}

}  // namespace
}  // namespace parvell::cli
