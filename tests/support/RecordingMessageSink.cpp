#include "support/RecordingMessageSink.h"

#include <algorithm>

namespace tessaro::test {

RecordingMessageSink::RecordingMessageSink() { MessageSink::SetMain(this); }

RecordingMessageSink::~RecordingMessageSink() { MessageSink::SetMain(nullptr); }

void RecordingMessageSink::Post(int message, std::intptr_t wparam, std::intptr_t lparam) {
  // Notify under the lock: a waiter may destroy the sink as soon as it sees the message.
  std::lock_guard lock(mutex_);
  if (post_hook_) post_hook_(message);
  messages_.push_back({message, wparam, lparam, false});
  arrived_.notify_all();
}

std::intptr_t RecordingMessageSink::Send(int message, std::intptr_t wparam, std::intptr_t lparam) {
  SendHandler handler;
  {
    std::lock_guard lock(mutex_);
    messages_.push_back({message, wparam, lparam, true});
    handler = send_handler_;
    arrived_.notify_all();
  }
  return handler ? handler(message, wparam, lparam) : 0;
}

void RecordingMessageSink::SetSendHandler(SendHandler handler) {
  std::lock_guard lock(mutex_);
  send_handler_ = std::move(handler);
}

void RecordingMessageSink::SetPostHook(PostHook hook) {
  std::lock_guard lock(mutex_);
  post_hook_ = std::move(hook);
}

std::vector<RecordingMessageSink::Message> RecordingMessageSink::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

int RecordingMessageSink::Count(int number) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(messages_.begin(), messages_.end(),
                                        [&](const Message& m) { return m.number == number; }));
}

bool RecordingMessageSink::WaitFor(int number, int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, timeout, [&] {
    return std::count_if(messages_.begin(), messages_.end(),
                         [&](const Message& m) { return m.number == number; }) >= count;
  });
}

void RecordingMessageSink::Clear() {
  std::lock_guard lock(mutex_);
  messages_.clear();
}

}  // namespace tessaro::test
