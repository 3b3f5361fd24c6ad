/*
 * Sends every MessageSink message to one handler on the caller's thread, and is the main sink from
 * construction to destruction. lparam is ignored and Send returns 0.
 */
#include "cli/CallbackSink.h"

namespace tessaro::cli {

CallbackSink::CallbackSink(Handler handler) : handler_(std::move(handler)) {
  MessageSink::SetMain(this);
}

CallbackSink::~CallbackSink() { MessageSink::SetMain(nullptr); }

void CallbackSink::Post(int message, std::intptr_t wparam, std::intptr_t) {
  handler_(message, wparam);
}

std::intptr_t CallbackSink::Send(int message, std::intptr_t wparam, std::intptr_t) {
  handler_(message, wparam);
  return 0;
}

}  // namespace tessaro::cli
