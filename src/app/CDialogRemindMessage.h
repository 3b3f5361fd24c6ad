#pragma once

#include <QBasicTimer>
#include <QString>

#include "skin/CSKDialog.h"

namespace tessaro {

// The expiry reminder pop-up (dialog 152): a small window at the bottom-right of the screen's
// work area, above other windows, that takes no focus, has no taskbar entry and fades in. Its
// 查 看 counts "expire_remind", hides the pop-up and asks the main window for the list
// (message 1257). Closing only hides it. UI thread.
class CDialogRemindMessage : public CSKDialog {
  Q_OBJECT

 public:
  static constexpr int kStartOpacity = 5;
  static constexpr int kOpacityStep = 10;
  static constexpr int kFullOpacity = 255;
  static constexpr int kFadeStepMilliseconds = 40;

  CDialogRemindMessage();

  // Shows the text in the pop-up at its place and fades it in from the start, also when it is
  // already visible.
  void ShowMessage(const QString& text);
  int Opacity() const { return opacity_; }
  bool IsFading() const { return fade_.isActive(); }

 protected:
  void OnInitDialog() override;
  void timerEvent(QTimerEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void PlaceAtWorkAreaCorner();
  void ApplyOpacity();
  void OnLook();

  int opacity_ = kStartOpacity;
  QBasicTimer fade_;
};

}  // namespace tessaro
