#pragma once

#include <cstdint>

namespace tessaro {

// Where the core reports to the user interface: the stand-in for posting and sending window
// messages to the main window. Workers only Post; Send is for the UI thread, which gets the
// handler's answer before it goes on (rows delivered by a store during a page query).
class MessageSink {
 public:
  virtual ~MessageSink() = default;

  // Queues the message for the UI thread. Safe from any thread; never waits for the UI thread.
  virtual void Post(int message, std::intptr_t wparam, std::intptr_t lparam) = 0;

  // Handles the message at once on the calling (UI) thread and returns the handler's result.
  virtual std::intptr_t Send(int message, std::intptr_t wparam, std::intptr_t lparam) = 0;

  // The sink that stands for the application's main window. Until a front end installs one,
  // messages are dropped.
  static MessageSink& Main();
  // Installs the main window's sink; nullptr restores the dropping sink. The sink must outlive
  // every worker that may still post to it.
  static void SetMain(MessageSink* sink);
};

}  // namespace tessaro
