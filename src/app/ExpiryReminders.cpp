/*
 * Owns the reminder timer and both reminder windows: the constructor creates the windows and ties
 * each timer tick to CheckExpiry, RestartReminderTimer re-reads the period from the settings, and
 * DestroyWindows stops the timer before letting the windows go, so no later tick reaches a pop-up
 * that is gone.
 */
#include "app/ExpiryReminders.h"

#include "app/CDialogExpireRemind.h"
#include "app/CDialogRemindMessage.h"
#include "store/Reminders.h"

namespace tessaro {

ExpiryReminders::ExpiryReminders(QObject* parent)
    : QObject(parent),
      popup_(std::make_unique<CDialogRemindMessage>()),
      list_(std::make_unique<CDialogExpireRemind>()) {
  popup_->Create();
  list_->Create();
  connect(&timer_, &QTimer::timeout, this, [this] { CheckExpiry(); });
}

ExpiryReminders::~ExpiryReminders() = default;

void ExpiryReminders::RestartReminderTimer(bool check_now) {
  timer_.stop();
  // With no period from the settings the timer stays stopped and check_now is ignored as well.
  const auto period = Reminders::Period();
  if (!period) return;
  timer_.start(*period);
  if (check_now) CheckExpiry();
}

void ExpiryReminders::CheckExpiry() {
  const Reminders::DueCounts due = Reminders::CountDue();
  if (!due.Any() || !popup_) return;
  popup_->ShowMessage(QString::fromStdU16String(Reminders::MessageText(due)));
}

void ExpiryReminders::ShowExpireList() {
  if (!list_) return;
  list_->show();
  list_->raise();
  list_->activateWindow();
}

void ExpiryReminders::DestroyWindows() {
  timer_.stop();
  popup_.reset();
  list_.reset();
}

}  // namespace tessaro
