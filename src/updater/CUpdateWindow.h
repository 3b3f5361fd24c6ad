#pragma once

#include <QDialog>
#include <functional>

#include "update/Updater.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tessaro {

// The updater's small window: what it is doing, a progress bar over the bytes to download, and
// one button: 取消 while checking and downloading (nothing has changed yet), none while the
// program directory switches, 关闭 after a failure. Shows what the core reports; decides nothing.
class CUpdateWindow : public QDialog {
  Q_OBJECT

 public:
  explicit CUpdateWindow(QWidget* parent = nullptr);

  void ShowProgress(const UpdateProgress& progress);
  void ShowOutcome(const UpdateOutcome& outcome);
  // Called when the user asks to cancel the download.
  void OnCancel(std::function<void()> cancel) { on_cancel_ = std::move(cancel); }

  QLabel* Heading() const { return heading_; }
  QLabel* Detail() const { return detail_; }
  QProgressBar* Bar() const { return bar_; }
  QPushButton* Button() const { return button_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnButton();

  QLabel* heading_;
  QLabel* detail_;
  QProgressBar* bar_;
  QPushButton* button_;
  std::function<void()> on_cancel_;
  bool finished_ = false;
  bool switching_ = false;
};

}  // namespace tessaro
