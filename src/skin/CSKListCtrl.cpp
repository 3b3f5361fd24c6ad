/*
 * Shows a virtual list in a QTableView. A private table model keeps only column titles, alignments
 * and a row count, and asks the owner's TextSource for each cell's text when the cell is painted.
 * A private delegate paints each cell with its row colour and elided text, and draws a dotted
 * frame on the keyboard-focused row. The focus and current-change overrides repaint the viewport
 * so that frame follows the focus. The constructor wires the model to both the view and the
 * skinned header, and the public methods forward column, row and redraw calls to the model, which
 * emits the Qt signals the view needs.
 */
#include "skin/CSKListCtrl.h"

#include <QAbstractTableModel>
#include <QItemSelection>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

#include "skin/CSKHeaderCtrl.h"
#include "skin/SkinLook.h"

namespace tessaro {

// Columns and a row count; the texts come from the owner's source when a cell is drawn.
class CSKListCtrl::Model final : public QAbstractTableModel {
 public:
  // One column's header title, and the alignment used both for its header section and for its
  // cells.
  struct Column {
    QString title;
    Qt::Alignment alignment;
  };

  explicit Model(QObject* parent) : QAbstractTableModel(parent) {}

  // Only the root has rows. A flat table answers zero for any valid parent, so the view never
  // looks for children.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }

  // Without a source the cells show no text but still report their column's alignment. The index
  // comes from the view, so its column is in range.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && source_) return source_(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return int(columns_[index.column()].alignment);
    return {};
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount({})) return {};
    if (role == Qt::DisplayRole) return columns_[section].title;
    if (role == Qt::TextAlignmentRole) return int(columns_[section].alignment);
    return {};
  }

  // Clamping makes any index past the end append. The begin/end pair brackets the change, so the
  // view and the header add the section at the same place.
  void InsertColumn(int index, Column column) {
    index = std::clamp(index, 0, columnCount({}));
    beginInsertColumns({}, index, index);
    columns_.insert(columns_.begin() + index, std::move(column));
    endInsertColumns();
  }

  QString Title(int index) const {
    return index >= 0 && index < columnCount({}) ? columns_[index].title : QString();
  }

  // An out-of-range index is ignored. headerDataChanged makes the header repaint just this one
  // section.
  void SetTitle(int index, const QString& title) {
    if (index < 0 || index >= columnCount({})) return;
    columns_[index].title = title;
    emit headerDataChanged(Qt::Horizontal, index, index);
  }

  // A new source may change every text, so every row is marked changed. With no rows, Redraw gets
  // last = -1 and does nothing.
  void SetSource(TextSource source) {
    source_ = std::move(source);
    Redraw(0, rows_ - 1);
  }

  // Negative counts become zero. Growing from 3 to 5 inserts rows 3..4, and shrinking from 5 to 2
  // removes rows 2..4, so the selection model drops only the removed rows.
  void SetRows(int rows) {
    rows = std::max(rows, 0);
    if (rows > rows_) {
      beginInsertRows({}, rows_, rows - 1);
      rows_ = rows;
      endInsertRows();
    } else if (rows < rows_) {
      beginRemoveRows({}, rows, rows_ - 1);
      rows_ = rows;
      endRemoveRows();
    }
  }

  // Clamps the range to existing rows: Redraw(-5, 100) with 10 rows marks rows 0..9. An empty
  // range, or a list without columns, emits nothing, because there is no last column to name in
  // the range.
  void Redraw(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, rows_ - 1);
    if (first > last || columns_.empty()) return;
    emit dataChanged(index(first, 0), index(last, columnCount({}) - 1), {Qt::DisplayRole});
  }

 private:
  std::vector<Column> columns_;
  int rows_ = 0;
  // Asked on every DisplayRole request, so it runs once per painted cell. It may be empty; data()
  // checks it first.
  TextSource source_;
};

// Paints a cell: highlight when selected, else the odd-row colour or white, and the text one
// blank in from both sides, single line with an ellipsis.
class CSKListCtrl::RowDelegate final : public QStyledItemDelegate {
 public:
  explicit RowDelegate(CSKListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The fill goes down first so the text and the focus frame are drawn over it. Selection takes
    // precedence over the alternating row colours.
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = list_->palette();
    const QColor fill = selected               ? palette.color(QPalette::Highlight)
                        : index.row() % 2 == 1 ? CSKListCtrl::OddRowColor()
                                               : CSKListCtrl::EvenRowColor();
    painter->fillRect(option.rect, fill);
    // One blank's width of padding on each side. A column narrower than two blanks paints only its
    // fill, with no text and no focus frame.
    const int blank = option.fontMetrics.horizontalAdvance(QLatin1Char(' '));
    const QRect area = option.rect.adjusted(blank, 0, -blank, 0);
    if (area.width() <= 0) return;
    const QString text = index.data(Qt::DisplayRole).toString();
    // Only the horizontal bits of the stored alignment are kept. Text is always centred
    // vertically, and no horizontal bit means left.
    const auto alignment = static_cast<Qt::Alignment>(index.data(Qt::TextAlignmentRole).toInt()) &
                           (Qt::AlignRight | Qt::AlignHCenter);
    painter->setFont(option.font);
    painter->setPen(selected ? palette.color(QPalette::HighlightedText) : list_->TextColor());
    painter->drawText(area, (alignment ? alignment : Qt::AlignLeft) | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
    // Each cell draws its own share of the frame, so a row's frame is complete only after every
    // visible cell of that row is painted.
    if (list_->ShowsFocusRow(index.row())) DrawFocusEdges(painter, option.rect, index.column());
  }

  // A dotted frame around the whole focused row, drawn cell by cell.
  void DrawFocusEdges(QPainter* painter, const QRect& cell, int column) const {
    // The frame is inset by one pixel at the right and bottom to stay inside the cell. Top and
    // bottom edges go on every cell, the left edge only on column 0 and the right edge only on the
    // last column, so neighbouring cells join into one rectangle.
    painter->setPen(QPen(list_->palette().color(QPalette::Text), 1, Qt::DotLine));
    const QRect edge = cell.adjusted(0, 0, -1, -1);
    painter->drawLine(edge.topLeft(), edge.topRight());
    painter->drawLine(edge.bottomLeft(), edge.bottomRight());
    if (column == 0) painter->drawLine(edge.topLeft(), edge.bottomLeft());
    if (column == list_->ColumnCount() - 1) painter->drawLine(edge.topRight(), edge.bottomRight());
  }

 private:
  CSKListCtrl* list_;
};

// All three conditions must hold. With no current index, the row is -1 and matches no row.
bool CSKListCtrl::ShowsFocusRow(int row) const {
  return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange) &&
         currentIndex().row() == row;
}

// The focus frame spans the whole row, more than the cell Qt repaints on a focus change.
void CSKListCtrl::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  viewport()->update();
}

void CSKListCtrl::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}

// Repaints the whole viewport so the frame leaves the old row and appears on the new one, not just
// in the two cells Qt updates.
void CSKListCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  viewport()->update();
}

// The model is parented to the list, so it is deleted with the list. The header is given the same
// model, so its sections follow the model's columns.
CSKListCtrl::CSKListCtrl(QWidget* parent)
    : QTableView(parent), model_(new Model(this)), header_(new CSKHeaderCtrl(this)) {
  setModel(model_);
  setHorizontalHeader(header_);
  header_->setModel(model_);
  setItemDelegate(new RowDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  // Tab leaves the list for the next control, as from any list; the arrow keys move in it.
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  // Fixed mode keeps every row at kRowHeight; the user cannot drag row heights.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  // The last column keeps its own width instead of stretching to fill the remaining space.
  header_->setStretchLastSection(false);
  header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header_->setFixedHeight(26);
  // Scrolls horizontally by pixels, so a wide column doesn't jump out of view all at once.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

CSKListCtrl::~CSKListCtrl() = default;

// The header colours start from defaults (a light grey bottom line and black text) that ReadColor
// may overwrite; text_color_ starts from its current value. The repaint puts the new text colour
// on the cells.
void CSKListCtrl::ApplySkin(const std::u16string& section) {
  SkinLook::ReadColor(section, u"text_color", 255, &text_color_);
  QColor bottom_line(213, 213, 213);
  SkinLook::ReadColor(section, u"hd_bt_color", 255, &bottom_line);
  header_->SetBottomLineColor(bottom_line);
  QColor header_text(Qt::black);
  SkinLook::ReadColor(section, u"hd_text_color", 255, &header_text);
  header_->SetTextColor(header_text);
  viewport()->update();
}

// Clamped here as well as in the model, so setColumnWidth sizes the column where it actually went.
// For example, InsertColumn(99, ...) with 3 columns sizes column 3.
void CSKListCtrl::InsertColumn(int index, const QString& title, int width,
                               Qt::Alignment alignment) {
  index = std::clamp(index, 0, ColumnCount());
  model_->InsertColumn(index, {title, alignment});
  setColumnWidth(index, width);
}

int CSKListCtrl::ColumnCount() const { return model_->columnCount({}); }

QString CSKListCtrl::ColumnTitle(int index) const { return model_->Title(index); }

void CSKListCtrl::SetColumnTitle(int index, const QString& title) {
  model_->SetTitle(index, title);
}

void CSKListCtrl::SetTextSource(TextSource source) { model_->SetSource(std::move(source)); }

void CSKListCtrl::SetItemCount(int count) { model_->SetRows(count); }

int CSKListCtrl::ItemCount() const { return model_->rowCount({}); }

void CSKListCtrl::RedrawItems(int first, int last) { model_->Redraw(first, last); }

// From the selection's ranges, so that a selection of every row of a long list costs no index
// per row.
std::vector<int> CSKListCtrl::SelectedRows() const {
  std::vector<int> rows;
  const QItemSelection selection = selectionModel()->selection();
  for (const QItemSelectionRange& range : selection) {
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  }
  // Ranges can overlap or come out of order after extended selections, so the rows are sorted and
  // duplicates removed. With no selection the result is empty.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

}  // namespace tessaro
