#pragma once

#include <cstdint>
#include <functional>

#include "base/MessageSink.h"

namespace tessaro::cli {

// The command line's stand-in for the main window: every message, posted or sent, goes to one
// function on the calling thread. Installed as the main sink for its lifetime.
class CallbackSink final : public MessageSink {
 public:
  using Handler = std::function<void(int message, std::intptr_t wparam)>;

  explicit CallbackSink(Handler handler);
  ~CallbackSink() override;
  CallbackSink(const CallbackSink&) = delete;
  CallbackSink& operator=(const CallbackSink&) = delete;

  void Post(int message, std::intptr_t wparam, std::intptr_t lparam) override;
  std::intptr_t Send(int message, std::intptr_t wparam, std::intptr_t lparam) override;

 private:
  Handler handler_;
};

}  // namespace tessaro::cli
