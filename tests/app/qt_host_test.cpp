#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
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

}  // namespace
}  // namespace parvell::gui
