/*
 * Holds the process-wide main sink as an atomic pointer. It starts at, and falls back to, a sink
 * that ignores posts and answers every send with 0.
 */
#include "base/MessageSink.h"

#include <atomic>

namespace tessaro {
namespace {

class DroppingSink final : public MessageSink {
 public:
  void Post(int, std::intptr_t, std::intptr_t) override {}
  std::intptr_t Send(int, std::intptr_t, std::intptr_t) override { return 0; }
};

DroppingSink dropping_sink;
std::atomic<MessageSink*> main_sink{&dropping_sink};

}  // namespace

MessageSink& MessageSink::Main() { return *main_sink.load(std::memory_order_acquire); }

void MessageSink::SetMain(MessageSink* sink) {
  main_sink.store(sink ? sink : &dropping_sink, std::memory_order_release);
}

}  // namespace tessaro
