#include "qt_host.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include "qt_glue.h"

namespace parvell::gui {

namespace {

QWidget* boxParent() { return QApplication::activeWindow(); }

}  // namespace

void QtHost::information(const std::string& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Parvell"), textToQt(text), QMessageBox::Ok, boxParent());
  box.exec();
}

void QtHost::warningYes(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Parvell"), textToQt(text), QMessageBox::Yes, boxParent());
  box.move(1, 1);
  box.exec();
}

void QtHost::error(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Parvell"), textToQt(text), QMessageBox::Ok, boxParent());
  box.exec();
}

void QtHost::beep() { QApplication::beep(); }

void QtHost::pause(int hundredths) {
  if (hundredths <= 0) return;
  // An event loop rather than a busy wait: the windows keep painting. User input waits, as the
  // tool that paused still holds the window.
  QEventLoop loop;
  QTimer::singleShot(hundredths * 10, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void QtHost::setClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(textToQt(text)); }

void QtHost::repaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace parvell::gui
