/*
 * Runs a window's or dialog's own blocking loop while test steps play inside it, with a guard
 * timer that ends a loop still running past its deadline. RunWithSteps is shared by RunMainWindow
 * and RunModalDialog, which differ only in how they run, finish and force an end. AnswerNextModal
 * polls for the next visible modal widget so a test can queue its answer before the code that
 * opens it.
 */
#include "app/MainWindowLoop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include "app/CMainDlg.h"
#include "skin/DialogResult.h"

namespace tessaro::test {

namespace {

// Runs `loop` with `steps` played inside it, then `finish` unless the loop ended; a loop still
// running after `deadline` is ended by `end` and fails the test.
int RunWithSteps(QObject* context, const std::function<int()>& loop,
                 const std::function<void()>& steps, const std::function<void()>& finish,
                 const std::function<void()>& end, std::chrono::milliseconds deadline) {
  bool timed_out = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    timed_out = true;
    end();
  });
  // A zero timer starts the steps only once loop() has entered its event loop; the guard's
  // deadline starts with them.
  QTimer::singleShot(0, context, [&] {
    guard.start(deadline);
    steps();
    finish();
  });
  // Blocks until finish, the steps or the guard's end stops the loop.
  const int result = loop();
  guard.stop();
  EXPECT_FALSE(timed_out) << "still running after " << deadline.count() << " ms";
  return result;
}

}  // namespace

int RunMainWindow(CMainDlg& window, const std::function<void()>& steps,
                  std::chrono::milliseconds deadline) {
  return RunWithSteps(
      &window, [&] { return window.Run(); }, steps,
      [&] {
        // Only a window still running gets the exit command, so steps that already exited it are
        // not exited twice.
        if (!window.HasExited()) window.OnCommand(CMainDlg::kTrayExitCommand);
      },
      [&] { window.Exit(); }, deadline);
}

int RunModalDialog(CSKDialog& dialog, const std::function<void()>& steps,
                   std::chrono::milliseconds deadline) {
  return RunWithSteps(
      &dialog, [&] { return dialog.DoModal(); }, steps,
      [&] {
        if (!dialog.isVisible()) return;
        QTest::mouseClick(&dialog, Qt::LeftButton, {},
                          dialog.PartRect(CSKDialog::kClosePart).center());
      },
      [&] { dialog.done(kIdCancel); }, deadline);
}

void AnswerNextModal(std::function<void(QWidget* dialog)> answer,
                     std::chrono::milliseconds deadline) {
  auto* poll = new QTimer(QApplication::instance());
  const QDeadlineTimer until(deadline);
  // Polls every 5 ms and gives up only when no visible modal is there after the deadline;
  // deleteLater keeps the timer alive until this slot returns.
  QObject::connect(poll, &QTimer::timeout, poll, [poll, until, answer = std::move(answer)] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool ready = modal != nullptr && modal->isVisible();
    if (!ready && !until.hasExpired()) return;
    poll->deleteLater();
    poll->stop();
    if (!ready) {
      ADD_FAILURE() << "no modal dialog was shown";
      return;
    }
    answer(modal);
  });
  poll->start(5);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  return QTest::qWaitFor(condition, static_cast<int>(timeout.count()));
}

}  // namespace tessaro::test
