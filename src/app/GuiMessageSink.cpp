/*
 * Bridges the core's MessageSink to the main window: Post goes through Qt's event queue, while
 * Send calls the window's OnMessage directly.
 */
#include "app/GuiMessageSink.h"

#include <QCoreApplication>

#include "skin/CSKDialog.h"
#include "skin/PrivateMessageEvent.h"

namespace tessaro {

GuiMessageSink::GuiMessageSink(CSKDialog* window) : window_(window) { MessageSink::SetMain(this); }

GuiMessageSink::~GuiMessageSink() { MessageSink::SetMain(nullptr); }

void GuiMessageSink::Post(int message, std::intptr_t wparam, std::intptr_t lparam) {
  // Qt's event queue takes ownership of the event and deletes it after delivery.
  QCoreApplication::postEvent(window_, new PrivateMessageEvent(message, wparam, lparam));
}

std::intptr_t GuiMessageSink::Send(int message, std::intptr_t wparam, std::intptr_t lparam) {
  return window_->OnMessage(message, wparam, lparam);
}

}  // namespace tessaro
