#include <QApplication>

#include "app/CTessaroApp.h"

// The desktop program. The command line is not read (the autostart entry's "start" changes
// nothing).
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Desktops match the windows to the installed entry (and its icon) by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("com.tessaro.Tessaro"));
  tessaro::CTessaroApp program;
  return program.InitInstance();
}
