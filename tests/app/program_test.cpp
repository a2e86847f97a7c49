#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <set>

#include "coords/utm.h"
#include "gui_harness.h"
#include "parvell/version.h"
#include "platform/files.h"
#include "shell/program_state.h"
#include "tool_layout.h"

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
  // Minimised is a flag within the window state, so it is tested with & and other flags may be set
  // beside it.
  EXPECT_TRUE(scr2()->windowState() & Qt::WindowMinimized);
  EXPECT_EQ(program->state().workFolder, "c:\\temp\\");
  EXPECT_TRUE(program->state().errLog.isOpen());
  EXPECT_TRUE(drives.exists("c/temp/err.txt"));
  EXPECT_TRUE(host.texts("error").empty());
  EXPECT_EQ(page("TNB"), "Page6");
  // The notebook is hidden behind the title picture at this point, yet its front page is already
  // settled.
  EXPECT_EQ(page("TNBC"), "Coords");
  shot("main-title");
}

TEST_F(ProgramStart, PagesAndMenusCarryTheirNamesAndCaptions) {
  // Collects the captions in tab order. That order counts elsewhere too: other tests select pages
  // by index, 0 for the buttons page of TNBC, 6 and 7 for Page6 and Page7 of TNB.
  auto captions = [](QTabWidget* t) {
    QStringList out;
    for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
    return out;
  };
  EXPECT_EQ(captions(need<QTabWidget>("TNBC")), QStringList({"_________", "____Calculator____", "Coords", "Numerics"}));
  EXPECT_EQ(captions(need<QTabWidget>("TNB")),
            QStringList({"Default", "Page1", "Page2", "Page3", "Page4", "Page5", "Page6", "Page7", "Page8", "Page0"}));
  const std::vector<std::pair<const char*, const char*>> buttons = {
      {"Button1", "CALC"},      {"Button2", "CO-ORD"}, {"Button3", "NUMERIC"},    {"Button4", "EXIT"},
      {"Button5", "File DMS"},  {"Button6", "..."},    {"Buttc", "Close"},        {"Butbigfclose", "Close"},
      {"Butgpsclose", "CLOSE"}, {"Button12", "Close"}, {"Buthelpclose", "CLOSE"}, {"convert", "CONVERT"},
  };
  for (const auto& [name, caption] : buttons) {
    auto* b = need<QPushButton>(QString::fromLatin1(name));
    // A missing button is skipped here instead of ending the test, so the remaining captions are
    // still compared.
    if (b) {
      EXPECT_EQ(b->text(), caption) << name;
    }
  }
  for (const char* name : {"Boxfdms", "Boxirs2", "Boxirs3", "GroupBox1", "Boxgps", "BoxBIGF", "Boxtoolf", "Panel3",
                           "IMG", "Memhelp", "memhelpall"}) {
    need(QString::fromLatin1(name));
  }
  for (const char* name : {"Boxirs2", "Boxirs3", "Boxgps", "BoxBIGF", "Boxtoolf", "memhelpall"}) {
    // isHidden() tells whether the box itself is hidden. isVisible() would be false in any case,
    // because the tools window is down.
    EXPECT_TRUE(need(QString::fromLatin1(name))->isHidden()) << name;
  }
  // Every menu entry has its name; the File menu's entries come in the designed order.
  const std::vector<std::pair<const char*, const char*>> entries = {
      {"Calculator1", "Calculator"},
      {"Test1", "File Viewer"},
      {"Exi1", "Exit"},
      {"Lis2Idri321", "Lis2 Idri32"},
      {"Lis3idri321", "Lis3 idri32"},
      {"Gpstocsv1", "Gps to CSV MIF"},
      {"SOItoMIF1", "SOI to MIF"},
      {"SOItoAny1", "SOI to GIS file..."},
      {"TabtoWld1", "Tab to Wld"},
      {"CORforRDC1", "COR for RDC"},
  };
  for (const auto& [name, caption] : entries) {
    auto* a = scr()->findChild<QAction*>(QString::fromLatin1(name));
    // Fatal, unlike the button check above, because the next line dereferences the action.
    ASSERT_NE(a, nullptr) << name;
    // Captions carry an & before their underlined letter; it is removed so that moving the letter
    // does not break this comparison.
    EXPECT_EQ(QString(a->text()).remove('&'), caption) << name;
  }
  QStringList menus;
  for (QAction* a : scr()->menuBar()->actions()) menus << QString(a->text()).remove('&');
  EXPECT_EQ(menus, QStringList({"File", "IRS", "GPS", "Mapinfo", "Idrisi", "Help"}));
}

TEST_F(ProgramStart, MainNotebookNavigation) {
  trigger("Calculator1");
  EXPECT_TRUE(need("TNBC")->isVisible());
  EXPECT_FALSE(need("IMGTit")->isVisible());
  EXPECT_FALSE(need("Butexit")->isVisible());
  EXPECT_EQ(page("TNBC"), "____Calculator____");
  shot("main-calculator");

  // The calculator entry opened the second page; index 0 is the page with the buttons clicked
  // next.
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
    // The notebook is opened again on each pass, since the button before has hidden it and brought
    // back the title.
    trigger("Calculator1");
    need<QTabWidget>("TNBC")->setCurrentIndex(0);
    click(QString::fromLatin1(back));
    EXPECT_FALSE(need("TNBC")->isVisible()) << back;
    EXPECT_TRUE(need("IMGTit")->isVisible()) << back;
    EXPECT_TRUE(need("Butexit")->isVisible()) << back;
    // Button4 is captioned EXIT but only leads back to the title from here.
    EXPECT_FALSE(program->ended());
  }
}

TEST_F(ProgramStart, ToolsWindowComesUpOnTheToolPageAndCloseReturns) {
  // The tool entries switch windows whether or not their tool is installed yet.
  program->context().showTool(QStringLiteral("Page7"), need("BoxBIGF"));
  // The two windows take turns: bringing up a tool hides the main window, and closing the tools
  // brings it back.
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
  // A child on a tab that is not in front counts as not visible, so Page7 is selected before the
  // viewer box is checked.
  need<QTabWidget>("TNB")->setCurrentIndex(7);
  EXPECT_TRUE(need("BoxBIGF")->isVisible());  // a box once shown stays shown
  // Back to the page that holds the close button clicked next.
  need<QTabWidget>("TNB")->setCurrentIndex(6);
  click("Butgpsclose");
  EXPECT_TRUE(scr()->isVisible());
  EXPECT_FALSE(scr2()->isVisible());

  // A page can also be opened without a box to show, by passing a null pointer.
  program->context().showTool(QStringLiteral("Default"), nullptr);
  click("Buttc");
  EXPECT_TRUE(scr()->isVisible());
  EXPECT_FALSE(scr2()->isVisible());
}

TEST_F(ProgramStart, ToolsWindowCloseBoxActsAsClose) {
  program->context().showTool(QStringLiteral("Page4"), need("Boxirs2"));
  // Closes the window as its title bar would. The program must take this as going back to the main
  // window, not as the end of the run.
  scr2()->close();
  EXPECT_FALSE(scr2()->isVisible());
  EXPECT_TRUE(scr()->isVisible());
  EXPECT_FALSE(program->ended());
}

TEST_F(ProgramStart, ExtractorCloseGoesToPage1) {
  program->context().showTool(QStringLiteral("Page7"), need("BoxBIGF"));
  // The box is shown directly, without the button that normally opens it, as only its closing is
  // tested here.
  need("Boxtoolf")->show();
  click("Button12");
  EXPECT_TRUE(need("Boxtoolf")->isHidden());
  EXPECT_EQ(page("TNB"), "Page1");
}

TEST_F(ProgramStart, HelpPageShowsTopicsAndReturnsWhereItWasReached) {
  auto* tnb = need<QTabWidget>("TNB");
  program->context().showTool(QStringLiteral("Page7"), need("BoxBIGF"));
  program->context().switchPage(tnb, QStringLiteral("Page0"));
  // Switching to Page0 stores the page being left, and the help page's close button goes back to
  // that one.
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
  // Leaves the tools window hidden after use instead of minimised as at the start, so the exit is
  // tried from a state other than the first.
  program->context().closeTools();
  trigger("Exi1");
  EXPECT_TRUE(program->ended());
  EXPECT_FALSE(scr()->isVisible());
  EXPECT_FALSE(scr2()->isVisible());
  // The log stays open for as long as the program runs, and ending it is what closes it.
  EXPECT_FALSE(program->state().errLog.isOpen());
}

TEST_F(ProgramStart, ExitButtonOnTheTitleEndsTheProgram) {
  click("Butexit");
  EXPECT_TRUE(program->ended());
}

// Holds the start back so that a test can remove c:\temp first. The flag is set in the constructor
// because GoogleTest runs that before SetUp().
class StartWithoutTemp : public GuiTest {
 protected:
  StartWithoutTemp() { startAtSetUp = false; }
};

// A chosen drives folder without c:\temp: one box names the folder both ways and says how to make
// it; the start then completes as usual, the folder left for the user to make.
TEST_F(StartWithoutTemp, OneBoxNamesTheFolderThenTheStartCompletes) {
  std::filesystem::remove_all(drives.temp());
  start();
  const std::vector<std::string> errors = host.texts("error");
  ASSERT_EQ(errors.size(), 1u);
  const std::string native = (drives.root() / "c" / "temp").string();
#ifdef _WIN32
  const std::string mkdir = "mkdir \"" + native + "\"";
#else
  const std::string mkdir = "mkdir -p '" + native + "'";
#endif
  EXPECT_EQ(errors[0],
            "The folder c:\\temp is missing.\n\nThe tools read and write their files in c:\\temp, "
            "which is the folder\n" +
                native + "\non this computer. Make that folder (" + mkdir + "), then start Parvell again.");
  EXPECT_FALSE(program->state().errLog.isOpen());
  EXPECT_FALSE(drives.exists("c/temp"));  // a chosen folder is the user's: the program makes nothing
  EXPECT_TRUE(scr()->isVisible());
  EXPECT_TRUE(scr2()->isMinimized());
  // Every page built and laid out.
  EXPECT_GT(program->state().toolsClientWidth, 0);
  for (const char* name : {"Boxgps", "BoxBIGF", "Boxirs2", "Boxirs3", "Memhelp", "IMG", "Lblbigfwhere", "CBLabel"}) {
    need(QString::fromLatin1(name));
  }
  const ToolLayout layout = layOutToolPages(program->state().toolsClientWidth, program->state().toolsClientHeight);
  const PixelRect& close = layout.find("Butgpsclose")->place;
  EXPECT_EQ(need("Butgpsclose")->geometry(), QRect(close.left, close.top, close.width, close.height));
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

#ifndef _WIN32
// The first start after installing: no drives folder chosen and none at the default place. The
// program makes it with c/temp and c/yy, as an installer would, and starts without a box. (On
// Windows the drives are the real ones, which a test must not touch: what a start does there when
// c:\temp or c:\yy has gone is MakeMissingFolders' test, on a drives folder of its own.)
class FirstStart : public GuiTest {
 protected:
  FirstStart() { startAtSetUp = false; }
  void SetUp() override {
    for (const char* name : {"PARVELL_DRIVES", "XDG_DATA_HOME"}) saved.emplace_back(name, qgetenv(name));
    qunsetenv("PARVELL_DRIVES");
    // The default folder lies in this test's own folder, never in the user's.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((drives.root() / "xdg").string()));
    files::setDrivesRoot({});
  }
  void TearDown() override {
    GuiTest::TearDown();
    for (const auto& [name, value] : saved) {
      if (value.isNull()) {
        qunsetenv(name);
      } else {
        qputenv(name, value);
      }
    }
  }
  std::vector<std::pair<const char*, QByteArray>> saved;
};

TEST_F(FirstStart, MakesTheDefaultDrivesFolder) {
  const auto made = drives.root() / "xdg" / "parvell" / "drives";
  // Fatal, because a folder already there would turn this into the case of the next test, in which
  // nothing is made.
  ASSERT_FALSE(std::filesystem::exists(made));
  start();
  EXPECT_TRUE(host.texts("error").empty()) << host.texts("error").front();
  EXPECT_TRUE(std::filesystem::is_directory(made / "c" / "temp"));
  EXPECT_TRUE(std::filesystem::is_directory(made / "c" / "yy"));
  // The new c/temp is not left empty: the palette file is put there along with the log.
  EXPECT_TRUE(std::filesystem::exists(made / "c" / "temp" / "Grey256.smp"));
  EXPECT_TRUE(std::filesystem::exists(made / "c" / "temp" / "err.txt"));
  EXPECT_TRUE(program->state().errLog.isOpen());
  EXPECT_TRUE(scr()->isVisible());
  EXPECT_TRUE(scr2()->isMinimized());
  EXPECT_GT(program->state().toolsClientWidth, 0);
  for (const char* name : {"Boxgps", "BoxBIGF", "Boxirs2", "Boxirs3", "Memhelp", "IMG"})
    need(QString::fromLatin1(name));
}

TEST_F(FirstStart, LeavesAnExistingDefaultFolderAsItIs) {
  const auto existing = drives.root() / "xdg" / "parvell" / "drives";
  std::filesystem::create_directories(existing / "d");
  start();
  EXPECT_FALSE(std::filesystem::exists(existing / "c"));
  ASSERT_EQ(host.texts("error").size(), 1u);
  EXPECT_NE(host.texts("error")[0].find((existing / "c" / "temp").string()), std::string::npos);
}
#endif

// Alt and the underlined letter open a menu, and the entry's letter chooses it; every caption
// reads as before, with one letter of its own in its menu.
TEST_F(ProgramStart, MenusAndEntriesHaveAccelerators) {
  std::set<QString> menuKeys;
  for (QAction* m : scr()->menuBar()->actions()) {
    const QKeySequence key = QKeySequence::mnemonic(m->text());
    EXPECT_FALSE(key.isEmpty()) << m->text().toStdString();
    // insert() reports false in second when the key is already in the set, so two menus with the
    // same letter fail here.
    EXPECT_TRUE(menuKeys.insert(key.toString()).second) << m->text().toStdString();
    // A new set for each menu: entry letters must differ within one menu and may repeat in
    // another.
    std::set<QString> entryKeys;
    for (QAction* e : m->menu()->actions()) {
      const QKeySequence entry = QKeySequence::mnemonic(e->text());
      EXPECT_FALSE(entry.isEmpty()) << e->text().toStdString();
      EXPECT_TRUE(entryKeys.insert(entry.toString()).second) << e->text().toStdString();
    }
  }
  // Fixes the letters themselves. IRS has Alt+I, so Idrisi takes its second letter, Alt+D.
  EXPECT_EQ(menuKeys, (std::set<QString>{"Alt+F", "Alt+I", "Alt+G", "Alt+M", "Alt+D", "Alt+H"}));

  scr()->activateWindow();
  // Key presses sent before the window is active can be lost, so the test waits for the window
  // system first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(scr()));
  QTest::keyClick(scr(), Qt::Key_G, Qt::AltModifier);
  auto* gpsMenu = scr()->findChild<QMenu*>("GPS1");
  ASSERT_TRUE(gpsMenu);
  // The menu may open a moment after the key press, so its appearance is awaited for up to two
  // seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return gpsMenu->isVisible(); }, 2000));
  shot("main-gps-menu");
  // With the menu open its entries answer to the letter alone, so the key goes to the menu and
  // without Alt.
  QTest::keyClick(gpsMenu, Qt::Key_G);
  EXPECT_TRUE(QTest::qWaitFor([&] { return scr2()->isVisible(); }, 2000));
  EXPECT_EQ(page("TNB"), "Page6");
  EXPECT_TRUE(need("Boxgps")->isVisible());
}

// The main window has the fixed size of its design: no maximise box, and asking it to
// maximise or to grow changes nothing.
TEST_F(ProgramStart, MainWindowSizeIsFixed) {
  const QSize size = scr()->size();
  // Equal minimum and maximum sizes are what fix the window: Qt then holds any resize to that one
  // size.
  EXPECT_EQ(scr()->minimumSize(), size);
  EXPECT_EQ(scr()->maximumSize(), size);
  EXPECT_FALSE(scr()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(need("SCRClient")->size(), QSize(400, 300));
  scr()->resize(size + QSize(300, 200));
  EXPECT_EQ(scr()->size(), size);
  scr()->showMaximized();
  // Lets the pending window events arrive, so that a late change of size would be seen by the
  // check below.
  QApplication::processEvents();
  EXPECT_EQ(scr()->size(), size);
}

// F1 opens the manual at the section of the page in front: the title, the coordinates, the GPS
// page, the viewer. About names the version, the licence and the libraries.
TEST_F(ProgramStart, F1OpensTheManualAtThePageInFront) {
  auto pressF1 = [&](QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_F1);
  };
  auto section = [&] {
    auto* browser = scr()->findChild<QTextBrowser*>("Manualtext");
    return browser ? browser->source().fragment() : QStringLiteral("(no manual)");
  };
  pressF1(scr());
  EXPECT_EQ(section(), "");
  auto* browser = scr()->findChild<QTextBrowser*>("Manualtext");
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser->window()->isVisible());
  EXPECT_EQ(browser->documentTitle(), "Parvell manual");
  for (const char* tool : {"Calculator", "File DMS", "SOI to MIF", "COR for RDC", "Lis2 Idri32", "Gps to CSV MIF",
                           "File Viewer", "Tab to Wld", "Key Values", "File out"}) {
    EXPECT_TRUE(browser->toPlainText().contains(QString::fromLatin1(tool))) << tool;
  }
  browser->window()->hide();

  trigger("Calculator1");
  program->context().switchPage(need<QTabWidget>("TNBC"), QStringLiteral("Coords"));
  pressF1(scr());
  EXPECT_EQ(section(), "coordinates");
  trigger("Gpstocsv1");
  pressF1(scr2());
  EXPECT_EQ(section(), "gps");
  // The GPS section lies well down the manual: the browser has scrolled to it.
  EXPECT_GT(browser->verticalScrollBar()->value(), 0);
  shot("manual-gps", browser->window());
  trigger("Test1");
  pressF1(scr2());
  EXPECT_EQ(section(), "viewer");

  trigger("About1");
  auto* about = scr()->findChild<QLabel*>("Abouttext");
  ASSERT_TRUE(about);
  EXPECT_TRUE(about->window()->isVisible());
  const QString text = about->text();
  for (const QString& part :
       {QStringLiteral("Parvell ") + QString::fromLatin1(kVersion), QStringLiteral("Licence: MIT"),
        QStringLiteral("Qt ") + QString::fromLatin1(qVersion()), QStringLiteral("GDAL")}) {
    EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
  }
  // GeographicLib is named as used exactly when the build converts UTM with it.
  const QString geographicLib =
      utmBuiltIn()
          ? QStringLiteral("GeographicLib %1, for UTM positions").arg(QString::fromStdString(utmLibraryVersion()))
          : QStringLiteral("GeographicLib: not in this build (no UTM)");
  EXPECT_TRUE(text.contains(geographicLib)) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("not used"))) << text.toStdString();
  shot("about", about->window());
}

}  // namespace
}  // namespace parvell::testing
