#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include "qt_host.h"

namespace parvell::gui {
namespace {

TEST(QtHost, ClipboardTakesPlainText) {
  QtHost host;
  host.setClipboardText("76.00000000");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "76.00000000");
}

TEST(QtHost, PauseKeepsTheEventLoopRunning) {
  QtHost host;
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  host.pause(3);
  EXPECT_TRUE(ran);  // timers and paints are served during the pause
}

// Each box is owned by the window shown and, while a window that stays on top is shown, stays
// on top itself: a window manager then never opens it beneath that window.
TEST(QtHost, BoxesOpenAboveTheWindowThatRaisedThem) {
  struct Case {
    bool onTop;
    int kind;  // 0 information, 1 warningYes, 2 error
  };
  for (const Case c : {Case{true, 0}, Case{true, 1}, Case{true, 2}, Case{false, 0}}) {
    QMainWindow window;
    if (c.onTop) window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window.show();
    QtHost host;
    QWidget* owner = nullptr;
    bool boxOnTop = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_TRUE(box);
      owner = box->parentWidget();
      boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      box->accept();
    });
    if (c.kind == 0) host.information("Done conversion");
    if (c.kind == 1) host.warningYes("=x-x,y-y=");
    if (c.kind == 2) host.error("File not found");
    EXPECT_EQ(owner, &window) << c.kind;
    EXPECT_EQ(boxOnTop, c.onTop) << c.kind;
  }
}

}  // namespace
}  // namespace parvell::gui
