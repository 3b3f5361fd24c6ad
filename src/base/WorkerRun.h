#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace tessaro {

// One kind of background work that runs on a thread of its own: its running flag, its thread,
// and the order in which a run ends. The worker posts its last message and only then lowers the
// flag, so whoever sees the flag down (the exit routine) knows that this worker posts nothing
// more; Join then waits for the thread's very end, its thread-local state freed. Posting and
// lowering happen under a lock that a new start takes too, so a start made on the strength of
// the last message never finds the flag still up. The lock is only ever held for a Post, which
// never waits for the UI thread. Start and Join belong to one thread (the UI thread).
class WorkerRun {
 public:
  WorkerRun() = default;
  WorkerRun(const WorkerRun&) = delete;
  WorkerRun& operator=(const WorkerRun&) = delete;
  ~WorkerRun() { Join(); }

  // Raises the flag, calls prepare (when given: the start is certain, no thread runs yet) and
  // runs body on a new thread; body must end with End. False, and nothing started, while the
  // flag is up or when no thread can be made.
  bool Start(std::function<void()> body, const std::function<void()>& prepare = {});
  // Raises the flag for a caller that runs the work on a thread of its own.
  void Begin();
  // Calls post_last (the run's last message), then lowers the flag.
  void End(const std::function<void()>& post_last);
  bool running() const { return running_.load(); }
  // Waits until the thread of the last run has ended (at once when there is none).
  void Join();

 private:
  std::mutex mutex_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

}  // namespace tessaro
