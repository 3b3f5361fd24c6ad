#include <QApplication>

#include "app/CTessaroApp.h"

// The desktop program. The command line is not read (the autostart entry's "start" changes
// nothing).
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  tessaro::CTessaroApp program;
  return program.InitInstance();
}
