/*
 * Implements what the domain list pages share, leaving store access and page-specific commands to
 * virtual methods. SetUpList wires the list, filter form, PagingBar and context menu. Every load
 * path ends in Reload, which empties the list, notes the database data version, asks the subclass
 * for the current page's rows and sizes the list to them. setVisible loads the rows on the first
 * show; on later shows it compares that version and reloads only after an outside write.
 */
#include "pages/DomainListPage.h"

#include <QMenu>

#include "pages/ListMenu.h"
#include "pages/SortMarks.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKStatic.h"
#include "skin/SkinMenu.h"
#include "store/DomainFilter.h"
#include "store/SqliteDb.h"
#include "store/UsageStats.h"

namespace tessaro {
namespace {

constexpr int kViewInfo = 32802;
constexpr int kFirstExport = 32782;  // 导出选中域名到TXT ... 导出全部域名到Excel
constexpr int kLastExport = 32785;

}  // namespace

// The cursor gets the page size here; its row count is set at each load.
DomainListPage::DomainListPage(unsigned template_id, int page_size, const Layout& layout,
                               QWidget* parent)
    : CSKDialog(template_id, parent, Kind::kChild), layout_(layout), cursor_(page_size) {}

DomainListPage::~DomainListPage() = default;

CSKListCtrl* DomainListPage::List() const { return Control<CSKListCtrl>(layout_.list); }

void DomainListPage::SetUpList(const QStringList& titles, const std::vector<int>& widths) {
  CSKListCtrl* list = List();
  titles_ = titles;
  for (int column = 0; column < titles.size(); ++column) {
    // widths must hold an entry for every title, since it is indexed by the same column.
    list->InsertColumn(column, titles[column], widths[column]);
    list->setColumnHidden(column, column < layout_.first_sortable_column);
  }
  list->setShowGrid(true);
  // The list asks CellText for the cells it draws, reading the rows the subclass holds.
  list->SetTextSource([this](int row, int column) { return CellText(row, column); });
  MarkSortedColumn();
  filter_form_ = new DomainFilterForm(this, layout_.filter);
  paging_ = new PagingBar(this, layout_.paging, &cursor_);
  connect(paging_, &PagingBar::PageChosen, this, &DomainListPage::Reload);
  menu_ = SkinMenu::CreatePopup(layout_.popup, this);
  connect(menu_, &QMenu::triggered, this,
          [this](QAction* action) { OnCommand(action->data().toInt()); });
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this, &DomainListPage::OnContextMenu);
  connect(list, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { OnView(index.row()); });
  connect(list->Header(), &QHeaderView::sectionClicked, this, &DomainListPage::OnColumnClick);
  connect(Control<CSKImageButton>(layout_.search), &QAbstractButton::clicked, this,
          &DomainListPage::OnSearch);
  connect(Control<CSKImageButton>(layout_.show_all), &QAbstractButton::clicked, this,
          &DomainListPage::OnShowAll);
  paging_->Show();
}

void DomainListPage::setVisible(bool visible) {
  // Only a change from hidden to shown counts; a repeated show of a visible page does nothing
  // here.
  const bool showing = visible && isHidden();
  if (showing && first_show_) {
    first_show_ = false;
    LoadFirstPage();
    RefreshCounters();
  } else if (showing) {
    ReloadIfChangedElsewhere();
  }
  // Rows are loaded before the base shows the dialog, so the first paint already has them.
  CSKDialog::setVisible(visible);
  if (showing) UsageStats::Bump(layout_.visit_usage);
}

void DomainListPage::ShowPaging() { paging_->Show(); }

void DomainListPage::LoadFirstPage() {
  cursor_.SetRowCount(CountRows());
  cursor_.GoTo(1);
  paging_->Show();
  Reload();
}

void DomainListPage::Reload() {
  CSKListCtrl* list = List();
  // The list is emptied before LoadRows replaces the held rows, so it asks for no cell while they
  // change.
  list->SetItemCount(0);
  // Taken first: a write that comes while the rows are read makes the next show load again.
  loaded_version_ = SqliteDb::DataVersion();
  LoadRows(cursor_.current());
  list->SetItemCount(RowsHeld());
  list->scrollToTop();
}

void DomainListPage::RefreshCounters() {
  const std::array<int, 3> counts = Counts();
  for (std::size_t i = 0; i < counts.size(); ++i) {
    Control<CSKStatic>(layout_.counters[i])
        ->setText(QString::number(static_cast<unsigned>(counts[i])));
  }
}

void DomainListPage::ReloadKeepingPage() {
  cursor_.SetRowCount(CountRows());
  paging_->Show();
  Reload();
  RefreshCounters();
}

// What the page shows may be stale when another thread or program wrote since it loaded
// (tessaro-cli synchronising, adding or re-querying): coming back to the page shows the table as
// it is, on the same page where it still exists.
void DomainListPage::ReloadIfChangedElsewhere() {
  if (SqliteDb::DataVersion() != loaded_version_) ReloadKeepingPage();
}

void DomainListPage::SelectRow(int row) {
  CSKListCtrl* list = List();
  // The first sortable column is used because the columns before it are hidden.
  const QModelIndex index = list->model()->index(row, layout_.first_sortable_column);
  list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // NoUpdate moves the current index without touching the selection just made.
  list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  list->scrollTo(index);
  list->setFocus();
}

void DomainListPage::OnSearch() {
  DomainFilter& filter = Filter();
  if (!filter_form_->ReadInto(&filter)) return;
  // A search that failed above neither counts nor reloads.
  ReadMoreCriteria(&filter);
  UsageStats::Bump(layout_.search_usage);
  LoadFirstPage();
}

// The filter controls keep what they show; only the store forgets the criteria.
void DomainListPage::OnShowAll() {
  Filter().ResetCriteria();
  LoadFirstPage();
}

void DomainListPage::OnColumnClick(int column) {
  // Clicks on hidden columns or past the titles are ignored.
  if (column < layout_.first_sortable_column || column >= titles_.size()) return;
  Filter().SortBy(column);
  MarkSortedColumn();
  // A new sort order starts again at page 1.
  cursor_.GoTo(1);
  paging_->Show();
  Reload();
}

void DomainListPage::MarkSortedColumn() { ShowSortMarks(List(), titles_, Filter()); }

void DomainListPage::OnContextMenu(const QPoint& position) {
  // The row is kept for the command chosen later; it is -1 when the click was below the rows.
  menu_row_ = PopUpListMenu(List(), menu_, position, WorkerRunning());
}

void DomainListPage::OnCommand(int id) {
  // Viewing runs even while the worker is busy, matching the one item PopUpListMenu leaves
  // enabled.
  if (id == kViewInfo) return OnView(menu_row_);
  // The menu offers only 查看信息 while the worker changes the table; nothing else runs then.
  if (WorkerRunning()) return;
  if (id >= kFirstExport && id <= kLastExport) return OnExport(id);
  OnPageCommand(id, menu_row_);
}

void DomainListPage::OnExport(int id) {
  std::vector<int> row_ids;
  std::vector<std::u16string> names;
  // The rowids and names are filled in the same order, so both describe the same selected rows.
  for (int row : List()->SelectedRows()) {
    row_ids.push_back(RowIdAt(row));
    names.push_back(NameAt(row));
  }
  ExportDomainList(id, row_ids, names, Writers());
}

}  // namespace tessaro
