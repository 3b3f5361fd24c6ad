/*
 * Shows the followed domains kept in OtherDomainStore as a paged, filtered, sortable list on
 * DomainListPage, with a hidden first column. The user can add, edit, view and delete them through
 * CDialogNewOrUpdate and the page's context commands. While LoadRows runs, the store sends each
 * row through OnMessage into rows_, and row_of_id_ maps each rowid to its position so later
 * requery results can find their row. The requery button queues the selected rows in the store,
 * starts its worker and shows progress. Each done or failed message updates the counters and
 * redraws that row from the store's result; the finish message reloads the page and reports rows
 * the database did not store.
 */
#include "pages/CDialogOtherDomainName.h"

#include <QProgressBar>
#include <algorithm>
#include <iterator>

#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/TextFormat.h"
#include "export/ExcelExport.h"
#include "export/TxtExport.h"
#include "pages/CDialogNewOrUpdate.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKMessagebox.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "skin/MenuResource.h"
#include "store/OtherDomainStore.h"
#include "store/SqlText.h"
#include "store/UsageStats.h"
#include "ui_133.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 133;
constexpr int kRequeryButton = 1160;
constexpr int kProgressBar = 1225;
constexpr int kProgressText = 1240;

constexpr DomainListPage::Layout kLayout{
    .list = 1157,
    .counters = {1134, 1135, 1136},
    .search = 1155,
    .show_all = 1156,
    .filter = {.registration = {1170, 1140, 1141},
               .expiration = {1169, 1142, 1143},
               .prefix_min = 1144,
               .prefix_max = 1145,
               .keyword = 1150,
               .position = 1152,
               .suffix = 1154},
    .paging = {.previous = 1165, .next = 1166, .label = 1351, .jump = 1167},
    .popup = MenuResource::kFollowedPopup,
    .first_sortable_column = 1,  // column 0 is hidden
    .visit_usage = u"see_other_domain",
    .search_usage = u"search_other_domain",
};

constexpr int kFirstColumnTitle = 150;
// Column 0 has width 0; kColumnCount, eleven, also sets how many titles are read from
// kFirstColumnTitle onwards.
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
constexpr char16_t kRequeryUsage[] = u"whois_research";

// Context-menu commands routed through OnPageCommand; other ids do nothing here.
enum Command {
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
    : DomainListPage(kTemplateId, OtherDomainStore::kPageSize, kLayout, parent),
      store_(OtherDomainStore::Instance()) {
  Ui::Dialog133().setupUi(this);
}

CDialogOtherDomainName::~CDialogOtherDomainName() = default;

void CDialogOtherDomainName::OnInitDialog() {
  CSKDialog::OnInitDialog();
  QStringList titles;
  for (int column = 0; column < kColumnCount; ++column) titles << QText(kFirstColumnTitle + column);
  SetUpList(titles, std::vector<int>(std::begin(kColumnWidths), std::end(kColumnWidths)));
  connect(Control<CSKImageButton>(kRequeryButton), &QAbstractButton::clicked, this,
          &CDialogOtherDomainName::OnRequery);
  SetResizeRules({{1301, kGrowWidth, 100},
                  {1314, kGrowWidth, 100},
                  {1315, kGrowWidth, 100},
                  {1315, kMoveY, 100},
                  {kLayout.list, kGrowBoth, 100},
                  {1165, kMoveXY, 100},
                  {1351, kMoveXY, 100},
                  {1166, kMoveXY, 100},
                  {1167, kMoveXY, 100},
                  {1168, kMoveXY, 100},
                  {kProgressBar, kMoveY, 100},
                  {kProgressText, kMoveY, 100},
                  {kRequeryButton, kMoveX, 100}});
  // Starts with the bar and text hidden and the button showing its idle text.
  ShowRequeryIdle();
}

DomainFilter& CDialogOtherDomainName::Filter() { return store_.filter(); }

int CDialogOtherDomainName::CountRows() { return store_.GetCount(); }

// The store delivers the page row by row (message 1228) before GetRowsByPage returns.
void CDialogOtherDomainName::LoadRows(int page) {
  rows_.clear();
  // row_of_id_ is rebuilt together with rows_, so requery results for rows not on this page find
  // no entry.
  row_of_id_.clear();
  store_.GetRowsByPage(page);
}

std::array<int, 3> CDialogOtherDomainName::Counts() {
  return {store_.GetTotalCount(), store_.GetWillExpireCount(), store_.GetExpiredCount()};
}

bool CDialogOtherDomainName::WorkerRunning() const { return store_.running(); }

QString CDialogOtherDomainName::CellText(int row, int column) const {
  // Column 0 always stays empty; column 1 reads record field 2.
  if (column == 0 || row < 0 || row >= static_cast<int>(rows_.size())) return {};
  return QString::fromStdU16String(rows_[row].Field(column + kFieldOffset));
}

int CDialogOtherDomainName::RowIdAt(int row) const {
  // As with OnView, the caller keeps row inside rows_.
  return SqlText::ParseDecimal(rows_[row].row_id);
}

DomainListWriters CDialogOtherDomainName::Writers() {
  return {[this] { return store_.GetTotalCount(); },
          [this](std::vector<int>* all) { store_.GetAllRowIDs(all); },
          ExcelExport::ExportFollowedDomainsExcel, TxtExport::ExportAllFollowedNamesTxt};
}

std::intptr_t CDialogOtherDomainName::OnMessage(int message, std::intptr_t wparam,
                                                std::intptr_t lparam) {
  switch (message) {
    case msg::kFollowedRow:
      // Only during LoadRows; the list takes the row count once every row is in.
      if (const auto* record = reinterpret_cast<const WhoisResult*>(wparam)) {
        // The index is taken before push_back, so it is the new row's position; a repeated rowid
        // maps to its later row.
        row_of_id_[SqlText::ParseDecimal(record->row_id)] = static_cast<int>(rows_.size());
        rows_.push_back(*record);
      }
      break;
    case msg::kFollowedExported:
      // The filter is cleared, so the whole table reloads from page one with fresh counters.
      store_.ResetFilter();
      LoadFirstPage();
      RefreshCounters();
      break;
    case msg::kRequeryDomainDone:
    case msg::kRequeryDomainFailed:
      // wparam carries the rowid and lparam the result's index in the store; both messages count
      // as done, the failed one also as failed.
      OnRequeryProgress(static_cast<int>(wparam), static_cast<std::size_t>(lparam),
                        message == msg::kRequeryDomainFailed);
      break;
    case msg::kRequeryFinished:
      // wparam is the number of results the database did not store.
      OnRequeryFinished(static_cast<int>(wparam));
      break;
  }
  return 0;
}

// menu_row is the row the context menu was opened on; only edit uses it.
void CDialogOtherDomainName::OnPageCommand(int id, int menu_row) {
  switch (id) {
    case kAddInfo:
      return OnAdd();
    case kEditInfo:
      return OnEdit(menu_row);
    case kDeleteSelected:
      return OnDeleteSelected();
    case kDeleteAll:
      return OnDeleteAll();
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
  // A cancel changes nothing.
  if (dialog.DoModal() != kIdOk) return;
  WhoisResult record = dialog.Record();
  // The filter is cleared, so the count covers every followed domain. Example, with a page size of
  // 50: 100 rows fill two pages, so a third, empty page is added and opened; with 99 rows, page 2
  // is opened and the row goes to its end.
  store_.ResetFilter();
  const int count = store_.GetCount();
  PageCursor& pages = cursor();
  pages.SetRowCount(count);
  if (count != 0 && count % pages.page_size() == 0) pages.AddPage();
  pages.GoTo(pages.count());
  ShowPaging();
  // Reload shows the target page before the insert, so the row appended below is the only one not
  // read from the store.
  Reload();
  int row_id = 0;
  if (!store_.InsertToOther(record, &row_id)) {
    // The page opened for the row that was not stored goes again: back to the last page.
    if (pages.count() != PageCursor::PageCount(count, pages.page_size())) {
      pages.SetRowCount(count);
      ShowPaging();
      Reload();
    }
    return ShowNotice(kNotSavedText, kNotSavedText);
  }
  // The store's new rowid is kept as text, and row_of_id_ learns it so a requery can find the row.
  record.row_id = SqlText::RowIdText(row_id);
  row_of_id_[row_id] = static_cast<int>(rows_.size());
  rows_.push_back(std::move(record));
  // Only the item count grows; the other rows are not read again.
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
  // Keeps this row's rowid whatever the editor returned, so the update targets the edited row.
  record.row_id = rows_[row].row_id;
  if (!store_.UpdateOther(record)) return ShowNotice(kNotSavedText, kNotSavedText);
  // The page shows the new data only after a successful update.
  rows_[row] = std::move(record);
  List()->RedrawItems(row, row);
  RefreshCounters();
  SelectRow(row);
}

void CDialogOtherDomainName::OnDeleteSelected() {
  std::vector<int> row_ids;
  // Rowids are gathered from rows_ first; rows_ stays unchanged until the reload after deleting.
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
  ReloadKeepingPage();
  List()->setFocus();
}

void CDialogOtherDomainName::OnRequery() {
  // The same button stops a running requery; it stays disabled until kRequeryFinished calls
  // ShowRequeryIdle.
  if (store_.running()) {
    store_.RequestStop();
    auto* button = Control<CSKImageButton>(kRequeryButton);
    button->setText(QText(kStoppingText));
    button->setEnabled(false);  // until the run has ended
    return;
  }
  const std::vector<int> rows = List()->SelectedRows();
  if (rows.empty()) return ShowNotice(kNoneSelectedCaption, kNoneSelectedText);
  // Each selected row shows the being-queried text at once and is queued by rowid.
  for (int row : rows) {
    rows_[row].registrant_status = Text(kBeingQueriedText);
    store_.QueueForRequery(RowIdAt(row));
  }
  List()->RedrawItems(rows.front(), rows.back());
  // The progress counters start afresh for each run.
  total_ = static_cast<int>(rows.size());
  done_ = 0;
  failed_ = 0;
  ShowRequeryProgress();
  UsageStats::Bump(kRequeryUsage);
  Control<CSKImageButton>(kRequeryButton)->setText(QText(kStopText));
  StartRequery();
}

void CDialogOtherDomainName::StartRequery() {
  // On success the worker runs and its progress arrives as messages.
  if (store_.StartRequery()) return;
  // No thread could be made (the store has logged why): the rows show what is stored.
  ShowRequeryIdle();
  // Reload also replaces the being-queried texts written into rows_.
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
  // A row not on the shown page is only counted.
  if (shown == row_of_id_.end()) return;
  const int row = shown->second;
  // The store fills the shown row in place; a false result leaves it and skips the redraw.
  if (!store_.RequeryResult(index, &rows_[row])) return;
  List()->RedrawItems(row, row);
}

void CDialogOtherDomainName::OnRequeryFinished(int unwritten) {
  ShowRequeryIdle();
  // Reload shows the stored data, replacing any row that still shows the being-queried text.
  Reload();
  RefreshCounters();
  // Answers the database refused are no success: those rows kept their old data.
  if (unwritten > 0) {
    ShowMessageBox(Text(kNotStoredCaption),
                   FormatText(Text(kNotStoredText), {std::int64_t{unwritten}}), kNoticeBox);
  }
}

}  // namespace tessaro
