#include "qt_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include "qt_glue.h"

namespace parvell::gui {

namespace {

// The window that raised a box owns it, so the window manager opens the box above it. That is
// the active window; while none is active yet (a window manager that has not handed the focus
// over), the window shown on top of the others, else any shown window.
QWidget* boxOwner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  QWidget* shown = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->isMinimized()) continue;
    if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return w;
    if (shown == nullptr) shown = w;
  }
  return shown;
}

// Whether a shown window stays on top of the others: the main window does.
bool windowOnTopShown() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && !w->isMinimized() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return true;
  }
  return false;
}

void showBox(QMessageBox& box) {
  // A window that stays on top would still cover a box that some other window owns; then the
  // box stays on top as well.
  if (windowOnTopShown()) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.exec();
}

}  // namespace

void QtHost::information(const std::string& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Parvell"), textToQt(text), QMessageBox::Ok, boxOwner());
  showBox(box);
}

void QtHost::warningYes(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Parvell"), textToQt(text), QMessageBox::Yes, boxOwner());
  box.move(1, 1);
  showBox(box);
}

void QtHost::error(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Parvell"), textToQt(text), QMessageBox::Ok, boxOwner());
  showBox(box);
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

SaveAnswer QtHost::askSaveDiscardCancel(const std::string& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Parvell"), textToQt(text),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, boxOwner());
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  showBox(box);
  const QAbstractButton* pressed = box.clickedButton();
  if (pressed == box.button(QMessageBox::Save)) return SaveAnswer::Save;
  if (pressed == box.button(QMessageBox::Discard)) return SaveAnswer::Discard;
  return SaveAnswer::Cancel;
}

void QtHost::repaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace parvell::gui
