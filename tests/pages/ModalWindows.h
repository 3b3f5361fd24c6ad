#pragma once

#include <functional>

class QWidget;

namespace tessaro::test {

// Acts on the next modal window as soon as it shows, from inside its own event loop, the way a
// user answers a dialog the program opens. The act should close the window; a window still open
// ten seconds later is cancelled, so a failing test never hangs on it.
void WhenModalShows(std::function<void(QWidget* modal)> act);

}  // namespace tessaro::test
