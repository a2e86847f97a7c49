// Every menu entry of the main window, chosen as a user would.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "gui_harness.h"

namespace parvell::testing {
namespace {

using MainMenu = GuiTest;

TEST_F(MainMenu, EveryEntryIsInstalledAndNamed) {
  for (QAction* menu : scr()->menuBar()->actions()) {
    ASSERT_TRUE(menu->menu());
    EXPECT_FALSE(menu->menu()->objectName().isEmpty()) << menu->text().toStdString();
    for (QAction* entry : menu->menu()->actions()) {
      EXPECT_FALSE(entry->objectName().isEmpty()) << entry->text().toStdString();
      EXPECT_TRUE(entry->isEnabled()) << entry->objectName().toStdString();
    }
  }
}

TEST_F(MainMenu, ToolEntriesSwitchToTheirPageAndBox) {
  struct Case {
    const char* entry;
    const char* page;
    const char* box;
  };
  const std::vector<Case> cases = {
      {"Test1", "Page7", "BoxBIGF"},
      {"Lis2Idri321", "Page4", "Boxirs2"},
      {"Lis3idri321", "Page4", "Boxirs3"},
      {"Gpstocsv1", "Page6", "Boxgps"},
  };
  for (const Case& c : cases) {
    trigger(QString::fromLatin1(c.entry));
    EXPECT_FALSE(scr()->isVisible()) << c.entry;
    EXPECT_TRUE(scr2()->isVisible()) << c.entry;
    EXPECT_TRUE(scr2()->windowState() & Qt::WindowMaximized) << c.entry;
    EXPECT_EQ(page("TNB"), c.page) << c.entry;
    EXPECT_TRUE(need(QString::fromLatin1(c.box))->isVisible()) << c.entry;
    shot(QStringLiteral("tools-menu-") + c.entry, scr2());
    program->context().closeTools();
    EXPECT_TRUE(scr()->isVisible()) << c.entry;
  }
  // A box once shown stays shown: after the viewer and the GPS page, both are up on their pages.
  trigger("Gpstocsv1");
  need<QTabWidget>("TNB")->setCurrentIndex(7);
  EXPECT_TRUE(need("BoxBIGF")->isVisible());
}

TEST_F(MainMenu, RunAtOnceEntriesKeepTheMainWindow) {
  // Each tool runs on the empty drives folder, reports in a box, and the main window stays.
  for (const char* entry : {"SOItoMIF1", "TabtoWld1", "CORforRDC1"}) {
    host.clear();
    trigger(QString::fromLatin1(entry));
    EXPECT_TRUE(scr()->isVisible()) << entry;
    EXPECT_TRUE(scr2()->windowState() & Qt::WindowMinimized) << entry;  // the tools window stays down
    EXPECT_FALSE(host.events.empty()) << entry;
  }
}

}  // namespace
}  // namespace parvell::testing
