/*
 * Drives the query page over the QueryEngine singleton, which holds the rows. The list is virtual:
 * it asks CellText for each visible cell and learns its size through RefreshRowCount after each
 * change to the engine's rows. Starting reads the three spin settings into Configure, records the
 * totals and starts the engine. Progress then comes only through OnMessage: each finished or
 * failed item bumps done_ and failed_ and redraws its row, and the run-finished message returns
 * the page to idle, with run_shown_ tying the button to those messages. Sorting, the menu's
 * commands and exports read or change the engine's list, and changes are refused while a run goes
 * on.
 */
#include "pages/CDialogSearchDomainName.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QProgressBar>
#include <algorithm>
#include <filesystem>

#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/TextFormat.h"
#include "export/ExcelExport.h"
#include "export/ResultSelection.h"
#include "export/TxtExport.h"
#include "listtools/DomainGenerator.h"
#include "pages/BusyCursor.h"
#include "pages/CDialogAddSearchDomain.h"
#include "pages/CDialogNewOrUpdate.h"
#include "pages/ExportFileDialog.h"
#include "pages/ListMenu.h"
#include "pages/ShowExportResult.h"
#include "query/QueryEngine.h"
#include "skin/CSKEdit.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKMessagebox.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "skin/MenuResource.h"
#include "skin/SkinMenu.h"
#include "skin/SpinButton.h"
#include "store/OtherDomainStore.h"
#include "store/UsageStats.h"
#include "ui_131.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 131;
constexpr int kList = 1088;
constexpr int kDetailCheck = 1162;
constexpr int kTipIcon = 1356;
constexpr int kProgressText = 1239;
constexpr int kProgressBar = 1224;
constexpr int kStartButton = 1098;

// A run setting: its edit and up-down control, the range the page accepts, the first value and
// the text that refuses a value out of range.
struct RunSetting {
  int edit;
  int spin;
  int minimum;
  int maximum;
  int initial;
  int refusal;
};
constexpr RunSetting kThreads{1093, 1092, 1, 15, QueryEngine::kDefaultThreads, 172};
constexpr RunSetting kAttempts{1097, 1096, 1, 30, QueryEngine::kDefaultAttempts, 173};
constexpr RunSetting kDelay{1095, 1094, 0, 10, 0, 174};
// ApplyRunSettings reads these in this order and passes them to Configure as threads, attempts,
// delay, so the order here must stay.
constexpr const RunSetting* kRunSettings[] = {&kThreads, &kAttempts, &kDelay};
constexpr int kSettingsCaption = 170;

constexpr int kStartText = 133;
constexpr int kStopText = 134;
constexpr int kStoppingText = 139;
constexpr int kProgressFormat = 700;
constexpr int kNothingPendingCaption = 175;
constexpr int kNothingPendingText = 176;
constexpr int kRunningCaption = 190;
constexpr int kRunningText = 191;
constexpr int kUnfinishedText = 718;
constexpr int kUnfinishedCaption = 719;
constexpr int kNoneSelectedText = 202;
constexpr int kNoneSelectedCaption = 203;
constexpr int kNotFollowedCaption = 245;
constexpr int kNotFollowedText = 725;
constexpr int kManyRowsText = 724;
constexpr int kManyRowsCaption = 571;
constexpr int kExportFailedCaption = 514;
constexpr char16_t kNoUnregisteredText[] = u"不存在未注册域名";
constexpr char16_t kUsageItem[] = u"whois_search";
// Older spreadsheet programs show no more rows than this in one sheet.
constexpr size_t kOldSheetRows = 65535;

constexpr int kFirstColumnTitle = 150;
// Eleven widths, one per column; kColumnCount follows this table, so a new column needs a width
// here and a title string at kFirstColumnTitle plus its index.
constexpr int kColumnWidths[] = {50, 100, 100, 100, 100, 100, 100, 100, 100, 150, 200};
constexpr int kColumnCount = static_cast<int>(std::size(kColumnWidths));
// Column c (1 to 10) shows field c + 1 of the item; column 0 the row number.
constexpr int kFieldOffset = 1;

// Menu actions carry these numbers as their data; OnCommand sends each id it does not name to
// OnExport.
enum Command {
  kExportSelectedTxt = 32782,
  kExportSelectedExcel = 32783,
  kExportAllTxt = 32784,
  kExportAllExcel = 32785,
  kExportToFollowed = 32799,
  kClearList = 32800,
  kDeleteSelected = 32801,
  kViewInfo = 32802,
  kAddNames = 32815,
  kExportUnregisteredTxt = 32824,
  kExportUnregisteredExcel = 32825,
};

// Which rows an export writes, and whether to a workbook or a TXT list.
enum class Rows { kSelected, kAll, kUnregistered };
struct ExportCommand {
  int id;
  Rows rows;
  bool workbook;
};
// OnExport finds a command here by id, and ignores any id missing from this table.
constexpr ExportCommand kExports[] = {
    {kExportSelectedTxt, Rows::kSelected, false},
    {kExportSelectedExcel, Rows::kSelected, true},
    {kExportAllTxt, Rows::kAll, false},
    {kExportAllExcel, Rows::kAll, true},
    {kExportUnregisteredTxt, Rows::kUnregistered, false},
    {kExportUnregisteredExcel, Rows::kUnregistered, true},
};

const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }
QString QText(int number) { return QString::fromStdU16String(Text(number)); }

void ShowNotice(int caption, int text) { ShowMessageBox(Text(caption), Text(text), kNoticeBox); }

}  // namespace

CDialogSearchDomainName::CDialogSearchDomainName(QWidget* parent)
    : CSKDialog(kTemplateId, parent, Kind::kChild), engine_(QueryEngine::Instance()) {
  Ui::Dialog131().setupUi(this);
}

CDialogSearchDomainName::~CDialogSearchDomainName() = default;

CSKListCtrl* CDialogSearchDomainName::List() const { return Control<CSKListCtrl>(kList); }

void CDialogSearchDomainName::OnInitDialog() {
  CSKDialog::OnInitDialog();
  InsertColumns();
  SetUpRunSettings();
  SetUpToolTips();
  // Each action's data is its command id, so every menu item runs through OnCommand.
  menu_ = SkinMenu::CreatePopup(MenuResource::kQueryPopup, this);
  connect(menu_, &QMenu::triggered, this,
          [this](QAction* action) { OnCommand(action->data().toInt()); });
  CSKListCtrl* list = List();
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this,
          &CDialogSearchDomainName::OnContextMenu);
  // A double-click views the clicked row; OnViewInfo checks the row against the engine's count.
  connect(list, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { OnViewInfo(index.row()); });
  connect(list->Header(), &QHeaderView::sectionClicked, this,
          &CDialogSearchDomainName::OnColumnClick);
  connect(Control<CSKImageButton>(kStartButton), &QAbstractButton::clicked, this,
          &CDialogSearchDomainName::OnStartStop);
  SetResizeRules({{kList, kGrowBoth, 100},
                  {kStartButton, kMoveX, 100},
                  {kProgressText, kMoveX, 100},
                  {kProgressBar, kMoveX, 100}});
  // The page starts idle, then sizes the list to what the engine already holds.
  ShowIdle();
  RefreshRowCount();
}

void CDialogSearchDomainName::InsertColumns() {
  CSKListCtrl* list = List();
  for (int column = 0; column < kColumnCount; ++column) {
    // Titles are consecutive strings from kFirstColumnTitle, with column 0 taking the first.
    list->InsertColumn(column, QText(kFirstColumnTitle + column), kColumnWidths[column]);
  }
  list->setShowGrid(true);
  // The list keeps no text of its own; it asks CellText for each cell it paints, so the engine is
  // read at paint time.
  list->SetTextSource([this](int row, int column) { return CellText(row, column); });
  SetSortMarks();
}

void CDialogSearchDomainName::SetUpRunSettings() {
  for (const RunSetting* setting : kRunSettings) {
    // Each spin drives the edit beside it within the setting's range, starting at the setting's
    // first value.
    auto* spin = Control<SpinButton>(setting->spin);
    spin->SetBuddy(Control<CSKEdit>(setting->edit));
    spin->SetRange(setting->minimum, setting->maximum);
    spin->SetPos(setting->initial);
  }
  Control<QCheckBox>(kDetailCheck)->setChecked(false);
}

void CDialogSearchDomainName::SetUpToolTips() {
  const QString tip =
      QStringLiteral("勾选后查询com/net/cc/tv的注册单位/联系人/邮箱，不勾选查询会更快");
  Control<QCheckBox>(kDetailCheck)->setToolTip(tip);
  auto* icon = Control<CSKStatic>(kTipIcon);
  icon->setAttribute(Qt::WA_TransparentForMouseEvents, false);  // it must see the mouse to tip
  icon->setToolTip(tip);
}

void CDialogSearchDomainName::ShowIdle() {
  Control<QProgressBar>(kProgressBar)->setValue(0);
  Control<QProgressBar>(kProgressBar)->hide();
  Control<CSKStatic>(kProgressText)->hide();
  auto* button = Control<CSKImageButton>(kStartButton);
  // This also re-enables the button that a stop request disabled.
  button->setEnabled(true);
  button->setText(QText(kStartText));
}

void CDialogSearchDomainName::RefreshRowCount() { List()->SetItemCount(engine_.Count()); }

QString CDialogSearchDomainName::CellText(int row, int column) const {
  // Row numbers start at 1.
  if (column == 0) return QString::number(row + 1);
  // For example, column 3 shows field 4 of that row's item.
  return QString::fromStdU16String(engine_.Item(row).Field(column + kFieldOffset));
}

std::intptr_t CDialogSearchDomainName::OnMessage(int message, std::intptr_t wparam, std::intptr_t) {
  // wparam carries the row for the item messages; the run-finished and hand-over messages ignore
  // it.
  const int row = static_cast<int>(wparam);
  switch (message) {
    case msg::kQueryItemAttempt:
      OnItemChanged(row);
      break;
    case msg::kQueryItemDone:
      OnItemFinished(row, false);
      break;
    case msg::kQueryItemFailed:
      OnItemFinished(row, true);
      break;
    case msg::kQueryRunFinished:
      OnRunFinished();
      break;
    case msg::kGeneratorToQuery: {
      BusyCursor busy;  // millions of names may go through the query list's checks
      // The generator's names are added to the engine here, and the list is then resized to the
      // new count.
      DomainGenerator::Instance().AddToQueryList(engine_);
      RefreshRowCount();
      break;
    }
    case msg::kAnalyzerToQuery:
      // Here only the engine's row count is read again.
      RefreshRowCount();
      break;
  }
  return 0;
}

void CDialogSearchDomainName::OnStartStop() {
  auto* button = Control<CSKImageButton>(kStartButton);
  // The page's own run state: the engine lowers its flag only just after the run's last message.
  if (run_shown_) {
    engine_.RequestStop();
    button->setText(QText(kStoppingText));
    button->setEnabled(false);  // until the run has ended
    return;
  }
  // With no pending rows the run does not start and nothing else changes.
  const int pending = engine_.CountPending();
  if (pending == 0) return ShowNotice(kNothingPendingCaption, kNothingPendingText);
  // Counted for each start attempt that has pending rows, even when the engine then fails to
  // start.
  UsageStats::Bump(kUsageItem);
  // ApplyRunSettings returns nothing, so a refused setting does not stop this start.
  ApplyRunSettings();
  total_ = engine_.Count();
  // Progress counts rows already done: with 100 rows and 30 pending, the bar starts at 70 of 100.
  done_ = total_ - pending;
  failed_ = 0;
  if (!engine_.Start()) return;  // no worker could start; the engine has logged why
  // Set only after a successful start, so a failed start leaves the button showing the start text.
  run_shown_ = true;
  button->setText(QText(kStopText));
  ShowProgress();
}

// A setting out of its range (or no number) is refused with its message, and the run keeps the
// settings it had.
void CDialogSearchDomainName::ApplyRunSettings() {
  // values is filled in kRunSettings order; a missing value returns before Configure, so a
  // half-filled array is never passed on.
  int values[std::size(kRunSettings)];
  for (size_t i = 0; i < std::size(kRunSettings); ++i) {
    const RunSetting& setting = *kRunSettings[i];
    const std::optional<int> value = Control<SpinButton>(setting.spin)->Pos();
    if (!value) {
      ShowMessageBox(Text(kSettingsCaption),
                     FormatText(Text(setting.refusal), {setting.minimum, setting.maximum}),
                     kNoticeBox);
      return;
    }
    values[i] = *value;
  }
  // The order is threads, attempts, delay, then whether the detail check is on.
  engine_.Configure(values[0], values[1], values[2], Control<QCheckBox>(kDetailCheck)->isChecked());
}

void CDialogSearchDomainName::ShowProgress() {
  auto* text = Control<CSKStatic>(kProgressText);
  // The format takes the total, done and failed counts in that order, for example 100, 72 and 3.
  text->setText(
      QString::fromStdU16String(FormatText(Text(kProgressFormat), {total_, done_, failed_})));
  text->show();
  auto* bar = Control<QProgressBar>(kProgressBar);
  // The range is the whole list, so the bar's value matches done_, including rows done before this
  // start.
  bar->setRange(0, total_);
  bar->setValue(done_);
  bar->show();
}

// An attempt only changes the row's cells; the counters wait for its result.
void CDialogSearchDomainName::OnItemChanged(int row) { List()->RedrawItems(row, row); }

void CDialogSearchDomainName::OnItemFinished(int row, bool failed) {
  List()->RedrawItems(row, row);
  // done_ counts failures too, while failed_ counts only them.
  ++done_;
  if (failed) ++failed_;
  ShowProgress();
}

void CDialogSearchDomainName::OnRunFinished() {
  // Cleared before ShowIdle, so the next press of the button starts a run instead of stopping one.
  run_shown_ = false;
  ShowIdle();
  // A run that leaves any row pending ends with the unfinished notice; otherwise it ends silently.
  if (engine_.CountPending() != 0) ShowNotice(kUnfinishedCaption, kUnfinishedText);
}

void CDialogSearchDomainName::OnColumnClick(int column) {
  if (engine_.IsRunning()) return ShowNotice(kRunningCaption, kRunningText);
  const int count = engine_.Count();
  // Column 0 (row numbers), clicks outside the columns and an empty list do nothing.
  if (column <= 0 || column >= kColumnCount || count == 0) return;
  // A new column sorts descending first, and clicking the sorted column again flips it: column 2
  // descending, clicked again, sorts ascending.
  const bool descending = column == engine_.sort_column() ? !engine_.sort_descending() : true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  engine_.Sort(column, descending);
  QApplication::restoreOverrideCursor();
  SetSortMarks();
  // A selection by row would now point at other names.
  CSKListCtrl* list = List();
  list->clearSelection();
  // Every row is redrawn, since sorting can move any of them.
  list->RedrawItems(0, count - 1);
  list->scrollToTop();
}

// The sorted column's title ends in "△" when it is sorted descending, "▽" when ascending.
void CDialogSearchDomainName::SetSortMarks() {
  CSKListCtrl* list = List();
  const int sorted = engine_.sort_column();
  // Column 0 never carries a mark; every other title is rebuilt from its string, so an old mark
  // disappears.
  for (int column = 1; column < kColumnCount; ++column) {
    QString title = QText(kFirstColumnTitle + column);
    if (column == sorted) title += engine_.sort_descending() ? u'△' : u'▽';
    list->SetColumnTitle(column, title);
  }
  list->Header()->SetSortedItem(sorted);
}

void CDialogSearchDomainName::OnContextMenu(const QPoint& position) {
  // The menu is told whether a run is going; the row under the click is kept for 查看信息, which acts
  // on that row rather than on the selection.
  right_click_row_ = PopUpListMenu(List(), menu_, position, engine_.IsRunning());
}

void CDialogSearchDomainName::OnCommand(int id) {
  // The menu offers only 查看信息 during a run; nothing else may change the list then.
  if (engine_.IsRunning() && id != kViewInfo) return;
  switch (id) {
    case kAddNames:
      return OnAddNames();
    case kViewInfo:
      return OnViewInfo(right_click_row_);
    case kDeleteSelected:
      return OnDeleteSelected();
    case kClearList:
      return OnClearList();
    case kExportToFollowed:
      return OnExportToFollowed();
    default:
      return OnExport(id);
  }
}

void CDialogSearchDomainName::OnViewInfo(int row) {
  // A row outside the list, such as the initial -1, opens nothing.
  if (row < 0 || row >= engine_.Count()) return;
  CDialogNewOrUpdate dialog(this);
  dialog.set_mode(CDialogNewOrUpdate::kViewResult);
  // The dialog is given the row's index in the engine as its key.
  dialog.set_key(row);
  dialog.DoModal();
}

void CDialogSearchDomainName::OnAddNames() {
  CDialogAddSearchDomain dialog(this);
  dialog.DoModal();
  // The count is read again whatever the dialog returned, since names may have been added.
  RefreshRowCount();
}

void CDialogSearchDomainName::OnDeleteSelected() {
  CSKListCtrl* list = List();
  const std::vector<int> rows = list->SelectedRows();
  if (rows.empty()) return;
  // The selection is dropped first, as its row numbers would name other items after the removal.
  list->clearSelection();
  engine_.RemoveItems(rows);
  RefreshRowCount();
  list->RedrawItems(0, engine_.Count() - 1);
}

void CDialogSearchDomainName::OnClearList() {
  List()->clearSelection();
  engine_.Clear();
  RefreshRowCount();
}

// The selected rows go into the followed domains in one transaction; the main window then shows
// the followed page, which reloads.
void CDialogSearchDomainName::OnExportToFollowed() {
  const std::vector<int> rows = List()->SelectedRows();
  if (rows.empty()) return ShowNotice(kNoneSelectedCaption, kNoneSelectedText);
  std::vector<WhoisResult> records;
  records.reserve(rows.size());
  // The selected items are copied into records in selection order.
  for (int row : rows) records.push_back(engine_.Item(row));
  // A failed insert shows a notice and sends no message to the main window.
  if (!OtherDomainStore::Instance().InsertToOtherList(records)) {
    return ShowNotice(kNotFollowedCaption, kNotFollowedText);
  }
  MessageSink::Main().Send(msg::kFollowedExported, 0, 0);
}

void CDialogSearchDomainName::OnExport(int id) {
  const auto command = std::find_if(std::begin(kExports), std::end(kExports),
                                    [id](const ExportCommand& e) { return e.id == id; });
  if (command == std::end(kExports)) return;
  // Exports work on a copy of all items, and indexes pick rows from it.
  const std::vector<WhoisResult> items = engine_.Items();
  std::vector<size_t> indexes;
  if (command->rows == Rows::kSelected) {
    for (int row : List()->SelectedRows()) indexes.push_back(static_cast<size_t>(row));
    // An empty selection exports nothing and shows nothing.
    if (indexes.empty()) return;
  } else {
    if (items.empty()) return;
    // kAll takes every index; kUnregistered keeps those ResultSelection judges unregistered, and
    // an empty result is reported just below.
    indexes = command->rows == Rows::kAll ? ResultSelection::AllIndexes(items.size())
                                          : ResultSelection::UnregisteredIndexes(items);
  }
  if (command->rows == Rows::kUnregistered && indexes.empty()) {
    ShowMessageBox(Text(kExportFailedCaption), kNoUnregisteredText, kNoticeBox);
    return;
  }
  // Only a workbook of all rows with more than 65535 items asks first: 70,000 rows ask, while an
  // export of selected rows of any size does not.
  if (command->rows == Rows::kAll && command->workbook && items.size() > kOldSheetRows &&
      ShowMessageBox(Text(kManyRowsCaption), Text(kManyRowsText), kQuestionBox) != kIdYes) {
    return;
  }
  const QString path =
      command->workbook ? ExportFileDialog::AskWorkbookPath() : ExportFileDialog::AskTxtPath();
  // A cancelled file dialog ends the export with no message.
  if (path.isEmpty()) return;
  const std::filesystem::path file(path.toStdU16String());
  // The wait cursor covers only the writing, and is restored before the result is shown.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written = command->workbook ? ExcelExport::ExportResultsExcel(items, indexes, file)
                                         : TxtExport::ExportResultsTxt(items, indexes, file);
  QApplication::restoreOverrideCursor();
  ShowExportResult(written, path);
}

}  // namespace tessaro
