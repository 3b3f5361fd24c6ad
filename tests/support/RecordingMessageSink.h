#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "base/MessageSink.h"

namespace tessaro::test {

// A MessageSink that records every message in arrival order, installed as the main sink for its
// lifetime. Send calls the optional handler, standing in for the page.
class RecordingMessageSink final : public MessageSink {
 public:
  struct Message {
    int number;
    std::intptr_t wparam;
    std::intptr_t lparam;
    bool sent;  // true for Send, false for Post
  };
  using SendHandler = std::function<std::intptr_t(int, std::intptr_t, std::intptr_t)>;
  // Called on the posting thread before a posted message is recorded.
  using PostHook = std::function<void(int)>;

  RecordingMessageSink();
  ~RecordingMessageSink() override;

  void Post(int message, std::intptr_t wparam, std::intptr_t lparam) override;
  std::intptr_t Send(int message, std::intptr_t wparam, std::intptr_t lparam) override;

  void SetSendHandler(SendHandler handler);
  void SetPostHook(PostHook hook);
  std::vector<Message> Messages() const;
  // How many messages with that number arrived so far.
  int Count(int number) const;
  // Waits until a message with that number has arrived count times; false on time-out.
  bool WaitFor(int number, int count = 1,
               std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<Message> messages_;
  SendHandler send_handler_;
  PostHook post_hook_;
};

}  // namespace tessaro::test
