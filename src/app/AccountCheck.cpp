/*
 * Runs the registrar's password check on a detached thread and posts the answer back through the
 * application object's queue, so `done` runs on the UI thread. A shared flag, copied into both the
 * thread and the posted lambda, decides whether the answer is still wanted: the destructor and
 * Cancel set it false, and Cancel then installs a fresh flag so a later Start is not dropped by
 * the stale reply. A process-wide counter covers threads that have not yet finished, for
 * AnyRunning.
 */
#include "app/AccountCheck.h"

#include <QCoreApplication>
#include <atomic>
#include <thread>

#include "registrar/AccountStore.h"

namespace tessaro {
namespace {

// Raised before a thread starts and lowered only after it has queued its answer, so AnyRunning
// stays true until the reply is posted.
std::atomic<int> checks_running{0};

}  // namespace

AccountCheck::AccountCheck(QObject* parent)
    : QObject(parent), alive_(std::make_shared<bool>(true)) {}

AccountCheck::~AccountCheck() { *alive_ = false; }

bool AccountCheck::Start(const std::u16string& varnel_id, const std::u16string& password,
                         Done done) {
  if (running_) return false;
  running_ = true;
  checks_running.fetch_add(1);
  std::thread([this, alive = alive_, varnel_id, password, done = std::move(done)] {
    std::u16string message;
    const bool verified = AccountStore::VerifyAccount(&message, varnel_id, password);
    // The application object outlives every check: the program waits for them before it ends.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive, verified, message, done] {
          if (!*alive) return;
          running_ = false;
          done(verified, message);
        },
        Qt::QueuedConnection);
    checks_running.fetch_sub(1);
  }).detach();
  return true;
}

void AccountCheck::Cancel() {
  *alive_ = false;
  // The running thread keeps the old flag, now false; the next Start copies this live one.
  alive_ = std::make_shared<bool>(true);
  running_ = false;
}

bool AccountCheck::AnyRunning() { return checks_running.load() > 0; }

}  // namespace tessaro
