#include "base/WorkerRun.h"

#include <system_error>

#include "base/Log.h"

namespace tessaro {

bool WorkerRun::Start(std::function<void()> body, const std::function<void()>& prepare) {
  std::lock_guard lock(mutex_);
  if (running_) return false;
  // The previous run's thread has lowered the flag: it is only ending, and takes no lock.
  if (thread_.joinable()) thread_.join();
  running_ = true;
  if (prepare) prepare();
  try {
    thread_ = std::thread(std::move(body));
  } catch (const std::system_error& error) {
    Log::Error(std::string("WorkerRun::Start() - std::thread() return: ") + error.what());
    running_ = false;
    return false;
  }
  return true;
}

void WorkerRun::Begin() {
  std::lock_guard lock(mutex_);
  running_ = true;
}

void WorkerRun::End(const std::function<void()>& post_last) {
  std::lock_guard lock(mutex_);
  post_last();
  running_ = false;
}

void WorkerRun::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace tessaro
