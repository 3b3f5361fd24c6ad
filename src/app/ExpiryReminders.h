#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

namespace tessaro {

class CDialogExpireRemind;
class CDialogRemindMessage;

// The main window's expiry reminders: the reminder timer (every "remind_interval_time" hours
// while reminders are on and both numbers are valid), the check that shows the pop-up when owned
// or followed domains are due, and the two reminder windows, top-level windows of their own that
// live as long as the main window. UI thread.
class ExpiryReminders : public QObject {
  Q_OBJECT

 public:
  explicit ExpiryReminders(QObject* parent);
  ~ExpiryReminders() override;

  // Sets the timer up from the settings, replacing the one before; with check_now, checks at
  // once too (start-up). Message 1256 restarts it without a check.
  void RestartReminderTimer(bool check_now);
  // Counts the due domains and, when there are any, shows the pop-up saying which kinds.
  void CheckExpiry();
  // Message 1257: shows the list of the due domains.
  void ShowExpireList();
  // The exit routine lets the windows go.
  void DestroyWindows();

  const QTimer& Timer() const { return timer_; }
  CDialogRemindMessage* Popup() const { return popup_.get(); }
  CDialogExpireRemind* List() const { return list_.get(); }

 private:
  QTimer timer_;
  std::unique_ptr<CDialogRemindMessage> popup_;
  std::unique_ptr<CDialogExpireRemind> list_;
};

}  // namespace tessaro
