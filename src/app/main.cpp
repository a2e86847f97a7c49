#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include <QTimer>

#include "parvell/version.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "program.h"
#include "qt_host.h"

namespace {

constexpr const char* kHelp =
    "Usage: parvell [QT-OPTIONS]\n"
    "\n"
    "Starts Parvell, a desktop toolbox of small GIS utilities: degree-minute-second\n"
    "coordinates, Survey of India sheet codes, IRS LISS-II/LISS-III imagery to Idrisi\n"
    "rasters, GPS point sets and traverses to MapInfo, a page-by-page viewer for huge files\n"
    "and a desk calculator. The tools read and write Windows-style names such as\n"
    "c:\\temp\\dms.txt under the drives folder: DIR/c/temp/dms.txt, where DIR is\n"
    "$PARVELL_DRIVES, else ${XDG_DATA_HOME:-~/.local/share}/parvell/drives. Every batch\n"
    "tool also runs from the command line: see parvell-cli --help.\n"
    "\n"
    "Options:\n"
    "  --help         this text\n"
    "  --version      the program's version, one line\n"
    "\n"
    "Qt's own options, such as -platform NAME or -style NAME, are passed to Qt.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they work without a display (package checks, help2man).
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("parvell %s\n", parvell::kVersion);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Parvell"));
  QApplication::setApplicationVersion(QString::fromLatin1(parvell::kVersion));
  // The installed desktop entry and icon carry this id; Wayland compositors match windows to it.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.parvell.Parvell"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.parvell.Parvell")));
  parvell::gui::QtHost host;
  parvell::gui::Program program(host);
  // SIGINT, SIGTERM, SIGHUP: a running tool stops within a second (its status line says so), then
  // the program closes as its main window would. The timer also fires while a tool repaints or
  // waits for another run's folder.
  parvell::stopOnSignals();
  QTimer signalWatch;
  QObject::connect(&signalWatch, &QTimer::timeout, [] {
    if (parvell::files::interruptSignal() > 0) QApplication::quit();
  });
  signalWatch.start(200);
  const int status = QApplication::exec();
  return parvell::files::interruptSignal() > 0 ? parvell::interruptedStatus() : status;
}
