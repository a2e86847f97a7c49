// The Help menu: the manual (F1), a short user guide of every tool kept in docs/manual/ and built
// into the program, shown in a window of its own; and About, which says which program and which
// libraries are running. The design's help page "Page0" stays as it is.

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QtGlobal>
#include <memory>

#include "app_context.h"
#include "coords/utm.h"
#include "parvell/version.h"
#include "qt_glue.h"
#include "shared_names.h"

namespace parvell::gui {

namespace {

// The manual as the program carries it: its own copy, so it always describes this version.
const QUrl kManualUrl(QStringLiteral("qrc:/manual/index.html"));

// The manual's window and its text, made the first time the manual is asked for.
struct ManualWindow {
  QPointer<QDialog> window;
  QPointer<QTextBrowser> browser;
};

ManualWindow makeManualWindow(AppContext& ctx) {
  // A window of its own, owned by the main window so that it closes with the program; it stays
  // open beside the tool it explains.
  // It stays on top as the main window does, which would otherwise cover it.
  auto* window = new QDialog(ctx.scr, Qt::Window | Qt::WindowStaysOnTopHint);
  window->setObjectName(QStringLiteral("ManualWindow"));
  window->setWindowTitle(QStringLiteral("Parvell manual"));
  window->setModal(false);
  auto* browser = new QTextBrowser(window);
  browser->setObjectName(QStringLiteral("Manualtext"));
  browser->setOpenExternalLinks(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
  QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::hide);
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(browser);
  layout->addWidget(buttons);
  window->resize(760, 640);
  return {window, browser};
}

// The section of the page the user is on, for F1.
QString sectionOfPage(AppContext& ctx) {
  if (ctx.scr2->isVisible() && !ctx.scr2->isMinimized()) {
    const QString page = currentPageCaption(ctx.tnb);
    if (page == kPage6) return QStringLiteral("gps");
    if (page == kPage7) return QStringLiteral("viewer");
    if (page == kPage4) return QStringLiteral("imagery");
    return QStringLiteral("windows");
  }
  if (ctx.tnbc->isVisible()) {
    const QString page = currentPageCaption(ctx.tnbc);
    if (page == kCalculatorPage) return QStringLiteral("calculator");
    if (page == kCoordsPage) return QStringLiteral("coordinates");
    if (page == kNumericsPage) return QStringLiteral("numerics");
    return QStringLiteral("dms-file");
  }
  return QString();
}

QString gdalText() {
#ifdef PARVELL_GDAL_VERSION
  // The module that holds GDAL is loaded by the first GIS export, never at start.
  return QStringLiteral("GDAL %1, loaded by the first GIS export").arg(QStringLiteral(PARVELL_GDAL_VERSION));
#else
  return QStringLiteral("GDAL: not in this build (no GIS exports)");
#endif
}

QString geographicLibText() {
  if (!utmBuiltIn()) return QStringLiteral("GeographicLib: not in this build (no UTM)");
  return QStringLiteral("GeographicLib %1, for UTM positions").arg(QString::fromStdString(utmLibraryVersion()));
}

void showAbout(AppContext& ctx, QPointer<QDialog>& about) {
  if (!about) {
    // A box: a title and a close button, of the size of its text; on top, as the main window is.
    about = new QDialog(ctx.scr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    about->setObjectName(QStringLiteral("AboutBox"));
    about->setWindowTitle(QStringLiteral("About Parvell"));
    auto* text = new QLabel(about);
    text->setObjectName(QStringLiteral("Abouttext"));
    text->setTextFormat(Qt::PlainText);
    text->setText(QStringLiteral("Parvell %1\n"
                                 "A desktop toolbox of small GIS utilities.\n\n"
                                 "Licence: MIT\n\n"
                                 "Qt %2 (built with %3)\n"
                                 "%4\n"
                                 "%5")
                      .arg(QString::fromLatin1(kVersion), QString::fromLatin1(qVersion()),
                           QStringLiteral(QT_VERSION_STR), gdalText(), geographicLibText()));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, about);
    QObject::connect(buttons, &QDialogButtonBox::accepted, about, &QDialog::accept);
    auto* layout = new QVBoxLayout(about);
    layout->addWidget(text);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
  }
  about->show();
  about->raise();
}

}  // namespace

void installManual(AppContext& ctx) {
  auto manualWindow = std::make_shared<ManualWindow>();
  ctx.showManual = [&ctx, manualWindow](const QString& section) {
    if (!manualWindow->window) *manualWindow = makeManualWindow(ctx);
    QDialog* window = manualWindow->window;
    QTextBrowser* browser = manualWindow->browser;
    QUrl url = kManualUrl;
    if (!section.isEmpty()) url.setFragment(section);
    browser->setSource(url);
    if (!section.isEmpty()) browser->scrollToAnchor(section);
    window->show();
    window->raise();
    window->activateWindow();
  };

  QMenu* help = named(ctx.scr->menuBar()->addMenu(QStringLiteral("&Help")), "Help1");
  QAction* manual = named(help->addAction(QStringLiteral("Parvell &manual")), "Manual1");
  manual->setShortcut(QKeySequence::HelpContents);
  // F1 works in the tools window as well, where the main window's menu is not.
  manual->setShortcutContext(Qt::ApplicationShortcut);
  // A shortcut counts only while a widget that carries it is shown: the main window is hidden
  // while a tool is in use.
  ctx.scr2->addAction(manual);
  QAction* about = named(help->addAction(QStringLiteral("&About Parvell")), "About1");
  const auto Manual1Click = [&ctx] { ctx.showManual(sectionOfPage(ctx)); };
  QObject::connect(manual, &QAction::triggered, Manual1Click);
  const auto About1Click = [&ctx, about = std::make_shared<QPointer<QDialog>>()] { showAbout(ctx, *about); };
  QObject::connect(about, &QAction::triggered, About1Click);
}

}  // namespace parvell::gui
