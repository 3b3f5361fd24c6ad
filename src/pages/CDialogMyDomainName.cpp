/*
 * Shows the owned domains held by MyDomainStore as a paged, filtered, sortable list built on
 * DomainListPage. It adds a fixed status filter, group and template filters refilled from the
 * store, and a button that starts and stops DomainSync. While LoadRows runs, the store pushes each
 * row of the page through OnMessage into rows_, and CellText, RowIdAt and OnView read the rows
 * from there. Synchronisation progress also arrives as messages: each phase resets the progress
 * bar's range and text. The end message restores the idle button and, unless the user asked to
 * stop, reloads filters, page and counters and shows the run's log.
 */
#include "pages/CDialogMyDomainName.h"

#include <QComboBox>
#include <QProgressBar>
#include <algorithm>
#include <climits>
#include <initializer_list>

#include "base/Messages.h"
#include "base/StrRes.h"
#include "export/ExcelExport.h"
#include "export/TxtExport.h"
#include "pages/CDialogSeeMyInfo.h"
#include "pages/CDialogUpdateLog.h"
#include "registrar/AccountStore.h"
#include "registrar/DomainSync.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKMessagebox.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "skin/MenuResource.h"
#include "store/MyDomainStore.h"
#include "store/SqlText.h"
#include "store/UsageStats.h"
#include "ui_132.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 132;
constexpr int kStatusBox = 1131;
constexpr int kTemplateBox = 1130;
constexpr int kGroupBox = 1128;
constexpr int kSyncButton = 1116;
constexpr int kProgressBar = 1161;
constexpr int kProgressText = 1214;

constexpr DomainListPage::Layout kLayout{
    .list = 1182,
    .counters = {1183, 1184, 1185},
    .search = 1203,
    .show_all = 1204,
    .filter = {.registration = {1186, 1190, 1198},
               .expiration = {1187, 1191, 1199},
               .prefix_min = 1192,
               .prefix_max = 1200,
               .keyword = 1193,
               .position = 1201,
               .suffix = 1202},
    .paging = {.previous = 1176, .next = 1178, .label = 1352, .jump = 1180},
    .popup = MenuResource::kMyDomainsPopup,
    .first_sortable_column = 0,
    .visit_usage = u"see_my_domain",
    .search_usage = u"search_my_domain",
};

constexpr int kFirstStatusText = 300;  // 300 every status, then 301 to 309
constexpr int kStatusCount = 10;
constexpr int kEveryGroupText = 400;
constexpr int kNoGroupText = 401;
constexpr int kEveryTemplateText = 403;
constexpr int kNoAccountText = 430;
constexpr int kNoAccountCaption = 431;
constexpr int kSyncingText = 530;
constexpr int kDownloadingText = 531;
constexpr int kComparingText = 532;
constexpr int kSyncText = 660;
constexpr int kStopSyncText = 661;
constexpr int kStoppingText = 662;
constexpr char16_t kSyncItem[] = u"syn_my_domain";

// The twelve columns: title, width and the record field shown; the column number is also the
// store's sort column. The two dates are date-times, and their columns at least as wide as one.
struct Column {
  int title;
  int width;
  // Pointer to member: CellText reads rows_[row].*field, so each column must show a u16string
  // field of MyDomainRecord.
  std::u16string MyDomainRecord::*field;
  // Only widens the column in OnInitDialog; the cell text is the stored string unchanged.
  bool date_time = false;
};
// CellText indexes this array directly by list column, so the titles built from it in OnInitDialog
// fix the list at twelve columns.
constexpr Column kColumns[] = {
    {261, 100, &MyDomainRecord::domain_name},
    {262, 100, &MyDomainRecord::status},
    {263, 100, &MyDomainRecord::registrant_organization},
    {264, 100, &MyDomainRecord::registrant_name},
    {265, 120, &MyDomainRecord::registration_date, true},
    {266, 120, &MyDomainRecord::expiration_date, true},
    {267, 100, &MyDomainRecord::template_name},
    {268, 100, &MyDomainRecord::my_group},
    {269, 150, &MyDomainRecord::name_server},
    {271, 100, &MyDomainRecord::is_auto_renew},
    {275, 100, &MyDomainRecord::name_remarks},
    {276, 100, &MyDomainRecord::varnel_id},
};

// Looks a resource string up by number in the process-wide StrRes; QText converts it for Qt
// widgets.
const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }
QString QText(int number) { return QString::fromStdU16String(Text(number)); }

// Refills a filter box: its "every" entries, then the store's values (the empty one is no
// entry). What the box showed stays shown, typed or chosen, so a refill never changes the
// filter the user sees.
void Refill(QComboBox* box, std::initializer_list<int> first_entries,
            const std::vector<std::u16string>& values) {
  // clear() empties the box, so the text it showed is kept first.
  const QString shown = box->currentText();
  box->clear();
  for (int text : first_entries) box->addItem(QText(text));
  for (const std::u16string& value : values) {
    if (!value.empty()) box->addItem(QString::fromStdU16String(value));
  }
  // An empty shown text selects the first every-entry; otherwise an exact match is chosen.
  // Example: shown "web", first entries every and none, store values {"", "mail", "web"} give
  // every, none, mail, web, so index 3.
  const int index = shown.isEmpty() ? 0 : box->findText(shown, Qt::MatchExactly);
  if (index >= 0) {
    box->setCurrentIndex(index);
  } else {
    // A text no longer among the entries, typed or a removed value, stays in the edit field with
    // no item selected.
    box->setCurrentIndex(-1);
    box->setEditText(shown);
  }
}

}  // namespace

// Binds the process-wide store and synchronisation objects; the shared page gets the template id,
// the store's page size and the control layout.
CDialogMyDomainName::CDialogMyDomainName(QWidget* parent)
    : DomainListPage(kTemplateId, MyDomainStore::kPageSize, kLayout, parent),
      store_(MyDomainStore::Instance()),
      sync_(DomainSync::Instance()) {
  // Creates the template's controls, which every Control lookup by id depends on.
  Ui::Dialog132().setupUi(this);
}

CDialogMyDomainName::~CDialogMyDomainName() = default;

void CDialogMyDomainName::OnInitDialog() {
  CSKDialog::OnInitDialog();
  // The two dates are date-times, and their columns at least as wide as one; the text of a cell
  // stands one blank in from both sides.
  const QFontMetrics metrics = List()->fontMetrics();
  // Example: if the sample measures 130 pixels and a blank 3, date_time is 139, so both date
  // columns widen from 120 to 139.
  const int date_time = metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) +
                        3 * metrics.horizontalAdvance(u' ');
  QStringList titles;
  std::vector<int> widths;
  for (const Column& column : kColumns) {
    titles << QText(column.title);
    widths.push_back(column.date_time ? std::max(column.width, date_time) : column.width);
  }
  // Hands titles and widths to DomainListPage, whose list then asks CellText for each visible
  // cell.
  SetUpList(titles, widths);
  // Status entries are fixed texts; groups and templates come from the store and are refilled on
  // every reload.
  FillStatuses();
  FillGroupsAndTemplates();
  connect(Control<CSKImageButton>(kSyncButton), &QAbstractButton::clicked, this,
          &CDialogMyDomainName::OnSyncButton);
  // Each rule names a control id and how it follows the dialog's resizing; control 1316 has two
  // rules, so it both grows in width and moves down.
  SetResizeRules({{1302, kGrowWidth, 100},
                  {1313, kGrowWidth, 100},
                  {1316, kGrowWidth, 100},
                  {1316, kMoveY, 100},
                  {kLayout.list, kGrowBoth, 100},
                  {1176, kMoveXY, 100},
                  {1352, kMoveXY, 100},
                  {1178, kMoveXY, 100},
                  {1181, kMoveXY, 100},
                  {1180, kMoveXY, 100},
                  {kProgressText, kMoveY, 100},
                  {kProgressBar, kMoveY, 100},
                  {kSyncButton, kMoveX, 100}});
  // The progress widgets show only while a synchronisation runs: OnSyncButton shows them and
  // ShowSyncIdle hides them again.
  Control(kProgressBar)->hide();
  Control(kProgressText)->hide();
}

void CDialogMyDomainName::FillStatuses() {
  // Called only from OnInitDialog; unlike Refill, it does not clear the box first.
  auto* box = Control<QComboBox>(kStatusBox);
  for (int i = 0; i < kStatusCount; ++i) box->addItem(QText(kFirstStatusText + i));
  box->setCurrentIndex(0);
}

void CDialogMyDomainName::FillGroupsAndTemplates() {
  // Each Load call must come before the matching store list is read, since Refill copies that
  // list.
  store_.LoadGroup();
  Refill(Control<QComboBox>(kGroupBox), {kEveryGroupText, kNoGroupText}, store_.groups());
  store_.LoadTemplate();
  Refill(Control<QComboBox>(kTemplateBox), {kEveryTemplateText}, store_.templates());
}

// The filter lives in the store, so the shared page's criteria and the store's queries use one
// object; ResetFilter clears it for both.
DomainFilter& CDialogMyDomainName::Filter() { return store_.filter(); }

int CDialogMyDomainName::CountRows() { return store_.GetCount(); }

// The store delivers the page row by row (message 1230) before GetRowsByPage returns.
void CDialogMyDomainName::LoadRows(int page) {
  // Cleared first because OnMessage appends every delivered row; without this the new page would
  // follow the old one.
  rows_.clear();
  store_.GetRowsByPage(page);
}

// Order is total, will expire, expired, matching the three counter controls in kLayout.
std::array<int, 3> CDialogMyDomainName::Counts() {
  return {store_.GetTotalCount(), store_.GetWillExpireCount(), store_.GetExpiredCount()};
}

// Reports the synchronisation thread as this page's worker.
bool CDialogMyDomainName::WorkerRunning() const { return sync_.running(); }

QString CDialogMyDomainName::CellText(int row, int column) const {
  // A row outside rows_ yields an empty cell.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  return QString::fromStdU16String(rows_[row].*kColumns[column].field);
}

// row_id is held as text; ParseDecimal turns it into the integer rowid. Callers pass a row already
// checked against rows_, as OnView does.
int CDialogMyDomainName::RowIdAt(int row) const { return SqlText::ParseDecimal(rows_[row].row_id); }

// The total count and every rowid come from the store, not from the page shown.
DomainListWriters CDialogMyDomainName::Writers() {
  return {[this] { return store_.GetTotalCount(); },
          [this](std::vector<int>* all) { store_.GetAllRowIDs(all); },
          ExcelExport::ExportMyDomainsExcel, TxtExport::ExportAllMyNamesTxt};
}

void CDialogMyDomainName::ReloadEverything() {
  // Groups and templates come first, so a filter naming a removed value keeps its text; then come
  // the first page and the counters.
  FillGroupsAndTemplates();
  LoadFirstPage();
  RefreshCounters();
}

// lparam is ignored and the result is always 0.
std::intptr_t CDialogMyDomainName::OnMessage(int message, std::intptr_t wparam, std::intptr_t) {
  switch (message) {
    case msg::kMyDomainRow:
      // The record behind wparam is copied into rows_; a null wparam adds nothing.
      if (wparam != 0) rows_.push_back(*reinterpret_cast<const MyDomainRecord*>(wparam));
      break;
    case msg::kSyncFinished:
      OnSyncFinished();
      break;
    case msg::kSyncAccountBegins:
      ShowSyncText(kSyncingText);
      break;
    case msg::kSyncFullBegins:
      // wparam is the number of records to download; SetProgressRange clamps it into int range.
      SetProgressRange(wparam);
      ShowSyncText(kDownloadingText);
      break;
    case msg::kSyncCompareBegins:
      // The name list is the first of five steps of a comparison.
      SetProgressRange(std::int64_t{wparam} * 5);
      ShowSyncText(kComparingText);
      break;
    case msg::kSyncRecordsReceived:
    case msg::kSyncEntriesReceived:
      // The worker reports a running count, set directly as the bar's value within the range set
      // above.
      Control<QProgressBar>(kProgressBar)->setValue(static_cast<int>(wparam));
      break;
    case msg::kSyncFetchChanged:
    case msg::kSyncFetchNew:
    case msg::kSyncListRemoved:
    case msg::kSyncWriteChanges:
      // kSyncFetchChanged gives 2 fifths, and each later message adds one per step of its distance
      // from it; with a range of 1000 the first reads 400.
      SetProgressFifths(message - msg::kSyncFetchChanged + 2);
      break;
    case msg::kMyDomainsReload:
      // Keeps the store's filter, unlike the end of a synchronisation.
      ReloadEverything();
      break;
  }
  return 0;
}

void CDialogMyDomainName::ReadMoreCriteria(DomainFilter* filter) {
  // The shown texts are passed as they stand, every-entries and typed text included.
  filter->status = Control<QComboBox>(kStatusBox)->currentText().toStdU16String();
  filter->group = Control<QComboBox>(kGroupBox)->currentText().toStdU16String();
  filter->template_name = Control<QComboBox>(kTemplateBox)->currentText().toStdU16String();
}

void CDialogMyDomainName::OnView(int row) {
  // RowIdAt has no bounds check of its own, so the row is checked here.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  CDialogSeeMyInfo dialog(this);
  dialog.set_row_id(RowIdAt(row));
  dialog.DoModal();
}

void CDialogMyDomainName::OnSyncButton() {
  auto* button = Control<CSKImageButton>(kSyncButton);
  // The button toggles: while a run is going it requests a stop and stays disabled until
  // kSyncFinished calls ShowSyncIdle.
  if (sync_.running()) {
    sync_.RequestStop();
    stop_requested_ = true;
    button->setText(QText(kStoppingText));
    button->setEnabled(false);  // until the worker has ended
    return;
  }
  // Counted before the account check, so a click with no account still counts.
  UsageStats::Bump(kSyncItem);
  if (AccountStore::Count() == 0) {
    ShowMessageBox(Text(kNoAccountCaption), Text(kNoAccountText), kNoticeBox);
    return;
  }
  // Cleared before the start, so this run's end reloads the page unless the user stops it.
  stop_requested_ = false;
  if (!sync_.Start()) return;  // no thread could be made; nothing runs
  // The progress text stays empty until the first phase message sets it.
  Control(kProgressBar)->show();
  Control(kProgressText)->show();
  button->setText(QText(kStopSyncText));
}

void CDialogMyDomainName::ShowSyncIdle() {
  auto* bar = Control<QProgressBar>(kProgressBar);
  bar->hide();
  bar->setValue(0);
  auto* text = Control<CSKStatic>(kProgressText);
  text->hide();
  text->setText(QString());
  auto* button = Control<CSKImageButton>(kSyncButton);
  button->setText(QText(kSyncText));
  button->setEnabled(true);
}

// "ID" and the account in hand, then what happens to it.
void CDialogMyDomainName::ShowSyncText(int text) {
  // Example: account "abc" gives "IDabc" followed directly by the phase text, with no separator
  // added.
  Control<CSKStatic>(kProgressText)
      ->setText(QString::fromStdU16String(u"ID" + sync_.current_account() + Text(text)));
}

void CDialogMyDomainName::SetProgressRange(std::int64_t maximum) {
  auto* bar = Control<QProgressBar>(kProgressBar);
  // QProgressBar takes int, so a negative count becomes 0 and anything above INT_MAX becomes
  // INT_MAX; the value restarts at 0.
  bar->setRange(0, static_cast<int>(std::clamp<std::int64_t>(maximum, 0, INT_MAX)));
  bar->setValue(0);
}

void CDialogMyDomainName::SetProgressFifths(int fifths) {
  auto* bar = Control<QProgressBar>(kProgressBar);
  // Widened to 64 bits before multiplying, so a maximum near INT_MAX cannot overflow; maximum 1000
  // and fifths 3 give 600.
  bar->setValue(static_cast<int>(std::int64_t{bar->maximum()} * fifths / 5));
}

// A run the user stopped changes nothing on the page; a finished one shows the table as it now
// is, with the store's filter cleared, and its log.
void CDialogMyDomainName::OnSyncFinished() {
  // The idle state returns in both cases, which also re-enables a button disabled by a stop
  // request.
  ShowSyncIdle();
  if (stop_requested_) return;
  store_.ResetFilter();
  ReloadEverything();
  // Shown after the reload, so the table behind the log already reflects the run.
  CDialogUpdateLog dialog(this);
  dialog.set_log(sync_.log());
  dialog.DoModal();
}

}  // namespace tessaro
