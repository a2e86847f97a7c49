#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_context.h"
#include "platform/errors.h"
#include "scripted_host.h"
#include "shell/program_state.h"

namespace parvell::gui {
namespace {

// A tool's failure ends the tool with the error box and the program goes on; running out of
// memory is no exception to that.
TEST(AppContext, EveryFailureOfAToolEndsInTheErrorBox) {
  struct Case {
    const char* what;
    void (*fail)();
    std::string box;
  };
  const std::vector<Case> cases = {
      {"run-time", [] { throwFault(Fault::RangeCheck); }, "Range check error"},
      {"memory", [] { throw std::bad_alloc(); }, "Out of memory"},
      {"other", [] { throw std::out_of_range("no such button"); }, "no such button"},
  };
  for (const auto& c : cases) {
    ScriptedHost host;
    ProgramState state;
    AppContext ctx(host, state);
    bool after = false;
    ctx.run([&] {
      c.fail();
      after = true;
    });
    EXPECT_FALSE(after) << c.what;
    EXPECT_EQ(host.texts("error"), std::vector<std::string>{c.box}) << c.what;
    ctx.run([&] { after = true; });
    EXPECT_TRUE(after) << c.what << ": the next tool runs";
  }
}

}  // namespace
}  // namespace parvell::gui
