// The error boxes of the file tools name what they are about: the run-time's message first, then
// the file as the tool names it and where it is on this computer, and the line at fault.

#include <QAction>
#include <filesystem>
#include <functional>

#include "gui_harness.h"

namespace parvell::testing {
namespace {

using ErrorBoxes = GuiTest;

TEST_F(ErrorBoxes, NameTheFileAndTheLine) {
  const auto native = [&](const char* relative) { return (drives.root() / relative).make_preferred().string(); };
  struct Case {
    const char* tool;
    std::function<void()> prepare;
    std::function<void()> run;
    std::string box;
  };
  const std::vector<Case> cases = {
      {"Tab to Wld", [] {}, [&] { trigger("TabtoWld1"); },
       "File not found\n\nc:\\yy\\Bkg24.cs (" + native("c/yy/Bkg24.cs") + ")"},
      {"COR for RDC", [] {}, [&] { trigger("CORforRDC1"); },
       "File not found\n\nc:\\temp\\Ker5.rdc (" + native("c/temp/Ker5.rdc") + ")"},
      {"SOI to MIF", [&] { drives.put("c/temp/soi.txt", "58A\r\n86A\r\n90A\r\n"); }, [&] { trigger("SOItoMIF1"); },
       "Range check error\n\nc:\\temp\\soi.txt (" + native("c/temp/soi.txt") + ") line 3"},
      {"File DMS", [] {}, [&] { click("Button5"); },
       "File not found\n\nc:\\temp\\dms.txt (" + native("c/temp/dms.txt") + ")"},
      {"Lis2 Idri32 Convert", [&] { program->context().showTool(QStringLiteral("Page4"), need("Boxirs2")); },
       [&] { click("Butirs2"); }, "File not found\n\nc:\\temp\\Leader.l2a (" + native("c/temp/Leader.l2a") + ")"},
  };
  for (const Case& c : cases) {
    host.clear();
    c.prepare();
    c.run();
    EXPECT_EQ(host.texts("error"), std::vector<std::string>{c.box}) << c.tool;
  }
}

}  // namespace
}  // namespace parvell::testing
