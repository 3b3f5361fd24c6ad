#include "app/StartupTrace.h"

#include <QEvent>
#include <QWidget>
#include <cstdio>

namespace tessaro::StartupTrace {
namespace {

// Waits for the window's first paint event, then writes the mark once that paint (children and
// the copy to the screen included) is done: from the event loop's next turn.
class FirstPaintWatcher : public QObject {
 public:
  FirstPaintWatcher(QWidget* window, const char* what) : QObject(window), what_(what) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    watched->removeEventFilter(this);
    QMetaObject::invokeMethod(
        this,
        [this] {
          std::fprintf(stderr, "tessaro: %s painted\n", what_);
          std::fflush(stderr);
          deleteLater();
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  const char* what_;
};

}  // namespace

void WatchFirstPaint(QWidget* window, const char* what) {
  if (qEnvironmentVariableIsEmpty("TESSARO_TRACE_STARTUP")) return;
  new FirstPaintWatcher(window, what);
}

}  // namespace tessaro::StartupTrace
