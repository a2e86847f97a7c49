// A picture of every page of both windows, each tool box shown, so that two builds can be compared
// pixel for pixel (scripts/compare-screenshots.sh): a change to the window code that should leave
// what the user sees alone proves it with an empty difference.
#include <QTabWidget>

#include "gui_harness.h"

namespace parvell::testing {
namespace {

using EveryPage = GuiTest;

TEST_F(EveryPage, MainNotebookPages) {
  shot("every-main-title");
  trigger("Calculator1");
  auto* tnbc = need<QTabWidget>("TNBC");
  ASSERT_TRUE(tnbc);
  for (int i = 0; i < tnbc->count(); ++i) {
    tnbc->setCurrentIndex(i);
    shot(QStringLiteral("every-main-%1").arg(i));
  }
}

TEST_F(EveryPage, ToolsNotebookPagesWithTheirBoxes) {
  // The menu entries show the tool pages with their boxes; the other pages are shown as they are.
  struct Case {
    const char* entry;
    const char* name;
  };
  const std::vector<Case> cases = {
      {"Test1", "viewer"}, {"Lis2Idri321", "lis2"}, {"Lis3idri321", "lis3"}, {"Gpstocsv1", "gps"}};
  for (const Case& c : cases) {
    trigger(QString::fromLatin1(c.entry));
    shot(QStringLiteral("every-tools-") + c.name, scr2());
    program->context().closeTools();
  }
  program->context().showTool(QStringLiteral("Page6"), nullptr);
  auto* tnb = need<QTabWidget>("TNB");
  ASSERT_TRUE(tnb);
  for (int i = 0; i < tnb->count(); ++i) {
    tnb->setCurrentIndex(i);
    shot(QStringLiteral("every-tools-page-%1").arg(i), scr2());
  }
}

}  // namespace
}  // namespace parvell::testing
