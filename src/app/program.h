#pragma once
// The program start: the main window "SCR" with its menu and notebook, the tools window "SCR2"
// with one page per file tool, navigation between them, and the program-wide state.

#include <QString>
#include <memory>

#include "platform/host.h"

class QMainWindow;

namespace parvell {
struct ProgramState;
}

namespace parvell::gui {

struct AppContext;

class Program {
 public:
  // Builds both windows, installs every tool, then runs the main window's and the tools
  // window's creation steps in that order and shows the main window.
  explicit Program(Host& host);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  QMainWindow* mainWindow() const;
  QMainWindow* toolsWindow() const;
  AppContext& context();
  ProgramState& state();
  // True once the main window has closed (Exit, EXIT, its close box): the program has ended.
  bool ended() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace parvell::gui
