#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "gui_harness.h"
#include "shell/program_state.h"

namespace parvell::testing {
namespace {

using ProgramStart = GuiTest;

TEST_F(ProgramStart, TitleScreenWithToolsWindowMinimised) {
  EXPECT_EQ(scr()->objectName(), "SCR");
  EXPECT_EQ(scr2()->objectName(), "SCR2");
  EXPECT_EQ(scr()->windowTitle(), "Calc");
  EXPECT_TRUE(scr()->isVisible());
  EXPECT_TRUE(need("IMGTit")->isVisible());
  EXPECT_TRUE(need("Butexit")->isVisible());
  EXPECT_EQ(need<QPushButton>("Butexit")->text(), "EXIT");
  EXPECT_FALSE(need("TNBC")->isVisible());
  EXPECT_TRUE(scr2()->windowState() & Qt::WindowMinimized);
  EXPECT_EQ(program->state().workFolder, "c:\\temp\\");
  EXPECT_TRUE(program->state().errLog.isOpen());
  EXPECT_TRUE(drives.exists("c/temp/err.txt"));
  EXPECT_TRUE(host.texts("error").empty());
  EXPECT_EQ(page("TNB"), "Page6");
  EXPECT_EQ(page("TNBC"), "Coords");
  shot("main-title");
}

TEST_F(ProgramStart, PagesAndMenusCarryTheirNamesAndCaptions) {
  auto captions = [](QTabWidget* t) {
    QStringList out;
    for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
    return out;
  };
  EXPECT_EQ(captions(need<QTabWidget>("TNBC")),
            QStringList({"_________", "____Calculator____", "Coords", "Numerics"}));
  EXPECT_EQ(captions(need<QTabWidget>("TNB")), QStringList({"Default", "Page1", "Page2", "Page3", "Page4", "Page5",
                                                            "Page6", "Page7", "Page8", "Page0"}));
  const std::vector<std::pair<const char*, const char*>> buttons = {
      {"Button1", "CALC"},   {"Button2", "CO-ORD"}, {"Button3", "NUMERIC"},     {"Button4", "EXIT"},
      {"Button5", "File DMS"}, {"Button6", "..."},  {"Buttc", "Close"},         {"Butbigfclose", "Close"},
      {"Butgpsclose", "CLOSE"}, {"Button12", "Close"}, {"Buthelpclose", "CLOSE"}, {"convert", "CONVERT"},
  };
  for (const auto& [name, caption] : buttons) {
    auto* b = need<QPushButton>(QString::fromLatin1(name));
    if (b) {
      EXPECT_EQ(b->text(), caption) << name;
    }
  }
  for (const char* name : {"Boxfdms", "Boxirs2", "Boxirs3", "GroupBox1", "Boxgps", "BoxBIGF", "Boxtoolf", "Panel3",
                           "IMG", "Memhelp", "memhelpall"}) {
    need(QString::fromLatin1(name));
  }
  for (const char* name : {"Boxirs2", "Boxirs3", "Boxgps", "BoxBIGF", "Boxtoolf", "memhelpall"}) {
    EXPECT_TRUE(need(QString::fromLatin1(name))->isHidden()) << name;
  }
  // Every menu entry has its name; the File menu's entries come in the designed order.
  const std::vector<std::pair<const char*, const char*>> entries = {
      {"Calculator1", "Calculator"}, {"Test1", "File Viewer"},  {"Exi1", "Exit"},
      {"Lis2Idri321", "Lis2 Idri32"}, {"Lis3idri321", "Lis3 idri32"}, {"Gpstocsv1", "Gps to CSV MIF"},
      {"SOItoMIF1", "SOI to MIF"},   {"SOItoAny1", "SOI to GIS file..."}, {"TabtoWld1", "Tab to Wld"},
      {"CORforRDC1", "COR for RDC"},
  };
  for (const auto& [name, caption] : entries) {
    auto* a = scr()->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(a->text(), caption) << name;
  }
  QStringList menus;
  for (QAction* a : scr()->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"File", "IRS", "GPS", "Mapinfo", "Idrisi"}));
}

TEST_F(ProgramStart, MainNotebookNavigation) {
  trigger("Calculator1");
  EXPECT_TRUE(need("TNBC")->isVisible());
  EXPECT_FALSE(need("IMGTit")->isVisible());
  EXPECT_FALSE(need("Butexit")->isVisible());
  EXPECT_EQ(page("TNBC"), "____Calculator____");
  shot("main-calculator");

  need<QTabWidget>("TNBC")->setCurrentIndex(0);
  shot("main-buttons");
  click("Button2");
  EXPECT_EQ(page("TNBC"), "Coords");
  shot("main-coords");
  need<QTabWidget>("TNBC")->setCurrentIndex(0);
  click("Button3");  // NUMERIC does nothing
  EXPECT_EQ(page("TNBC"), "_________");
  click("Button1");
  EXPECT_EQ(page("TNBC"), "____Calculator____");
  for (const char* back : {"Button4", "Button6"}) {
    trigger("Calculator1");
    need<QTabWidget>("TNBC")->setCurrentIndex(0);
    click(QString::fromLatin1(back));
    EXPECT_FALSE(need("TNBC")->isVisible()) << back;
    EXPECT_TRUE(need("IMGTit")->isVisible()) << back;
    EXPECT_TRUE(need("Butexit")->isVisible()) << back;
    EXPECT_FALSE(program->ended());
  }
}

TEST_F(ProgramStart, ToolsWindowComesUpOnTheToolPageAndCloseReturns) {
  // The tool entries switch windows whether or not their tool is installed yet.
  program->context().showTool(QStringLiteral("Page7"), need("BoxBIGF"));
  EXPECT_FALSE(scr()->isVisible());
  EXPECT_TRUE(scr2()->isVisible());
  EXPECT_TRUE(scr2()->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(page("TNB"), "Page7");
  EXPECT_TRUE(need("BoxBIGF")->isVisible());
  shot("tools-page7", scr2());
  click("Butbigfclose");
  EXPECT_FALSE(scr2()->isVisible());
  EXPECT_TRUE(scr()->isVisible());

  program->context().showTool(QStringLiteral("Page6"), need("Boxgps"));
  EXPECT_TRUE(scr2()->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(page("TNB"), "Page6");
  EXPECT_TRUE(need("Boxgps")->isVisible());
  need<QTabWidget>("TNB")->setCurrentIndex(7);
  EXPECT_TRUE(need("BoxBIGF")->isVisible());  // a box once shown stays shown
  need<QTabWidget>("TNB")->setCurrentIndex(6);
  click("Butgpsclose");
  EXPECT_TRUE(scr()->isVisible());
  EXPECT_FALSE(scr2()->isVisible());

  program->context().showTool(QStringLiteral("Default"), nullptr);
  click("Buttc");
  EXPECT_TRUE(scr()->isVisible());
  EXPECT_FALSE(scr2()->isVisible());
}

TEST_F(ProgramStart, ToolsWindowCloseBoxActsAsClose) {
  program->context().showTool(QStringLiteral("Page4"), need("Boxirs2"));
  scr2()->close();
  EXPECT_FALSE(scr2()->isVisible());
  EXPECT_TRUE(scr()->isVisible());
  EXPECT_FALSE(program->ended());
}

TEST_F(ProgramStart, ExtractorCloseGoesToPage1) {
  program->context().showTool(QStringLiteral("Page7"), need("BoxBIGF"));
  need("Boxtoolf")->show();
  click("Button12");
  EXPECT_TRUE(need("Boxtoolf")->isHidden());
  EXPECT_EQ(page("TNB"), "Page1");
}

TEST_F(ProgramStart, HelpPageShowsTopicsAndReturnsWhereItWasReached) {
  auto* tnb = need<QTabWidget>("TNB");
  program->context().showTool(QStringLiteral("Page7"), need("BoxBIGF"));
  program->context().switchPage(tnb, QStringLiteral("Page0"));
  EXPECT_EQ(program->state().returnPage, "Page7");
  const QString topics = need<QPlainTextEdit>("Memhelp")->toPlainText();
  for (const char* t : {"HELP PARVELL", "FILE DISPLAY", "DEM", "GPS", "c:\\temp"}) EXPECT_TRUE(topics.contains(t)) << t;
  EXPECT_TRUE(need<QPlainTextEdit>("memhelpall")->toPlainText().startsWith("$HELP Parvell"));
  shot("tools-help", scr2());
  click("Buthelpclose");
  EXPECT_EQ(page("TNB"), "Page7");
}

TEST_F(ProgramStart, ExitEndsTheProgramFromAnyState) {
  program->context().showTool(QStringLiteral("Page7"), need("BoxBIGF"));
  program->context().closeTools();
  trigger("Exi1");
  EXPECT_TRUE(program->ended());
  EXPECT_FALSE(scr()->isVisible());
  EXPECT_FALSE(scr2()->isVisible());
  EXPECT_FALSE(program->state().errLog.isOpen());
}

TEST_F(ProgramStart, ExitButtonOnTheTitleEndsTheProgram) {
  click("Butexit");
  EXPECT_TRUE(program->ended());
}

class StartWithoutTemp : public GuiTest {
 protected:
  StartWithoutTemp() { startAtSetUp = false; }
};

TEST_F(StartWithoutTemp, OneBoxThenTheProgramRunsOn) {
  std::filesystem::remove_all(drives.temp());
  start();
  EXPECT_EQ(host.texts("error"), std::vector<std::string>({"Invalid filename"}));
  EXPECT_FALSE(program->state().errLog.isOpen());
  EXPECT_TRUE(scr2()->windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(drives.exists("c/temp"));  // the program never makes the folder itself
  EXPECT_TRUE(scr()->isVisible());
  trigger("Calculator1");
  EXPECT_TRUE(need("TNBC")->isVisible());
}

TEST_F(StartWithoutTemp, SaveAsMifWorksOnceTheFolderExists) {
  // ErrLog could not be opened at the start; the user then makes c:\temp. The export opens it
  // when it first needs it instead of failing with "I/O error 103" until a restart.
  std::filesystem::remove_all(drives.temp());
  start();
  std::filesystem::create_directories(drives.temp());
  host.clear();
  trigger("Gpstocsv1");
  need<QPlainTextEdit>("Memgps")->setPlainText(QStringLiteral("SET-1, 12~0~0, 76~0~0, Well,0,0"));
  click("Butmifline");
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_TRUE(program->state().errLog.isOpen());
  EXPECT_EQ(drives.get("c/temp/err.txt").size(), 2 * 70u);
  EXPECT_EQ(drives.get("c/temp/gps_pt.mid"), "\"SET-1\",\"Well\"\r\n\"\",\"\"\r\n");
}

}  // namespace
}  // namespace parvell::testing
