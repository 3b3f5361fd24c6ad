#pragma once

#include <QWidget>
#include <optional>

class QLineEdit;
class QToolButton;

namespace tessaro {

// An up-down control beside an edit (its buddy) that holds a number of a range: its arrows, and
// the Up and Down keys in the edit, step the number within the range. The edit itself takes any
// text, so the owner decides what a number typed out of range means (Pos is then empty).
class SpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit SpinButton(QWidget* parent = nullptr);

  void SetBuddy(QLineEdit* buddy);
  void SetRange(int minimum, int maximum);
  // Writes the number into the buddy.
  void SetPos(int position);
  // The buddy's number when it is a decimal integer within the range, else nothing.
  std::optional<int> Pos() const;
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // One step up (+1) or down (-1) from the buddy's number, or from the last good one when the
  // buddy holds none.
  void Step(int direction);

  QLineEdit* buddy_ = nullptr;
  QToolButton* up_;
  QToolButton* down_;
  int minimum_ = 0;
  int maximum_ = 100;
  int last_good_ = 0;
};

}  // namespace tessaro
