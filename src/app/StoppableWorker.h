#pragma once

#include <functional>
#include <vector>

namespace tessaro {

// A kind of background work the exit routine stops: it sets the stop flag, polls the running
// flag (a worker lowers it after its last message), then waits for the worker's thread to end.
// Neither of the first two may wait for the UI thread.
struct StoppableWorker {
  std::function<void()> request_stop;
  std::function<bool()> is_running;
  std::function<void()> join;  // may be empty: nothing to wait for
};

// The program's background workers, in the order the exit routine stops them.
std::vector<StoppableWorker> BackgroundWorkers();

}  // namespace tessaro
