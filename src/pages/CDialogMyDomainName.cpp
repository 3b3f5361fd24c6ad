#include "pages/CDialogMyDomainName.h"

#include <QComboBox>
#include <QMenu>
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
#include "pages/DomainFilterForm.h"
#include "pages/DomainListExport.h"
#include "pages/PagingBar.h"
#include "pages/SortMarks.h"
#include "registrar/AccountStore.h"
#include "registrar/DomainSync.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKMessagebox.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "skin/MenuResource.h"
#include "skin/SkinMenu.h"
#include "store/MyDomainStore.h"
#include "store/SqlText.h"
#include "store/UsageStats.h"
#include "ui_132.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 132;
constexpr int kList = 1182;
constexpr int kTotalCount = 1183;
constexpr int kExpiringCount = 1184;
constexpr int kExpiredCount = 1185;
constexpr int kStatusBox = 1131;
constexpr int kTemplateBox = 1130;
constexpr int kGroupBox = 1128;
constexpr int kSearchButton = 1203;
constexpr int kShowAllButton = 1204;
constexpr int kSyncButton = 1116;
constexpr int kProgressBar = 1161;
constexpr int kProgressText = 1214;

constexpr DomainFilterForm::Ids kFilterIds{
    .registration = {1186, 1190, 1198},
    .expiration = {1187, 1191, 1199},
    .prefix_min = 1192,
    .prefix_max = 1200,
    .keyword = 1193,
    .position = 1201,
    .suffix = 1202,
};
constexpr PagingBar::Ids kPagingIds{.previous = 1176, .next = 1178, .label = 1352, .jump = 1180};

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
constexpr char16_t kVisitItem[] = u"see_my_domain";
constexpr char16_t kSearchItem[] = u"search_my_domain";
constexpr char16_t kSyncItem[] = u"syn_my_domain";

// The twelve columns: title, width and the record field shown; the column number is also the
// store's sort column. The two dates are date-times, and their columns at least as wide as one.
struct Column {
  int title;
  int width;
  std::u16string MyDomainRecord::*field;
  bool date_time = false;
};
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
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

constexpr int kViewInfo = 32802;

const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }
QString QText(int number) { return QString::fromStdU16String(Text(number)); }

// Refills a filter box: its "every" entries, then the store's values (the empty one is no
// entry). What the box showed stays shown, typed or chosen, so a refill never changes the
// filter the user sees.
void Refill(QComboBox* box, std::initializer_list<int> first_entries,
            const std::vector<std::u16string>& values) {
  const QString shown = box->currentText();
  box->clear();
  for (int text : first_entries) box->addItem(QText(text));
  for (const std::u16string& value : values) {
    if (!value.empty()) box->addItem(QString::fromStdU16String(value));
  }
  const int index = shown.isEmpty() ? 0 : box->findText(shown, Qt::MatchExactly);
  if (index >= 0) {
    box->setCurrentIndex(index);
  } else {
    box->setCurrentIndex(-1);
    box->setEditText(shown);
  }
}

}  // namespace

CDialogMyDomainName::CDialogMyDomainName(QWidget* parent)
    : CSKDialog(kTemplateId, parent, Kind::kChild),
      store_(MyDomainStore::Instance()),
      sync_(DomainSync::Instance()),
      pages_(MyDomainStore::kPageSize) {
  Ui::Dialog132().setupUi(this);
}

CDialogMyDomainName::~CDialogMyDomainName() = default;

CSKListCtrl* CDialogMyDomainName::List() const { return Control<CSKListCtrl>(kList); }

void CDialogMyDomainName::OnInitDialog() {
  CSKDialog::OnInitDialog();
  InsertColumns();
  filter_form_ = new DomainFilterForm(this, kFilterIds);
  FillStatuses();
  FillGroupsAndTemplates();
  paging_ = new PagingBar(this, kPagingIds, &pages_);
  connect(paging_, &PagingBar::PageChosen, this, &CDialogMyDomainName::ReloadRows);
  menu_ = SkinMenu::CreatePopup(MenuResource::kMyDomainsPopup, this);
  connect(menu_, &QMenu::triggered, this,
          [this](QAction* action) { OnCommand(action->data().toInt()); });
  CSKListCtrl* list = List();
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this, &CDialogMyDomainName::OnContextMenu);
  connect(list, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { OnView(index.row()); });
  connect(list->Header(), &QHeaderView::sectionClicked, this, &CDialogMyDomainName::OnColumnClick);
  connect(Control<CSKImageButton>(kSearchButton), &QAbstractButton::clicked, this,
          &CDialogMyDomainName::OnSearch);
  connect(Control<CSKImageButton>(kShowAllButton), &QAbstractButton::clicked, this,
          &CDialogMyDomainName::OnShowAll);
  connect(Control<CSKImageButton>(kSyncButton), &QAbstractButton::clicked, this,
          &CDialogMyDomainName::OnSyncButton);
  SetResizeRules({{1302, kGrowWidth, 100},
                  {1313, kGrowWidth, 100},
                  {1316, kGrowWidth, 100},
                  {1316, kMoveY, 100},
                  {kList, kGrowBoth, 100},
                  {1176, kMoveXY, 100},
                  {1352, kMoveXY, 100},
                  {1178, kMoveXY, 100},
                  {1181, kMoveXY, 100},
                  {1180, kMoveXY, 100},
                  {kProgressText, kMoveY, 100},
                  {kProgressBar, kMoveY, 100},
                  {kSyncButton, kMoveX, 100}});
  Control(kProgressBar)->hide();
  Control(kProgressText)->hide();
  paging_->Show();
}

void CDialogMyDomainName::InsertColumns() {
  CSKListCtrl* list = List();
  const QFontMetrics metrics = list->fontMetrics();
  // The text of a cell stands one blank in from both sides.
  const int date_time = metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) +
                        3 * metrics.horizontalAdvance(u' ');
  for (int column = 0; column < kColumnCount; ++column) {
    const Column& shown = kColumns[column];
    list->InsertColumn(column, QText(shown.title),
                       shown.date_time ? std::max(shown.width, date_time) : shown.width);
  }
  list->setShowGrid(true);
  list->SetTextSource([this](int row, int column) { return CellText(row, column); });
  SetSortMarks();
}

void CDialogMyDomainName::FillStatuses() {
  auto* box = Control<QComboBox>(kStatusBox);
  for (int i = 0; i < kStatusCount; ++i) box->addItem(QText(kFirstStatusText + i));
  box->setCurrentIndex(0);
}

void CDialogMyDomainName::FillGroupsAndTemplates() {
  store_.LoadGroup();
  Refill(Control<QComboBox>(kGroupBox), {kEveryGroupText, kNoGroupText}, store_.groups());
  store_.LoadTemplate();
  Refill(Control<QComboBox>(kTemplateBox), {kEveryTemplateText}, store_.templates());
}

QString CDialogMyDomainName::CellText(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  return QString::fromStdU16String(rows_[row].*kColumns[column].field);
}

void CDialogMyDomainName::setVisible(bool visible) {
  const bool showing = visible && isHidden();
  if (showing && first_show_) {
    first_show_ = false;
    ShowFirstPage();
    RefreshCounters();
  }
  CSKDialog::setVisible(visible);
  if (showing) UsageStats::Bump(kVisitItem);
}

void CDialogMyDomainName::ShowFirstPage() {
  pages_.SetRowCount(store_.GetCount());
  pages_.GoTo(1);
  paging_->Show();
  ReloadRows();
}

// The store delivers the page row by row (message 1230) before GetRowsByPage returns.
void CDialogMyDomainName::ReloadRows() {
  CSKListCtrl* list = List();
  list->SetItemCount(0);
  rows_.clear();
  store_.GetRowsByPage(pages_.current());
  list->SetItemCount(static_cast<int>(rows_.size()));
  list->scrollToTop();
}

void CDialogMyDomainName::RefreshCounters() {
  const std::pair<int, int> counters[] = {{kTotalCount, store_.GetTotalCount()},
                                          {kExpiringCount, store_.GetWillExpireCount()},
                                          {kExpiredCount, store_.GetExpiredCount()}};
  for (const auto& [id, count] : counters) {
    Control<CSKStatic>(id)->setText(QString::number(static_cast<unsigned>(count)));
  }
}

void CDialogMyDomainName::ReloadEverything() {
  FillGroupsAndTemplates();
  ShowFirstPage();
  RefreshCounters();
}

std::intptr_t CDialogMyDomainName::OnMessage(int message, std::intptr_t wparam, std::intptr_t) {
  switch (message) {
    case msg::kMyDomainRow:
      if (wparam != 0) rows_.push_back(*reinterpret_cast<const MyDomainRecord*>(wparam));
      break;
    case msg::kSyncFinished:
      OnSyncFinished();
      break;
    case msg::kSyncAccountBegins:
      ShowSyncText(kSyncingText);
      break;
    case msg::kSyncFullBegins:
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
      Control<QProgressBar>(kProgressBar)->setValue(static_cast<int>(wparam));
      break;
    case msg::kSyncFetchChanged:
    case msg::kSyncFetchNew:
    case msg::kSyncListRemoved:
    case msg::kSyncWriteChanges:
      SetProgressFifths(message - msg::kSyncFetchChanged + 2);
      break;
    case msg::kMyDomainsReload:
      ReloadEverything();
      break;
  }
  return 0;
}

void CDialogMyDomainName::OnSearch() {
  DomainFilter& filter = store_.filter();
  if (!filter_form_->ReadInto(&filter)) return;
  filter.status = Control<QComboBox>(kStatusBox)->currentText().toStdU16String();
  filter.group = Control<QComboBox>(kGroupBox)->currentText().toStdU16String();
  filter.template_name = Control<QComboBox>(kTemplateBox)->currentText().toStdU16String();
  UsageStats::Bump(kSearchItem);
  ShowFirstPage();
}

// The filter controls keep what they show; only the store forgets the criteria.
void CDialogMyDomainName::OnShowAll() {
  store_.ResetFilter();
  ShowFirstPage();
}

void CDialogMyDomainName::OnColumnClick(int column) {
  if (column < 0 || column >= kColumnCount) return;
  store_.filter().SortBy(column);
  SetSortMarks();
  pages_.GoTo(1);
  paging_->Show();
  ReloadRows();
}

void CDialogMyDomainName::SetSortMarks() {
  QStringList titles;
  for (const Column& column : kColumns) titles << QText(column.title);
  ShowSortMarks(List(), titles, store_.filter());
}

void CDialogMyDomainName::OnContextMenu(const QPoint& position) {
  CSKListCtrl* list = List();
  menu_row_ = list->rowAt(position.y());
  // Nothing is exported while the synchronisation changes the table.
  const bool running = sync_.running();
  for (QAction* action : menu_->actions()) {
    action->setEnabled(!running || action->data().toInt() == kViewInfo);
  }
  menu_->popup(list->viewport()->mapToGlobal(position));
}

void CDialogMyDomainName::OnCommand(int id) {
  if (id == kViewInfo) return OnView(menu_row_);
  if (!sync_.running()) OnExport(id);
}

void CDialogMyDomainName::OnView(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  CDialogSeeMyInfo dialog(this);
  dialog.set_row_id(SqlText::ParseDecimal(rows_[row].row_id));
  dialog.DoModal();
}

void CDialogMyDomainName::OnExport(int id) {
  std::vector<int> row_ids;
  std::vector<std::u16string> names;
  for (int row : List()->SelectedRows()) {
    row_ids.push_back(SqlText::ParseDecimal(rows_[row].row_id));
    names.push_back(rows_[row].domain_name);
  }
  ExportDomainList(id, row_ids, names,
                   {[this] { return store_.GetTotalCount(); },
                    [this](std::vector<int>* all) { store_.GetAllRowIDs(all); },
                    ExcelExport::ExportMyDomainsExcel, TxtExport::ExportAllMyNamesTxt});
}

void CDialogMyDomainName::OnSyncButton() {
  auto* button = Control<CSKImageButton>(kSyncButton);
  if (sync_.running()) {
    sync_.RequestStop();
    stop_requested_ = true;
    button->setText(QText(kStoppingText));
    button->setEnabled(false);  // until the worker has ended
    return;
  }
  UsageStats::Bump(kSyncItem);
  if (AccountStore::Count() == 0) {
    ShowMessageBox(Text(kNoAccountCaption), Text(kNoAccountText), kNoticeBox);
    return;
  }
  stop_requested_ = false;
  if (!sync_.Start()) return;  // no thread could be made; nothing runs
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
  Control<CSKStatic>(kProgressText)
      ->setText(QString::fromStdU16String(u"ID" + sync_.current_account() + Text(text)));
}

void CDialogMyDomainName::SetProgressRange(std::int64_t maximum) {
  auto* bar = Control<QProgressBar>(kProgressBar);
  bar->setRange(0, static_cast<int>(std::clamp<std::int64_t>(maximum, 0, INT_MAX)));
  bar->setValue(0);
}

void CDialogMyDomainName::SetProgressFifths(int fifths) {
  auto* bar = Control<QProgressBar>(kProgressBar);
  bar->setValue(static_cast<int>(std::int64_t{bar->maximum()} * fifths / 5));
}

// A run the user stopped changes nothing on the page; a finished one shows the table as it now
// is, with the store's filter cleared, and its log.
void CDialogMyDomainName::OnSyncFinished() {
  ShowSyncIdle();
  if (stop_requested_) return;
  store_.ResetFilter();
  ReloadEverything();
  CDialogUpdateLog dialog(this);
  dialog.set_log(sync_.log());
  dialog.DoModal();
}

}  // namespace tessaro
