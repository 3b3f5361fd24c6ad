#pragma once

#include <functional>
#include <vector>

namespace tessaro {

// A kind of background work the exit routine stops: it sets the stop flag, then polls the
// running flag. Neither call may wait for the UI thread.
struct StoppableWorker {
  std::function<void()> request_stop;
  std::function<bool()> is_running;
};

// The program's background workers, in the order the exit routine stops them.
std::vector<StoppableWorker> BackgroundWorkers();

}  // namespace tessaro
