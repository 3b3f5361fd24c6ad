/*
 * Shows an update's progress and outcome in a fixed-width dialog with a heading, a progress bar, a
 * detail line and one button. ShowProgress and ShowOutcome are called from outside and only render
 * what they are given. Two flags steer the button, the close box and Escape. switching_ is set
 * during installing and done, when no cancel is offered. finished_ is set once an outcome arrives;
 * after that the button and the close box accept the dialog instead of cancelling. Cancelling
 * disables the button and calls the callback set by OnCancel; the window itself does not stop the
 * update.
 */
#include "updater/CUpdateWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "updater/UpdateTexts.h"

namespace tessaro {
namespace {

// Resolution of the determinate bar in steps of a tenth of a percent: 3 MB done of 12 MB maps to
// 250.
constexpr int kBarSteps = 1000;
constexpr int kWidth = 440;

}  // namespace

CUpdateWindow::CUpdateWindow(QWidget* parent)
    : QDialog(parent),
      heading_(new QLabel(this)),
      detail_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      button_(new QPushButton(QStringLiteral("取消"), this)) {
  setWindowTitle(QStringLiteral("Tessaro 更新"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  QFont heading_font = heading_->font();
  heading_font.setPointSizeF(heading_font.pointSizeF() * 1.2);
  heading_font.setBold(true);
  heading_->setFont(heading_font);
  detail_->setWordWrap(true);
  // Keeps room for three lines even while the detail text is empty, as it is outside the download
  // stage.
  detail_->setMinimumHeight(detail_->fontMetrics().height() * 3);
  detail_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  bar_->setRange(0, 0);  // busy until the size of the download is known
  bar_->setTextVisible(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(button_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 18, 20, 16);
  layout->setSpacing(10);
  layout->addWidget(heading_);
  layout->addWidget(bar_);
  layout->addWidget(detail_);
  layout->addLayout(buttons);
  setFixedWidth(kWidth);
  button_->setAutoDefault(false);  // Enter must not cancel a running update
  connect(button_, &QPushButton::clicked, this, &CUpdateWindow::OnButton);
  // Renders a default-constructed progress so the first heading and bar state come from the same
  // code as every later update.
  ShowProgress({});
}

void CUpdateWindow::ShowProgress(const UpdateProgress& progress) {
  heading_->setText(UpdateTexts::Heading(progress));
  detail_->setText(UpdateTexts::Amount(progress));
  // A total of zero falls to the busy bar below, which also keeps the division from dividing by
  // zero.
  if (progress.stage == UpdateStage::kDownloading && progress.total_bytes > 0) {
    bar_->setRange(0, kBarSteps);
    // Multiplies before dividing so the integer result keeps its precision: 3 MB of 12 MB gives 3
    // * 1000 / 12 = 250.
    bar_->setValue(static_cast<int>(progress.done_bytes * kBarSteps / progress.total_bytes));
  } else if (progress.stage == UpdateStage::kDone) {
    bar_->setRange(0, kBarSteps);
    bar_->setValue(kBarSteps);
  } else {
    bar_->setRange(0, 0);
  }
  // Once the files switch there is nothing left to cancel: the switch is short and must end.
  switching_ = progress.stage == UpdateStage::kInstalling || progress.stage == UpdateStage::kDone;
  button_->setVisible(!switching_);
}

void CUpdateWindow::ShowOutcome(const UpdateOutcome& outcome) {
  finished_ = true;
  if (outcome.ok()) {
    // A success renders as the done stage with the outcome's version, so the bar is full and the
    // button hidden; InstallWithWindow then closes the window shortly after.
    ShowProgress({UpdateStage::kDone, outcome.version});
    return;
  }
  // Cleared so closeEvent no longer returns early and reaches the finished_ branch, which accepts.
  switching_ = false;
  heading_->setText(outcome.error == UpdateError::kCancelled ? QStringLiteral("更新已取消")
                                                             : QStringLiteral("更新未完成"));
  detail_->setText(UpdateTexts::Outcome(outcome));
  bar_->hide();  // nothing is under way any more; an empty bar would look like a stalled one
  button_->setText(QStringLiteral("关闭"));
  button_->setVisible(true);
  button_->setEnabled(true);
  button_->setDefault(true);
  button_->setFocus();
  adjustSize();
}

void CUpdateWindow::OnButton() {
  // After an outcome the same button reads 关闭 and only accepts.
  if (finished_) {
    accept();
    return;
  }
  // Disabled at once so a second click cannot call the callback again; closeEvent checks isEnabled
  // for the same reason.
  button_->setEnabled(false);
  button_->setText(QStringLiteral("正在取消…"));
  if (on_cancel_) on_cancel_();
}

// The window's close box cancels like the button; during the switch it does nothing.
void CUpdateWindow::closeEvent(QCloseEvent* event) {
  // Ignored first, so the dialog does not close through this event; it ends only through accept().
  event->ignore();
  if (switching_) return;
  if (finished_) {
    accept();
  } else if (button_->isEnabled()) {
    OnButton();
  }
}

void CUpdateWindow::keyPressEvent(QKeyEvent* event) {
  // While running, Escape goes through close() and so through closeEvent's cancel rules instead of
  // QDialog's reject; after the outcome the base class handles it.
  if (event->key() == Qt::Key_Escape && !finished_) {
    event->accept();
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace tessaro
