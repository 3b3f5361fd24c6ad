/*
 * Waits for the next modal window by polling the active modal widget every 5 ms from a timer owned
 * by the application. When the window shows, polling stops, the act runs once, and a single shot
 * ten seconds later rejects the window if it is still a visible QDialog. When no modal shows
 * within about ten seconds, the poll ends without acting.
 */
#include "ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace tessaro::test {
namespace {

constexpr int kPollMilliseconds = 5;
constexpr int kGiveUpMilliseconds = 10000;

}  // namespace

void WhenModalShows(std::function<void(QWidget* modal)> act) {
  auto* poll = new QTimer(qApp);
  // Shared so that the lambda, which is not mutable, can still count the time waited.
  auto waited = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, waited, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
      // After 2000 empty polls (10000 / 5) the timer is deleted and the act never runs.
      if ((*waited += kPollMilliseconds) > kGiveUpMilliseconds) poll->deleteLater();
      return;
    }
    poll->stop();
    poll->deleteLater();
    // The guard turns null when the act destroys the window, so the later reject is skipped.
    QPointer<QWidget> guard(modal);
    act(modal);
    QTimer::singleShot(kGiveUpMilliseconds, [guard] {
      // Only a QDialog is rejected; any other modal widget still open is left alone.
      if (auto* dialog = qobject_cast<QDialog*>(guard.data()); dialog && dialog->isVisible()) {
        dialog->reject();
      }
    });
  });
  poll->start(kPollMilliseconds);
}

}  // namespace tessaro::test
