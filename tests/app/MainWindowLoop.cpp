#include "app/MainWindowLoop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/CMainDlg.h"

namespace tessaro::test {

int RunMainWindow(CMainDlg& window, const std::function<void()>& steps,
                  std::chrono::milliseconds deadline) {
  bool timed_out = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    timed_out = true;
    window.Exit();
  });
  QTimer::singleShot(0, &window, [&] {
    guard.start(deadline);
    steps();
    if (!window.HasExited()) window.OnCommand(CMainDlg::kTrayExitCommand);
  });
  const int result = window.Run();
  guard.stop();
  EXPECT_FALSE(timed_out) << "the main window still ran after " << deadline.count() << " ms";
  return result;
}

void AnswerNextModal(std::function<void(QWidget* dialog)> answer,
                     std::chrono::milliseconds deadline) {
  auto* poll = new QTimer(QApplication::instance());
  const QDeadlineTimer until(deadline);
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
