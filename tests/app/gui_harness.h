#pragma once
// A started program on a fresh drives folder, with a recording host, for GUI tests.
//
// With PARVELL_SCREENSHOTS=DIR set, shot() saves a PNG of a window into DIR, so the pages can be
// looked at without a display.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <memory>
#include <string>

#include "app_context.h"
#include "program.h"
#include "qt_glue.h"
#include "scripted_host.h"
#include "temp_drives.h"

namespace parvell::testing {

inline void saveScreenshot(QWidget* window, const QString& name) {
  const QByteArray dir = qgetenv("PARVELL_SCREENSHOTS");
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(dir));
  window->grab().save(QString::fromLocal8Bit(dir) + '/' + name + QStringLiteral(".png"));
}

class GuiTest : public ::testing::Test {
 protected:
  // Starts the program; a test that needs files in place before the start calls it itself.
  void start() { program = std::make_unique<gui::Program>(host); }
  void SetUp() override {
    if (startAtSetUp) start();
  }
  void TearDown() override { program.reset(); }

  // A control of either window by its name.
  template <typename T = QWidget>
  T* find(const QString& name) const {
    if (T* w = program->mainWindow()->findChild<T*>(name)) return w;
    return program->toolsWindow()->findChild<T*>(name);
  }
  template <typename T = QWidget>
  T* need(const QString& name) const {
    T* w = find<T>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  void click(const QString& name) const {
    auto* b = need<QPushButton>(name);
    ASSERT_TRUE(b);
    b->click();
  }
  void trigger(const QString& name) const {
    auto* a = program->mainWindow()->findChild<QAction*>(name);
    ASSERT_TRUE(a) << name.toStdString();
    ASSERT_TRUE(a->isEnabled()) << name.toStdString();
    a->trigger();
  }
  QString page(const char* notebook) const {
    return gui::currentPageCaption(need<QTabWidget>(QString::fromLatin1(notebook)));
  }
  void shot(const QString& name, QWidget* window = nullptr) const {
    saveScreenshot(window ? window : program->mainWindow(), name);
  }
  // An error box about a file: the message, then the file as the tool names it and the file under
  // the drives folder it stands for (relative to it), with the line at fault when there is one.
  std::string fileError(const std::string& message, const std::string& name, const std::string& relative,
                        int line = 0) const {
    std::string place = name + " (" + (drives.root() / relative).make_preferred().string() + ")";
    if (line > 0) place += " line " + std::to_string(line);
    return message + "\n\n" + place;
  }
  QMainWindow* scr() const { return program->mainWindow(); }
  QMainWindow* scr2() const { return program->toolsWindow(); }

  bool startAtSetUp = true;
  TempDrives drives;
  ScriptedHost host;
  std::unique_ptr<gui::Program> program;
};

}  // namespace parvell::testing
