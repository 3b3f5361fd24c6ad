/*
 * Shows the reminder pop-up and fades it in. ShowMessage creates the window, puts it at the work
 * area's bottom-right corner, sets the text, resets the opacity and starts a timer that raises
 * opacity_ by kOpacityStep each tick up to kFullOpacity. Hiding stops the timer. 查 看 bumps a usage
 * count, hides the pop-up and posts a request for the list to the main window.
 */
#include "app/CDialogRemindMessage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <algorithm>

#include "base/MessageSink.h"
#include "base/Messages.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "store/UsageStats.h"
#include "ui_152.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 152;
constexpr int kMessage = 1318;
constexpr int kLookButton = 1112;

}  // namespace

CDialogRemindMessage::CDialogRemindMessage() : CSKDialog(kTemplateId) {
  Ui::Dialog152().setupUi(this);
  // A tool window has no taskbar entry; it stays on top and leaves the focus where it is.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  connect(Control<CSKImageButton>(kLookButton), &QAbstractButton::clicked, this,
          [this] { OnLook(); });
}

void CDialogRemindMessage::OnInitDialog() {
  CSKDialog::OnInitDialog();
  ApplyOpacity();
}

void CDialogRemindMessage::ShowMessage(const QString& text) {
  Create();
  PlaceAtWorkAreaCorner();
  Control<CSKStatic>(kMessage)->setText(text);
  opacity_ = kStartOpacity;
  ApplyOpacity();
  show();
  raise();
  fade_.start(kFadeStepMilliseconds, this);
}

void CDialogRemindMessage::PlaceAtWorkAreaCorner() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // right() and bottom() are the last pixels inside the area, hence the +1. An area ending at x
  // 1919 with a 300 wide window gives x 1620.
  move(area.right() + 1 - width(), area.bottom() + 1 - height());
}

void CDialogRemindMessage::timerEvent(QTimerEvent* event) {
  if (event->timerId() != fade_.timerId()) return CSKDialog::timerEvent(event);
  // From 5, 25 ticks of 10 reach exactly 255, about a second at 40 ms. The 26th tick stops the
  // timer.
  if (opacity_ >= kFullOpacity) {
    fade_.stop();
  } else {
    opacity_ = std::min(opacity_ + kOpacityStep, kFullOpacity);
  }
  ApplyOpacity();
}

void CDialogRemindMessage::hideEvent(QHideEvent* event) {
  fade_.stop();
  CSKDialog::hideEvent(event);
}

// Maps 0..255 onto the 0..1 range setWindowOpacity takes, so 5 gives about 0.02.
void CDialogRemindMessage::ApplyOpacity() { setWindowOpacity(opacity_ / double(kFullOpacity)); }

void CDialogRemindMessage::OnLook() {
  UsageStats::Bump(u"expire_remind");
  hide();
  MessageSink::Main().Post(msg::kShowExpireList, 0, 0);
}

}  // namespace tessaro
