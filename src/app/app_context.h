#pragma once
// What the windows share with each tool's page code: the host, the program-wide state, the two
// windows and their notebooks, navigation, and the hooks through which tools join the program
// start. The frame (Program) makes the windows, their notebooks and pages; each tool's page code
// lives in a file of its own, is installed by Program once those exist, and makes and places the
// controls of its page.

#include <QString>
#include <functional>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/host.h"
#include "shell/error_text.h"
#include "shell/program_state.h"

class QMainWindow;
class QTabWidget;
class QPushButton;
class QWidget;

namespace parvell::gui {

class CoordsPage;
class GpsPage;
class PictureBox;

// What the status line says when a signal stops a tool in the window.
inline constexpr const char* kInterruptedRun = "Interrupted: the run stopped and left the earlier files as they were";

struct AppContext {
  AppContext(Host& h, ProgramState& s) : host(h), state(s) {}

  Host& host;
  ProgramState& state;
  QMainWindow* scr = nullptr;        // the main window "SCR"
  QMainWindow* scr2 = nullptr;       // the tools window "SCR2"
  QTabWidget* tnbc = nullptr;        // the main window's notebook
  QTabWidget* tnb = nullptr;         // the tools window's notebook
  PictureBox* titleCard = nullptr;   // the main window's title card "IMGTit"
  QPushButton* titleExit = nullptr;  // EXIT on the title card
  // The pages other tools use, once installed: the sheet lookup reads and fills the coordinate
  // rows, the LISS-III import draws on the GPS page's image.
  CoordsPage* coordsPage = nullptr;
  GpsPage* gpsPage = nullptr;

  // Hides the main window, shows the tools window maximised, switches TNB to the page of that
  // caption and makes box visible (box may be null).
  std::function<void(const QString& pageCaption, QWidget* box)> showTool;
  // What the tools' Close buttons do: hide the tools window, show the main window.
  std::function<void()> closeTools;
  // Switches a notebook to the page of that caption.
  std::function<void(QTabWidget* notebook, const QString& caption)> switchPage;
  // Opens the manual's window at the section of that anchor ("gps", "viewer"; empty: the start).
  std::function<void(const QString& section)> showManual;

  // Hooks of the program start, set by the tools' install functions; each may be empty.
  std::function<void()> mainCreate;             // main window creation: calculator start values
  std::function<void()> drawTitle;              // main window creation: the title screen
  std::function<void()> mainClose;              // main window close: calculator reset
  std::function<void()> writeStandardPalettes;  // tools window creation, before ErrLog opens

  // How many tool bodies are running (a box shown by one may start another).
  int running = 0;
  // Called as the outermost tool body ends, however it ends: a wait the status line tells of is
  // over then (set by the frame).
  std::function<void()> runEnded;

  // Runs a tool's body: a run-time error ends it with the error box, which names the file at fault
  // as the command line does, and the program goes on; so does any other failure (running out of
  // memory among them), which must not end the program.
  template <typename F>
  void run(F&& body) {
    struct Depth {
      int& n;
      explicit Depth(int& d) : n(d) { ++n; }
      ~Depth() { --n; }
    } depth(running);
    struct Ended {
      AppContext& ctx;
      ~Ended() {
        if (ctx.running == 1 && ctx.runEnded) ctx.runEnded();
      }
    } ended{*this};
    try {
      files::RunScope run;  // the folders the tool writes, held until it ends
      body();
    } catch (const RunError& e) {
      if (e.fault() == Fault::Interrupted) {
        // Stopped because the program is closing: its parts are gone. A closed window's request
        // is used up here, with nothing to say; a signal's stays, for the program to end on, and
        // the user who sent it is told (the status line, and stderr) what became of the run.
        if (files::interruptSignal() < 0) files::clearInterrupt();
        if (files::interruptSignal() > 0) files::tellUser(kInterruptedRun);
        return;
      }
      host.error(errorBoxText(e));
    } catch (const std::exception& e) {
      host.error(unexpectedErrorMessage(e));
    }
  }
};

// One install function per page or tool family; each builds its page (the page classes own their
// controls) or connects its menu entries, enables its menu entries and sets its hooks.
void installHelpPage(AppContext& ctx);        // "Page0" help topics (help_page.cpp)
void installCoordsPage(AppContext& ctx);      // CoordsPage on "Coords" (coords_page.h)
void installSheetTools(AppContext& ctx);      // SheetLookup on CoordsPage, NumericsPage, File DMS, SOI to MIF
void installIdrisiTools(AppContext& ctx);     // palettes at start, COR for RDC, title screen
void installImageryPage(AppContext& ctx);     // LISS-II and LISS-III on "Page4" (imagery_tools.cpp)
void installGpsPage(AppContext& ctx);         // GpsPage on "Page6" (gps_page.h)
void installViewerPage(AppContext& ctx);      // ViewerPage on "Page7" (viewer_page.h)
void installTabToWld(AppContext& ctx);        // the "Tab to Wld" menu entry
void installCalculatorPage(AppContext& ctx);  // "____Calculator____"
void installManual(AppContext& ctx);          // the Help menu: the manual (F1) and About

}  // namespace parvell::gui
