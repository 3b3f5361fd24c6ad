#pragma once

#include <QColor>
#include <QHeaderView>

namespace tessaro {

// The header of a skinned list: pictures for the items in their normal, hover, pressed and sorted
// looks (section list of the UI configuration) with separators between the items. Without the
// normal or the separator picture it stays unpainted. Clicks still reach the list.
class CSKHeaderCtrl : public QHeaderView {
  Q_OBJECT

 public:
  explicit CSKHeaderCtrl(QWidget* parent = nullptr);

  // The column painted as sorted, -1 for none; the owner sets it after sorting.
  void SetSortedItem(int item);
  int SortedItem() const { return sorted_item_; }
  int HoverItem() const { return hover_item_; }
  int PressedItem() const { return pressed_item_; }
  void SetBottomLineColor(const QColor& color) { bottom_line_color_ = color; }
  void SetTextColor(const QColor& color) { text_color_ = color; }

  // The index of the item under the point, or the item count when there is none.
  int HitTest(QPoint point) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  bool IsItem(int index) const { return index >= 0 && index < count(); }
  QRect ItemRect(int index) const;
  void DrawItemText(QPainter& painter, int index) const;

  QColor bottom_line_color_{213, 213, 213};
  QColor text_color_{Qt::black};
  int sorted_item_ = -1;
  int hover_item_ = -1;
  int pressed_item_ = -1;
};

}  // namespace tessaro
