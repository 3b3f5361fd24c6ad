/*
 * Two auto-repeating arrow buttons step a number in a buddy line edit; arrow clicks and Up/Down
 * keys caught by an event filter on the buddy both go through Step. Pos reads the buddy's text,
 * while last_good_ keeps the last clamped value written, used when the text holds no number in
 * range.
 */
#include "skin/SpinButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace tessaro {

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  // NoFocus keeps keyboard focus in the buddy while an arrow is clicked.
  for (QToolButton* button : {up_, down_}) {
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void SpinButton::SetBuddy(QLineEdit* buddy) {
  // The filter moves with the buddy, so a replaced edit stops reacting to the arrow keys.
  if (buddy_) buddy_->removeEventFilter(this);
  buddy_ = buddy;
  if (buddy_) buddy_->installEventFilter(this);
}

void SpinButton::SetRange(int minimum, int maximum) {
  // Swapped bounds are accepted: SetRange(10, 1) gives the range 1 to 10.
  minimum_ = std::min(minimum, maximum);
  maximum_ = std::max(minimum, maximum);
  last_good_ = std::clamp(last_good_, minimum_, maximum_);
}

void SpinButton::SetPos(int position) {
  last_good_ = std::clamp(position, minimum_, maximum_);
  if (buddy_) buddy_->setText(QString::number(last_good_));
}

std::optional<int> SpinButton::Pos() const {
  if (buddy_ == nullptr) return last_good_;
  const QString text = buddy_->text().trimmed();
  bool parsed = false;
  const int value = text.toInt(&parsed, 10);
  if (!parsed || value < minimum_ || value > maximum_) return std::nullopt;
  return value;
}

void SpinButton::Step(int direction) {
  // With range 0 to 100, buddy text "abc" and last_good_ 7, Down writes 6; at 100, Up writes 100
  // again because SetPos clamps.
  const int from = Pos().value_or(last_good_);
  SetPos(from + direction);
  if (buddy_) buddy_->selectAll();
}

bool SpinButton::eventFilter(QObject* watched, QEvent* event) {
  // Returning true keeps the key from the edit; nothing is taken while the spin button is
  // disabled.
  if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SpinButton::resizeEvent(QResizeEvent*) {
  // An odd height gives the down arrow the extra pixel: height 21 makes 10 and 11.
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace tessaro
