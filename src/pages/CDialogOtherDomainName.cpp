#include "pages/CDialogOtherDomainName.h"

#include <QMenu>
#include <QProgressBar>
#include <QShowEvent>
#include <algorithm>

#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/TextFormat.h"
#include "export/ExcelExport.h"
#include "export/TxtExport.h"
#include "pages/CDialogNewOrUpdate.h"
#include "pages/DomainFilterForm.h"
#include "pages/DomainListExport.h"
#include "pages/PagingBar.h"
#include "pages/SortMarks.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKMessagebox.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "skin/MenuResource.h"
#include "skin/SkinMenu.h"
#include "store/OtherDomainStore.h"
#include "store/SqlText.h"
#include "store/SqliteDb.h"
#include "store/UsageStats.h"
#include "ui_133.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 133;
constexpr int kList = 1157;
constexpr int kTotalCount = 1134;
constexpr int kExpiringCount = 1135;
constexpr int kExpiredCount = 1136;
constexpr int kSearchButton = 1155;
constexpr int kShowAllButton = 1156;
constexpr int kRequeryButton = 1160;
constexpr int kProgressBar = 1225;
constexpr int kProgressText = 1240;
constexpr PagingBar::Ids kPagingIds{1165, 1166, 1351, 1167};
constexpr DomainFilterForm::Ids kFilterIds{
    {1170, 1140, 1141}, {1169, 1142, 1143}, 1144, 1145, 1150, 1152, 1154};

constexpr int kFirstColumnTitle = 150;
constexpr int kColumnWidths[] = {0, 100, 100, 100, 100, 100, 100, 100, 100, 150, 200};
constexpr int kColumnCount = static_cast<int>(std::size(kColumnWidths));
// Column c (1 to 10) shows field c + 1 of the record; column 0 is hidden.
constexpr int kFieldOffset = 1;

constexpr int kNotSavedText = 245;
constexpr int kNoneSelectedText = 595;
constexpr int kNoneSelectedCaption = 596;
constexpr int kBeingQueriedText = 650;
constexpr int kRequeryText = 663;
constexpr int kStopText = 664;
constexpr int kStoppingText = 665;
constexpr int kProgressFormat = 701;
constexpr int kDeleteAllText = 720;
constexpr int kDeleteAllCaption = 721;
constexpr int kNotDeletedText = 726;
constexpr int kNotDeletedCaption = 727;
constexpr int kNotStoredText = 728;
constexpr int kNotStoredCaption = 729;
constexpr char16_t kSeeUsage[] = u"see_other_domain";
constexpr char16_t kSearchUsage[] = u"search_other_domain";
constexpr char16_t kRequeryUsage[] = u"whois_research";

enum Command {
  kViewInfo = 32802,
  kAddInfo = 32807,
  kEditInfo = 32808,
  kDeleteSelected = 32809,
  kDeleteAll = 32827,
};

const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }
QString QText(int number) { return QString::fromStdU16String(Text(number)); }

void ShowNotice(int caption, int text) { ShowMessageBox(Text(caption), Text(text), kNoticeBox); }

}  // namespace

CDialogOtherDomainName::CDialogOtherDomainName(QWidget* parent)
    : CSKDialog(kTemplateId, parent, Kind::kChild),
      store_(OtherDomainStore::Instance()),
      cursor_(OtherDomainStore::kPageSize) {
  Ui::Dialog133().setupUi(this);
}

CDialogOtherDomainName::~CDialogOtherDomainName() = default;

CSKListCtrl* CDialogOtherDomainName::List() const { return Control<CSKListCtrl>(kList); }

void CDialogOtherDomainName::OnInitDialog() {
  CSKDialog::OnInitDialog();
  InsertColumns();
  filter_form_ = new DomainFilterForm(this, kFilterIds);
  paging_ = new PagingBar(this, kPagingIds, &cursor_);
  connect(paging_, &PagingBar::PageChosen, this, &CDialogOtherDomainName::Reload);
  menu_ = SkinMenu::CreatePopup(MenuResource::kFollowedPopup, this);
  connect(menu_, &QMenu::triggered, this,
          [this](QAction* action) { OnCommand(action->data().toInt()); });
  CSKListCtrl* list = List();
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this, &CDialogOtherDomainName::OnContextMenu);
  connect(list, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { OnView(index.row()); });
  connect(list->Header(), &QHeaderView::sectionClicked, this,
          &CDialogOtherDomainName::OnColumnClick);
  connect(Control<CSKImageButton>(kSearchButton), &QAbstractButton::clicked, this,
          &CDialogOtherDomainName::OnSearch);
  connect(Control<CSKImageButton>(kShowAllButton), &QAbstractButton::clicked, this,
          &CDialogOtherDomainName::OnShowAll);
  connect(Control<CSKImageButton>(kRequeryButton), &QAbstractButton::clicked, this,
          &CDialogOtherDomainName::OnRequery);
  SetResizeRules({{1301, kGrowWidth, 100},
                  {1314, kGrowWidth, 100},
                  {1315, kGrowWidth, 100},
                  {1315, kMoveY, 100},
                  {kList, kGrowBoth, 100},
                  {1165, kMoveXY, 100},
                  {1351, kMoveXY, 100},
                  {1166, kMoveXY, 100},
                  {1167, kMoveXY, 100},
                  {1168, kMoveXY, 100},
                  {kProgressBar, kMoveY, 100},
                  {kProgressText, kMoveY, 100},
                  {kRequeryButton, kMoveX, 100}});
  ShowRequeryIdle();
  paging_->Show();
}

void CDialogOtherDomainName::InsertColumns() {
  CSKListCtrl* list = List();
  for (int column = 0; column < kColumnCount; ++column) {
    list->InsertColumn(column, QText(kFirstColumnTitle + column), kColumnWidths[column]);
  }
  list->setColumnHidden(0, true);
  list->setShowGrid(true);
  list->SetTextSource([this](int row, int column) { return CellText(row, column); });
  SetSortMarks();
}

void CDialogOtherDomainName::SetSortMarks() {
  QStringList titles;
  for (int column = 0; column < kColumnCount; ++column) titles << QText(kFirstColumnTitle + column);
  ShowSortMarks(List(), titles, store_.filter());
}

QString CDialogOtherDomainName::CellText(int row, int column) const {
  if (column == 0 || row < 0 || row >= static_cast<int>(rows_.size())) return {};
  return QString::fromStdU16String(rows_[row].Field(column + kFieldOffset));
}

int CDialogOtherDomainName::RowIdAt(int row) const {
  return SqlText::ParseDecimal(rows_[row].row_id);
}

std::intptr_t CDialogOtherDomainName::OnMessage(int message, std::intptr_t wparam,
                                                std::intptr_t lparam) {
  switch (message) {
    case msg::kFollowedRow:
      // Only during Reload, which sets the list's row count once every row is in.
      if (const auto* record = reinterpret_cast<const WhoisResult*>(wparam)) {
        row_of_id_[SqlText::ParseDecimal(record->row_id)] = static_cast<int>(rows_.size());
        rows_.push_back(*record);
      }
      break;
    case msg::kFollowedExported:
      store_.ResetFilter();
      LoadFirstPage();
      RefreshCounters();
      break;
    case msg::kRequeryDomainDone:
    case msg::kRequeryDomainFailed:
      OnRequeryProgress(static_cast<int>(wparam), static_cast<std::size_t>(lparam),
                        message == msg::kRequeryDomainFailed);
      break;
    case msg::kRequeryFinished:
      OnRequeryFinished(static_cast<int>(wparam));
      break;
  }
  return 0;
}

void CDialogOtherDomainName::showEvent(QShowEvent* event) {
  CSKDialog::showEvent(event);
  if (event->spontaneous()) return;
  if (first_show_) {
    first_show_ = false;
    LoadFirstPage();
    RefreshCounters();
  } else {
    ReloadIfChangedElsewhere();
  }
  UsageStats::Bump(kSeeUsage);
}

void CDialogOtherDomainName::Reload() {
  CSKListCtrl* list = List();
  rows_.clear();
  row_of_id_.clear();
  list->SetItemCount(0);
  // Taken first: a write that comes while the rows are read makes the next show load again.
  loaded_version_ = SqliteDb::DataVersion();
  store_.GetRowsByPage(cursor_.current());  // the rows arrive as msg::kFollowedRow
  list->SetItemCount(static_cast<int>(rows_.size()));
  list->scrollToTop();
}

void CDialogOtherDomainName::RefreshCounters() {
  const std::pair<int, int> counters[] = {{kTotalCount, store_.GetTotalCount()},
                                          {kExpiringCount, store_.GetWillExpireCount()},
                                          {kExpiredCount, store_.GetExpiredCount()}};
  for (const auto& [id, count] : counters) {
    Control<CSKStatic>(id)->setText(QString::number(static_cast<unsigned>(count)));
  }
}

void CDialogOtherDomainName::LoadFirstPage() {
  cursor_.SetRowCount(store_.GetCount());
  cursor_.GoTo(1);
  paging_->Show();
  Reload();
}

// What the page shows may be stale when another thread or program wrote since it loaded
// (tessaro-cli adding or re-querying followed domains): coming back to the page shows the table
// as it is, on the same page where it still exists.
void CDialogOtherDomainName::ReloadIfChangedElsewhere() {
  if (SqliteDb::DataVersion() == loaded_version_) return;
  cursor_.SetRowCount(store_.GetCount());
  paging_->Show();
  Reload();
  RefreshCounters();
}

void CDialogOtherDomainName::OnSearch() {
  if (!filter_form_->ReadInto(&store_.filter())) return;
  UsageStats::Bump(kSearchUsage);
  LoadFirstPage();
}

void CDialogOtherDomainName::OnShowAll() {
  store_.ResetFilter();
  LoadFirstPage();
}

void CDialogOtherDomainName::OnColumnClick(int column) {
  if (column <= 0 || column >= kColumnCount) return;
  store_.filter().SortBy(column);
  SetSortMarks();
  cursor_.GoTo(1);
  paging_->Show();
  Reload();
}

void CDialogOtherDomainName::OnContextMenu(const QPoint& position) {
  CSKListCtrl* list = List();
  menu_row_ = list->rowAt(position.y());
  const bool running = store_.running();
  for (QAction* action : menu_->actions()) {
    action->setEnabled(!running || action->data().toInt() == kViewInfo);
  }
  menu_->popup(list->viewport()->mapToGlobal(position));
}

void CDialogOtherDomainName::OnCommand(int id) {
  // The menu offers only 查看信息 during a re-query; nothing else may change the rows then.
  if (store_.running() && id != kViewInfo) return;
  switch (id) {
    case kViewInfo:
      return OnView(menu_row_);
    case kAddInfo:
      return OnAdd();
    case kEditInfo:
      return OnEdit(menu_row_);
    case kDeleteSelected:
      return OnDeleteSelected();
    case kDeleteAll:
      return OnDeleteAll();
    default:
      return OnExport(id);
  }
}

void CDialogOtherDomainName::OnView(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  CDialogNewOrUpdate dialog(this);
  dialog.set_mode(CDialogNewOrUpdate::kView);
  dialog.set_key(RowIdAt(row));
  dialog.DoModal();
}

// The new row goes at the end of the last page of every followed domain, a page of its own when
// the last one is full, whatever the sort.
void CDialogOtherDomainName::OnAdd() {
  CDialogNewOrUpdate dialog(this);
  dialog.set_mode(CDialogNewOrUpdate::kAdd);
  if (dialog.DoModal() != kIdOk) return;
  WhoisResult record = dialog.Record();
  store_.ResetFilter();
  const int count = store_.GetCount();
  cursor_.SetRowCount(count);
  if (count != 0 && count % cursor_.page_size() == 0) cursor_.AddPage();
  cursor_.GoTo(cursor_.count());
  paging_->Show();
  Reload();
  int row_id = 0;
  if (!store_.InsertToOther(record, &row_id)) {
    // The page opened for the row that was not stored goes again: back to the last page.
    if (cursor_.count() != PageCursor::PageCount(count, cursor_.page_size())) {
      cursor_.SetRowCount(count);
      paging_->Show();
      Reload();
    }
    return ShowNotice(kNotSavedText, kNotSavedText);
  }
  record.row_id = SqlText::RowIdText(row_id);
  row_of_id_[row_id] = static_cast<int>(rows_.size());
  rows_.push_back(std::move(record));
  List()->SetItemCount(static_cast<int>(rows_.size()));
  RefreshCounters();
  SelectRow(static_cast<int>(rows_.size()) - 1);
}

void CDialogOtherDomainName::OnEdit(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  CDialogNewOrUpdate dialog(this);
  dialog.set_mode(CDialogNewOrUpdate::kEdit);
  dialog.set_key(RowIdAt(row));
  if (dialog.DoModal() != kIdOk) return;
  WhoisResult record = dialog.Record();
  record.row_id = rows_[row].row_id;
  if (!store_.UpdateOther(record)) return ShowNotice(kNotSavedText, kNotSavedText);
  rows_[row] = std::move(record);
  List()->RedrawItems(row, row);
  RefreshCounters();
  SelectRow(row);
}

void CDialogOtherDomainName::SelectRow(int row) {
  CSKListCtrl* list = List();
  const QModelIndex index = list->model()->index(row, 1);
  list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  list->scrollTo(index);
  list->setFocus();
}

void CDialogOtherDomainName::OnDeleteSelected() {
  std::vector<int> row_ids;
  for (int row : List()->SelectedRows()) row_ids.push_back(RowIdAt(row));
  if (row_ids.empty()) return;
  AfterDeleting(store_.DeleteFromOtherList(row_ids));
}

void CDialogOtherDomainName::OnDeleteAll() {
  if (ShowMessageBox(Text(kDeleteAllCaption), Text(kDeleteAllText), kQuestionBox) != kIdYes) {
    return;
  }
  AfterDeleting(store_.DeleteAllFromOther());
}

// After a delete the page stays where it was, or goes back to the new last page.
void CDialogOtherDomainName::AfterDeleting(bool deleted) {
  if (!deleted) return ShowNotice(kNotDeletedCaption, kNotDeletedText);
  cursor_.SetRowCount(store_.GetCount());
  paging_->Show();
  Reload();
  RefreshCounters();
  List()->setFocus();
}

void CDialogOtherDomainName::OnExport(int id) {
  std::vector<int> row_ids;
  std::vector<std::u16string> names;
  for (int row : List()->SelectedRows()) {
    row_ids.push_back(RowIdAt(row));
    names.push_back(rows_[row].domain);
  }
  ExportDomainList(id, row_ids, names,
                   {[this] { return store_.GetTotalCount(); },
                    [this](std::vector<int>* all) { store_.GetAllRowIDs(all); },
                    ExcelExport::ExportFollowedDomainsExcel, TxtExport::ExportAllFollowedNamesTxt});
}

void CDialogOtherDomainName::OnRequery() {
  if (store_.running()) {
    store_.RequestStop();
    auto* button = Control<CSKImageButton>(kRequeryButton);
    button->setText(QText(kStoppingText));
    button->setEnabled(false);  // until the run has ended
    return;
  }
  const std::vector<int> rows = List()->SelectedRows();
  if (rows.empty()) return ShowNotice(kNoneSelectedCaption, kNoneSelectedText);
  for (int row : rows) {
    rows_[row].registrant_status = Text(kBeingQueriedText);
    store_.QueueForRequery(RowIdAt(row));
  }
  List()->RedrawItems(rows.front(), rows.back());
  total_ = static_cast<int>(rows.size());
  done_ = 0;
  failed_ = 0;
  ShowRequeryProgress();
  UsageStats::Bump(kRequeryUsage);
  Control<CSKImageButton>(kRequeryButton)->setText(QText(kStopText));
  StartRequery();
}

void CDialogOtherDomainName::StartRequery() {
  if (store_.StartRequery()) return;
  // No thread could be made (the store has logged why): the rows show what is stored.
  ShowRequeryIdle();
  Reload();
}

void CDialogOtherDomainName::ShowRequeryProgress() {
  auto* text = Control<CSKStatic>(kProgressText);
  text->setText(
      QString::fromStdU16String(FormatText(Text(kProgressFormat), {total_, done_, failed_})));
  text->show();
  auto* bar = Control<QProgressBar>(kProgressBar);
  bar->setRange(0, total_);
  bar->setValue(done_);
  bar->show();
}

void CDialogOtherDomainName::ShowRequeryIdle() {
  auto* bar = Control<QProgressBar>(kProgressBar);
  bar->setValue(0);
  bar->hide();
  Control<CSKStatic>(kProgressText)->hide();
  auto* button = Control<CSKImageButton>(kRequeryButton);
  button->setText(QText(kRequeryText));
  button->setEnabled(true);
}

// Each finished domain's row shows its new record at once; only that row is drawn again.
void CDialogOtherDomainName::OnRequeryProgress(int row_id, std::size_t index, bool failed) {
  ++done_;
  if (failed) ++failed_;
  ShowRequeryProgress();
  const auto shown = row_of_id_.find(row_id);
  if (shown == row_of_id_.end()) return;
  const int row = shown->second;
  if (!store_.RequeryResult(index, &rows_[row])) return;
  List()->RedrawItems(row, row);
}

void CDialogOtherDomainName::OnRequeryFinished(int unwritten) {
  ShowRequeryIdle();
  Reload();
  RefreshCounters();
  // Answers the database refused are no success: those rows kept their old data.
  if (unwritten > 0) {
    ShowMessageBox(Text(kNotStoredCaption),
                   FormatText(Text(kNotStoredText), {std::int64_t{unwritten}}), kNoticeBox);
  }
}

}  // namespace tessaro
