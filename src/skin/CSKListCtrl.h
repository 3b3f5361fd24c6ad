#pragma once

#include <QColor>
#include <QTableView>
#include <functional>
#include <vector>

#include "skin/SkinnedControl.h"

namespace tessaro {

class CSKHeaderCtrl;

// A skinned virtual list: full-row selection, fixed 22-pixel rows in alternating colours and a
// skinned header. It holds no texts: the owner sets the row count and answers for each cell when
// it is drawn, so a list of a million rows shows at once.
class CSKListCtrl : public QTableView, public SkinnedControl {
  Q_OBJECT

 public:
  using TextSource = std::function<QString(int row, int column)>;
  static constexpr int kRowHeight = 22;

  explicit CSKListCtrl(QWidget* parent = nullptr);
  ~CSKListCtrl() override;

  void ApplySkin(const std::u16string& section) override;

  // Adds a column before `index` (at the end when index >= ColumnCount()). The alignment is
  // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
  void InsertColumn(int index, const QString& title, int width,
                    Qt::Alignment alignment = Qt::AlignLeft);
  int ColumnCount() const;
  QString ColumnTitle(int index) const;
  void SetColumnTitle(int index, const QString& title);
  void SetTextSource(TextSource source);
  // Sets the number of rows; selected rows that still exist stay selected.
  void SetItemCount(int count);
  int ItemCount() const;
  // Draws the rows again (their texts changed).
  void RedrawItems(int first, int last);
  // The selected rows in ascending order.
  std::vector<int> SelectedRows() const;

  CSKHeaderCtrl* Header() const { return header_; }
  // Whether the row draws the focus frame: it is current, the list has the focus, and the
  // keyboard moved the focus in this window.
  bool ShowsFocusRow(int row) const;
  QColor TextColor() const { return text_color_; }
  static QColor OddRowColor() { return QColor(246, 247, 249); }
  static QColor EvenRowColor() { return QColor(Qt::white); }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  class Model;
  class RowDelegate;

  Model* model_;
  CSKHeaderCtrl* header_;
  QColor text_color_{Qt::black};
};

}  // namespace tessaro
