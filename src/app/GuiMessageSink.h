#pragma once

#include "base/MessageSink.h"

namespace tessaro {

class CSKDialog;

// The main window as the core's MessageSink: Post queues a PrivateMessageEvent for the window
// (safe from any thread); Send calls the window's handler at once (UI thread only). Installs
// itself as the main sink for its lifetime; it must outlive the workers and not the window.
class GuiMessageSink final : public MessageSink {
 public:
  explicit GuiMessageSink(CSKDialog* window);
  ~GuiMessageSink() override;
  GuiMessageSink(const GuiMessageSink&) = delete;
  GuiMessageSink& operator=(const GuiMessageSink&) = delete;

  void Post(int message, std::intptr_t wparam, std::intptr_t lparam) override;
  std::intptr_t Send(int message, std::intptr_t wparam, std::intptr_t lparam) override;

 private:
  CSKDialog* window_;
};

}  // namespace tessaro
