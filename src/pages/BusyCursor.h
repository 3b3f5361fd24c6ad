#pragma once

#include <QApplication>

namespace tessaro {

// The busy cursor while a command works on the UI thread (a join of millions of names, an
// analysis, a large file): set at once, so it shows before the work starts, and taken back when
// the command's scope ends.
class BusyCursor {
 public:
  BusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::sync();
  }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace tessaro
