#include <QApplication>

#include "program.h"
#include "qt_host.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Parvell"));
  parvell::gui::QtHost host;
  parvell::gui::Program program(host);
  return QApplication::exec();
}
