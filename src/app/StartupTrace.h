#pragma once

class QWidget;

// The mark a start-up benchmark times: with TESSARO_TRACE_STARTUP set (to anything but the
// empty text), the program writes "tessaro: <what> painted" and a line feed to standard error
// once the window has painted for the first time. Without the variable nothing is watched.
namespace tessaro::StartupTrace {

void WatchFirstPaint(QWidget* window, const char* what);

}  // namespace tessaro::StartupTrace
