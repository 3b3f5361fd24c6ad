#pragma once

#include <QEvent>
#include <cstdint>

namespace tessaro {

// A private window message (numbers 1224 and up) queued for a dialog, posted from any thread.
class PrivateMessageEvent final : public QEvent {
 public:
  static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 200);

  PrivateMessageEvent(int message, std::intptr_t wparam, std::intptr_t lparam)
      : QEvent(kType), message_(message), wparam_(wparam), lparam_(lparam) {}

  int message() const { return message_; }
  std::intptr_t wparam() const { return wparam_; }
  std::intptr_t lparam() const { return lparam_; }

 private:
  int message_;
  std::intptr_t wparam_;
  std::intptr_t lparam_;
};

}  // namespace tessaro
