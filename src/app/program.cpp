#include "program.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>
#include <iostream>
#include <string>

#include "app_context.h"
#include "georef_dialog.h"
#include "gps_page.h"
#include "picture_box.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "qt_glue.h"
#include "shared_names.h"
#include "sheets_area_dialog.h"
#include "shell/program_state.h"
#include "shell/start_folders.h"
#include "shell/title.h"
#include "tool_page_layout.h"

namespace parvell::gui {

namespace {

// A button at its design place.
QPushButton* placedButton(QWidget* parent, const QString& name, const QString& caption, int left, int top, int w,
                          int h) {
  QPushButton* b = makeButton(parent, name, caption);
  b->setGeometry(left, top, w, h);
  return b;
}

QWidget* addPage(QTabWidget* notebook, const QString& caption) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("page_") + caption);
  notebook->addTab(page, caption);
  return page;
}

class MainWindow : public QMainWindow {
 public:
  std::function<void()> onClose;
  // Asked before the window closes (and the program with it); false keeps it open.
  std::function<bool()> mayClose;

 protected:
  // The window is of fixed size: a window system that maximises it all the same (one that
  // ignores the size hints) gets it back at its size.
  void changeEvent(QEvent* event) override {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
      setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
      resize(minimumSize());
    }
  }

  void closeEvent(QCloseEvent* event) override {
    if (mayClose && !mayClose()) {
      event->ignore();
      return;
    }
    if (onClose) onClose();
    event->accept();
  }
};

class ToolsWindow : public QMainWindow {
 public:
  std::function<void()> onClose;
  std::function<void(QSize)> onResize;

 protected:
  // The pages follow the client area: a restored or shrunk window keeps every control in reach.
  void resizeEvent(QResizeEvent* event) override {
    QMainWindow::resizeEvent(event);
    if (onResize) onResize(event->size());
  }

  // Its own close box does what its Close buttons do; otherwise no window would be left on screen.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (onClose) onClose();
  }
};

}  // namespace

struct Program::Impl {
  Host& host;
  ProgramState state;
  MainWindow* scr = nullptr;
  ToolsWindow* scr2 = nullptr;
  AppContext ctx{host, state};
  bool ended = false;
  std::string startProblem;  // said once the start is complete and the main window shown
  std::string startNotice;   // likewise, a folder the start made

  explicit Impl(Host& h) : host(h) {}
  ~Impl() {
    files::setWaitNotice({});
    files::setWhileWaiting({});
    delete scr;
    delete scr2;
  }

  void buildMainWindow();
  void buildToolsWindow();
  void mainFormCreate();
  void mainFormClose();
  void toolsFormCreate();
  void switchToTools(const QString& caption, QWidget* box);
  void fixMainWindow();
  void showMain();
  void buildStatusLine();
  QStatusBar* statusLine = nullptr;
  bool statusTellsOfWait = false;
};

void Program::Impl::buildMainWindow() {
  scr = new MainWindow;
  scr->setObjectName(QStringLiteral("SCR"));
  scr->setWindowTitle(QStringLiteral("Calc"));
  scr->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  scr->setFont(pointFont(QStringLiteral("MS Sans Serif"), 8, false));

  auto* client = new QWidget;
  client->setObjectName(QStringLiteral("SCRClient"));
  client->setFixedSize(400, 300);
  scr->setCentralWidget(client);

  auto* title = ctx.titleCard = new PictureBox(client);
  title->setObjectName(kIMGTit);
  title->setGeometry(0, 0, 400, 300);

  auto* butexit = ctx.titleExit = makeButton(client, kButexit, QStringLiteral("EXIT"));
  butexit->setFont(pointFont(QStringLiteral("Arial"), 9, true));
  butexit->setStyleSheet(QStringLiteral("color: red;"));

  auto* tnbc = new QTabWidget(client);
  tnbc->setObjectName(QStringLiteral("TNBC"));
  tnbc->setGeometry(0, 0, 400, 300);
  ctx.tnbc = tnbc;

  QWidget* first = addPage(tnbc, QStringLiteral("_________"));
  auto* button1 = placedButton(first, "Button1", QStringLiteral("CALC"), 124, 148, 61, 25);
  auto* button2 = placedButton(first, "Button2", QStringLiteral("CO-ORD"), 188, 148, 61, 25);
  placedButton(first, "Button3", QStringLiteral("NUMERIC"), 124, 176, 61, 25);  // does nothing
  auto* button4 = placedButton(first, "Button4", QStringLiteral("EXIT"), 256, 176, 61, 25);
  placedButton(first, kButton5, QStringLiteral("File DMS"), 256, 148, 61, 25);
  auto* button6 = placedButton(first, "Button6", QStringLiteral("..."), 188, 176, 61, 25);

  addPage(tnbc, kCalculatorPage);
  addPage(tnbc, kCoordsPage);
  addPage(tnbc, kNumericsPage);
  ctx.switchPage(tnbc, kCoordsPage);
  tnbc->hide();

  const auto Button1Click = [this] { ctx.switchPage(ctx.tnbc, kCalculatorPage); };
  QObject::connect(button1, &QPushButton::clicked, Button1Click);
  const auto Button2Click = [this] { ctx.switchPage(ctx.tnbc, kCoordsPage); };
  QObject::connect(button2, &QPushButton::clicked, Button2Click);
  // Back to the title screen; Button6 shares it.
  const auto Button4Click = [this] {
    ctx.tnbc->hide();
    ctx.titleCard->show();
    ctx.titleExit->show();
  };
  QObject::connect(button4, &QPushButton::clicked, Button4Click);
  QObject::connect(button6, &QPushButton::clicked, Button4Click);
  const auto ButexitClick = [this] { scr->close(); };
  QObject::connect(butexit, &QPushButton::clicked, ButexitClick);

  // The menu. Entries whose tool is not installed stay disabled; each tool enables its own. Every
  // caption carries an accelerator (Alt+F opens File, then C its Calculator), so each entry is
  // reachable without the mouse; the captions read as they always did.
  QMenuBar* bar = scr->menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  auto addMenu = [&](const QString& name, const QString& caption) { return named(bar->addMenu(caption), name); };
  auto addEntry = [&](QMenu* menu, const QString& name, const QString& caption, bool enabled) {
    QAction* a = named(menu->addAction(caption), name);
    a->setEnabled(enabled);
    return a;
  };
  QMenu* file = addMenu("File1", QStringLiteral("&File"));
  QAction* calculator = addEntry(file, "Calculator1", QStringLiteral("&Calculator"), true);
  QAction* viewer = addEntry(file, kTest1, QStringLiteral("File &Viewer"), false);
  QAction* exit = addEntry(file, "Exi1", QStringLiteral("E&xit"), true);
  QMenu* irs = addMenu("IRS1", QStringLiteral("&IRS"));
  QAction* lis2 = addEntry(irs, kLis2Idri321, QStringLiteral("Lis&2 Idri32"), false);
  QAction* lis3 = addEntry(irs, kLis3idri321, QStringLiteral("Lis&3 idri32"), false);
  QMenu* gps = addMenu("GPS1", QStringLiteral("&GPS"));
  QAction* gpsEntry = addEntry(gps, kGpstocsv1, QStringLiteral("&Gps to CSV MIF"), false);
  QAction* importEntry = addEntry(gps, kImportgps1, QStringLiteral("&Import GPS file..."), false);
  QMenu* mapinfo = addMenu("Mapinfo1", QStringLiteral("&Mapinfo"));
  addEntry(mapinfo, kSOItoMIF1, QStringLiteral("&SOI to MIF"), false);
  addEntry(mapinfo, kSOItoAny1, QStringLiteral("SOI to GIS &file..."), false);
  addEntry(mapinfo, kSheetsArea1, QStringLiteral("Sheets of an &area..."), false);
  addEntry(mapinfo, kGeoref1, QStringLiteral("&Georeference a scan..."), false);
  addEntry(mapinfo, kTabtoWld1, QStringLiteral("&Tab to Wld"), false);
  QMenu* idrisi = addMenu("Idrisi1", QStringLiteral("I&drisi"));
  addEntry(idrisi, kCORforRDC1, QStringLiteral("&COR for RDC"), false);

  const auto Calculator1Click = [this] {
    ctx.titleCard->hide();
    ctx.titleExit->hide();
    ctx.tnbc->show();
    ctx.switchPage(ctx.tnbc, kCalculatorPage);
  };
  QObject::connect(calculator, &QAction::triggered, Calculator1Click);
  const auto Exi1Click = [this] { scr->close(); };
  QObject::connect(exit, &QAction::triggered, Exi1Click);
  // The tool pages' boxes are found when the entry is chosen: the pages make them later.
  auto toTools = [this](QLatin1StringView page, QLatin1StringView box) {
    return [this, page, box] { switchToTools(page, requireChild<QWidget>(scr2, box)); };
  };
  const auto Test1Click = toTools(kPage7, kBoxBIGF);
  QObject::connect(viewer, &QAction::triggered, Test1Click);
  const auto Lis2Idri321Click = toTools(kPage4, kBoxirs2);
  QObject::connect(lis2, &QAction::triggered, Lis2Idri321Click);
  const auto Lis3idri321Click = toTools(kPage4, kBoxirs3);
  QObject::connect(lis3, &QAction::triggered, Lis3idri321Click);
  const auto Gpstocsv1Click = toTools(kPage6, kBoxgps);
  QObject::connect(gpsEntry, &QAction::triggered, Gpstocsv1Click);
  // The GPS page, then its Import... as if clicked: the points land in the memo shown.
  const auto Importgps1Click = [this, Gpstocsv1Click] {
    Gpstocsv1Click();
    ctx.gpsPage->importButton()->click();
  };
  QObject::connect(importEntry, &QAction::triggered, Importgps1Click);

  scr->onClose = [this] { mainFormClose(); };
  // The day's stations are never lost without a question: a memo with stations not saved asks
  // first.
  scr->mayClose = [this] { return !ctx.gpsPage || ctx.gpsPage->mayClose(); };
}

void Program::Impl::buildToolsWindow() {
  scr2 = new ToolsWindow;
  scr2->setObjectName(QStringLiteral("SCR2"));
  scr2->setWindowTitle(QStringLiteral("SCR2"));
  scr2->setFont(pointFont(QStringLiteral("MS Sans Serif"), 8, false));
  scr2->setGeometry(98, 101, 726, 626);

  auto* tnb = new QTabWidget;
  tnb->setObjectName(QStringLiteral("TNB"));
  scr2->setCentralWidget(tnb);
  ctx.tnb = tnb;

  QWidget* defaultPage = addPage(tnb, QStringLiteral("Default"));
  auto* buttc = placedButton(defaultPage, "Buttc", QStringLiteral("Close"), 534, 308, 75, 25);
  // The tool pages; each tool's page code builds its controls.
  for (const char* caption : {"Page1", "Page2", "Page3", "Page4", "Page5", "Page6", "Page7", "Page8"}) {
    addPage(tnb, QString::fromLatin1(caption));
  }

  addPage(tnb, kPage0);
  ctx.switchPage(tnb, kPage6);

  const auto ButtcClick = [this] { ctx.closeTools(); };
  QObject::connect(buttc, &QPushButton::clicked, ButtcClick);
  scr2->onClose = [this] { ctx.closeTools(); };
}

// The tools window's status line: what the file layer tells the user outside boxes (a run waiting
// for another Parvell run's folder, a journal refused and left, a run interrupted), said on stderr
// as on the command line too. Hidden while it has nothing to say, so the pages keep their room;
// a wait's notice goes when the run ends, a warning stays until another takes its place.
void Program::Impl::buildStatusLine() {
  statusLine = new QStatusBar;
  statusLine->setObjectName(QStringLiteral("StatusLine"));
  statusLine->setSizeGripEnabled(false);
  scr2->setStatusBar(statusLine);
  statusLine->hide();
  files::setWaitNotice([this](const std::string& text) {
    std::cerr << text << std::endl;
    statusTellsOfWait = text.rfind("waiting for ", 0) == 0;
    statusLine->showMessage(QString::fromStdString(text));
    statusLine->show();
  });
  // The window keeps painting (the status line among it) while a run waits, and its timers run:
  // a signal meanwhile ends the wait.
  files::setWhileWaiting([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  ctx.runEnded = [this] {
    if (!statusTellsOfWait) return;
    statusTellsOfWait = false;
    statusLine->clearMessage();
    statusLine->hide();
  };
}

void Program::Impl::switchToTools(const QString& caption, QWidget* box) {
  scr->hide();
  scr2->showMaximized();
  ctx.switchPage(ctx.tnb, caption);
  if (box) box->show();
}

void Program::Impl::showMain() {
  scr->show();
  scr->raise();
  scr->activateWindow();
}

void Program::Impl::mainFormCreate() {
  if (ctx.mainCreate) ctx.mainCreate();
  if (ctx.drawTitle) {
    ctx.drawTitle();
    return;
  }
  // Until the title card is installed: a plain card and the EXIT button where the card puts it.
  PictureBox* title = ctx.titleCard;
  const int w = title->width(), h = title->height();
  const PixelRect exit = exitButtonPlace(w, h);
  title->image().fill(QColor(0, 255, 255));
  QPainter p(&title->image());
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(roundPixel(0.08 * std::min(w, h)));
  p.setFont(f);
  p.setPen(Qt::red);
  // The name above the button.
  p.drawText(QRect(0, 0, w, exit.top), Qt::AlignCenter, QStringLiteral("Parvell"));
  ctx.titleExit->setGeometry(exit.left, exit.top, exit.width, exit.height);
}

void Program::Impl::mainFormClose() {
  // A tool still running (the window was closed while it repainted) stops at its next write and
  // takes its part files with it.
  if (ctx.running > 0) files::requestInterrupt(0);
  if (ctx.mainClose) ctx.mainClose();
  ended = true;
  scr2->hide();
  state.errLog.close();
  QCoreApplication::quit();
}

void Program::Impl::toolsFormCreate() {
  scr2->showMaximized();
  state.workFolder = kWorkFolder;
  // The first start after installing finds no drives folder: it is made, as an installer would.
  prepareDefaultDrives();
  // On Windows the real c:\temp and c:\yy, when one has gone missing since the installer made it.
  startNotice = makeMissingFolders(startFoldersToMake());
  ctx.run([this] {
    applyToolLayout(ctx);
    scr2->onResize = [this](QSize client) { applyToolLayout(ctx, client); };
  });
  // A c:\temp that is missing all the same (a chosen drives folder without it) is named in one
  // box, with where it is and how to make it, once the main window is up; the palettes and ErrLog
  // wait for it (the GPS export opens ErrLog once the folder is there), and the start goes on as
  // usual.
  if (!files::fileIsPresent(kTempFolderName)) {
    startProblem = missingFolderMessage(kTempFolderName);
  } else {
    ctx.run([this] {
      if (ctx.writeStandardPalettes) ctx.writeStandardPalettes();
      state.errLog.open(kErrLogName);
    });
  }
  scr2->showMinimized();
}

void Program::Impl::fixMainWindow() {
  // Its design: a small card of fixed size with no maximise box, placed in the middle of the
  // screen rather than wherever the window system starts new windows.
  scr->adjustSize();
  scr->setFixedSize(scr->sizeHint());
  if (QScreen* screen = scr->screen()) {
    const QRect area = screen->availableGeometry();
    scr->move(area.center() - QPoint(scr->width() / 2, scr->height() / 2));
  }
  // Enter presses the focused button, as Space does.
  for (QMainWindow* window : {static_cast<QMainWindow*>(scr), static_cast<QMainWindow*>(scr2)}) {
    for (QPushButton* b : window->findChildren<QPushButton*>()) b->setAutoDefault(true);
  }
}

Program::Program(Host& host) : d_(std::make_unique<Impl>(host)) {
  installFontSubstitutes();
  Impl& d = *d_;
  d.ctx.switchPage = [](QTabWidget* notebook, const QString& caption) {
    if (QWidget* page = pageOfCaption(notebook, caption)) notebook->setCurrentWidget(page);
  };
  d.ctx.showTool = [&d](const QString& caption, QWidget* box) { d.switchToTools(caption, box); };
  d.ctx.closeTools = [&d] {
    if (d.ctx.gpsPage && !d.ctx.gpsPage->mayClose()) return;
    d.scr2->hide();
    d.showMain();
  };
  d.buildMainWindow();
  d.buildToolsWindow();
  d.buildStatusLine();
  d.ctx.scr = d.scr;
  d.ctx.scr2 = d.scr2;

  installHelpPage(d.ctx);
  installCoordsPage(d.ctx);
  installSheetTools(d.ctx);
  installSheetsAreaDialog(d.ctx);
  installGeorefDialog(d.ctx);
  installIdrisiTools(d.ctx);
  installImageryPage(d.ctx);
  installGpsPage(d.ctx);
  installViewerPage(d.ctx);
  installTabToWld(d.ctx);
  installCalculatorPage(d.ctx);
  installManual(d.ctx);
  d.fixMainWindow();

  d.mainFormCreate();
  d.toolsFormCreate();
  d.showMain();
  if (!d.startNotice.empty()) host.information(d.startNotice);
  if (!d.startProblem.empty()) host.error(d.startProblem);
}

Program::~Program() = default;

QMainWindow* Program::mainWindow() const { return d_->scr; }
QMainWindow* Program::toolsWindow() const { return d_->scr2; }
AppContext& Program::context() { return d_->ctx; }
ProgramState& Program::state() { return d_->state; }
bool Program::ended() const { return d_->ended; }

}  // namespace parvell::gui
