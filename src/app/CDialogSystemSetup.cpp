/*
 * Runs the settings page. OnInitDialog places the information panel over its area and shows the
 * stored flags and numbers with signals blocked. It then builds the account columns and only
 * afterwards connects the controls, so handlers see only the user's changes. Each handler stores
 * through Save, which also shows a one-second notice, and a failed store puts the control back
 * from the store. Binding and removing accounts are refused while a domain synchronisation runs,
 * and changes post messages so the main window reloads domains or restarts the reminder timer.
 */
#include "app/CDialogSystemSetup.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include "app/CDialogAbout.h"
#include "app/CDialogAddVarnelID.h"
#include "app/HelpFile.h"
#include "app/UpdateOffer.h"
#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "platform/AutoStart.h"
#include "registrar/AccountStore.h"
#include "registrar/DomainSync.h"
#include "skin/CSKComboBox.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKMessagebox.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "store/SetupStore.h"
#include "store/SqlText.h"
#include "ui_135.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 135;
constexpr int kAccountList = 1209;
constexpr int kBindButton = 1112;
constexpr int kRemoveButton = 1113;
constexpr int kHelpButton = 1114;
constexpr int kUpdateButton = 1115;
constexpr int kNotice = 1311;
constexpr int kAboutArea = 1305;
constexpr int kNoticeMilliseconds = 1000;

using Setting = CDialogSystemSetup::Setting;
const Setting kAutoRun{1163, u"auto_run"};
const Setting kExpireRemind{1164, u"expire_remind"};
const Setting kAutoCheckUpdate{1165, u"auto_check_update"};
// A number list runs from first to last: the begin-days list holds 51 entries (10 to 60) and the
// interval list 48 (1 to 48).
const Setting kBeginDays{1128, u"remind_begin_days", 10, 60};
const Setting kInterval{1129, u"remind_interval_time", 1, 48};

constexpr int kIdColumnTitle = 280;
constexpr int kSyncTimeColumnTitle = 281;
constexpr int kIdColumnWidth = 133;
constexpr int kSyncTimeColumnWidth = 280;
constexpr int kSyncRunningText = 288;
constexpr int kNoticeCaption = 289;
constexpr int kRemoveQuestion = 520;
constexpr int kRemoveCaption = 521;
constexpr int kAutoRunFailedText = 731;
constexpr int kNotSavedText = 732;
constexpr int kNotRemovedText = 733;

const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }

void ShowNoticeBox(int text) { ShowMessageBox(Text(kNoticeCaption), Text(text), kNoticeBox); }

}  // namespace

CDialogSystemSetup::CDialogSystemSetup(QWidget* parent)
    : CSKDialog(kTemplateId, parent, Kind::kChild) {
  Ui::Dialog135().setupUi(this);
}

CDialogSystemSetup::~CDialogSystemSetup() = default;

CSKListCtrl* CDialogSystemSetup::Accounts() const { return Control<CSKListCtrl>(kAccountList); }

void CDialogSystemSetup::OnInitDialog() {
  CSKDialog::OnInitDialog();
  SetResizeRules({{kAboutArea, kMoveX, 100}, {kAboutArea, kGrowHeight, 100}});
  // The panel takes everything right of the area's left edge.
  QWidget* area = Control(kAboutArea);
  area->setGeometry(area->x(), 0, width() - area->x(), height());
  about_ = new CDialogAbout(this);
  about_->Create();
  PlaceAbout();
  about_->show();
  // The template's own notice text is kept as the "stored" message before ShowNotice overwrites
  // the control.
  saved_notice_ = Control<CSKStatic>(kNotice)->text();
  for (const Setting* flag : {&kAutoCheckUpdate, &kAutoRun, &kExpireRemind}) ShowFlag(*flag);
  for (const Setting* number : {&kBeginDays, &kInterval}) {
    auto* list = Control<CSKComboBox>(number->control);
    for (int value = number->first; value <= number->last; ++value) {
      list->addItem(QString::number(value));
    }
    ShowNumber(*number);
  }
  InsertColumns();
  ConnectControls();
}

void CDialogSystemSetup::PlaceAbout() { about_->setGeometry(Control(kAboutArea)->geometry()); }

void CDialogSystemSetup::resizeEvent(QResizeEvent* event) {
  CSKDialog::resizeEvent(event);
  if (about_) PlaceAbout();
}

void CDialogSystemSetup::InsertColumns() {
  CSKListCtrl* list = Accounts();
  list->setShowGrid(true);
  list->InsertColumn(0, QString::fromStdU16String(Text(kIdColumnTitle)), kIdColumnWidth);
  list->InsertColumn(1, QString::fromStdU16String(Text(kSyncTimeColumnTitle)),
                     kSyncTimeColumnWidth);
  list->SetTextSource([this](int row, int column) {
    const AccountEntry& account = accounts_[row];
    return QString::fromStdU16String(column == 0 ? account.varnel_id
                                                 : account.synchronization_time);
  });
}

void CDialogSystemSetup::ConnectControls() {
  const auto on_click = [this](int id, auto handler) {
    connect(Control<QAbstractButton>(id), &QAbstractButton::clicked, this, handler);
  };
  on_click(kBindButton, [this] { OnBind(); });
  on_click(kRemoveButton, [this] { OnRemove(); });
  on_click(kHelpButton, [] { OpenHelpFile(); });
  on_click(kUpdateButton, [] { CheckForUpdateOnRequest(); });
  on_click(kAutoRun.control, [this](bool checked) { OnAutoRunClicked(checked); });
  for (const Setting* flag : {&kExpireRemind, &kAutoCheckUpdate}) {
    on_click(flag->control, [this, flag](bool checked) { OnFlagClicked(*flag, checked); });
  }
  // Connected after the lists were filled and set: only the user's choices arrive here.
  for (const Setting* number : {&kBeginDays, &kInterval}) {
    connect(Control<CSKComboBox>(number->control), &QComboBox::currentIndexChanged, this,
            [this, number](int index) { OnNumberChosen(*number, index); });
  }
}

// The stored value, also to put a control back after a change that could not be stored.
void CDialogSystemSetup::ShowFlag(const Setting& flag) {
  // Only "1" counts as on; an empty, missing or any other stored value shows the box off.
  const bool on = SetupStore::GetSetupValue(flag.key) == u"1";
  auto* box = Control<QCheckBox>(flag.control);
  // The blocker keeps this change made by the code from reaching anything connected to the box's
  // signals.
  const QSignalBlocker quiet(box);
  box->setChecked(on);
  // The check compares addresses, so only the kExpireRemind object itself switches the reminder
  // lists.
  if (&flag == &kExpireRemind) EnableReminderLists(on);
}

// A stored number outside the list selects nothing.
void CDialogSystemSetup::ShowNumber(const Setting& number) {
  // For example, a stored "24" for kInterval selects index 23, and a stored "30" for kBeginDays
  // selects index 20.
  const int value = SqlText::ParseDecimal(SetupStore::GetSetupValue(number.key));
  auto* list = Control<CSKComboBox>(number.control);
  const QSignalBlocker quiet(list);
  list->setCurrentIndex(value >= number.first && value <= number.last ? value - number.first : -1);
}

void CDialogSystemSetup::EnableReminderLists(bool enabled) {
  Control(kBeginDays.control)->setEnabled(enabled);
  Control(kInterval.control)->setEnabled(enabled);
}

void CDialogSystemSetup::showEvent(QShowEvent* event) {
  CSKDialog::showEvent(event);
  // The account rows are read from the store again each time the page is shown.
  FillAccounts();
}

void CDialogSystemSetup::FillAccounts() {
  accounts_.clear();
  for (int index = 0; index < AccountStore::Count(); ++index) {
    // Indexes the store returns nothing for are left out of the rows.
    if (auto account = AccountStore::Get(index, false)) accounts_.push_back(std::move(*account));
  }
  ShowAccountRows();
}

void CDialogSystemSetup::ShowAccountRows() {
  Accounts()->clearSelection();
  Accounts()->SetItemCount(static_cast<int>(accounts_.size()));
  Accounts()->RedrawItems(0, static_cast<int>(accounts_.size()) - 1);
}

// The synchronisation reads the account list while it runs: it must not change under it.
bool CDialogSystemSetup::RefusedDuringSync() {
  if (!DomainSync::Instance().running()) return false;
  ShowMessageBox(Text(kNoticeCaption), Text(kSyncRunningText), kNoticeBox);
  return true;
}

void CDialogSystemSetup::OnBind() {
  if (RefusedDuringSync()) return;
  CDialogAddVarnelID dialog(this);
  // The list is reread only when the add-account dialog ended with kIdOk, that is after an account
  // was stored.
  if (dialog.DoModal() == kIdOk) FillAccounts();
}

// An account that could not be removed stays in the list, and the user is told.
void CDialogSystemSetup::OnRemove() {
  if (RefusedDuringSync()) return;
  // The loop below needs the selected rows in ascending order, because it advances through them in
  // step with the rows.
  const std::vector<int> selected = Accounts()->SelectedRows();
  if (selected.empty()) return;
  if (ShowMessageBox(Text(kRemoveCaption), Text(kRemoveQuestion), kQuestionBox) != kIdYes) return;
  std::vector<AccountEntry> kept;
  bool all_removed = true;
  size_t next = 0;
  // With rows 0 to 3 and {1, 3} selected, rows 0 and 2 are kept. If the store refuses to remove
  // row 3, that row is kept too and all_removed turns false.
  for (size_t row = 0; row < accounts_.size(); ++row) {
    const bool chosen = next < selected.size() && selected[next] == static_cast<int>(row);
    if (chosen) ++next;
    if (chosen && AccountStore::Remove(accounts_[row].varnel_id)) continue;
    // Only a chosen row that the store refused clears the flag; rows that were not chosen leave it
    // as it is.
    all_removed &= !chosen;
    kept.push_back(std::move(accounts_[row]));
  }
  accounts_ = std::move(kept);
  ShowAccountRows();
  // The message is posted after every confirmed removal, even a partly failed one, so the main
  // window reloads its domain list.
  MessageSink::Main().Post(msg::kMyDomainsReload, 0, 0);
  if (!all_removed) ShowNoticeBox(kNotRemovedText);
}

void CDialogSystemSetup::OnFlagClicked(const Setting& flag, bool checked) {
  // When storing fails the box goes back to the stored value instead of keeping the click.
  if (!Save(flag, checked ? u"1" : u"0")) return ShowFlag(flag);
  if (&flag != &kExpireRemind) return;
  EnableReminderLists(checked);
  // Only the reminder flag changes the lists and the timer; the update-check flag is only stored.
  MessageSink::Main().Post(msg::kRestartReminderTimer, 0, 0);
}

// The entry is written first; the setting says what the entry does.
void CDialogSystemSetup::OnAutoRunClicked(bool checked) {
  if (!AutoStart::SetAutoRun(checked)) {
    ShowFlag(kAutoRun);
    return ShowNoticeBox(kAutoRunFailedText);
  }
  if (Save(kAutoRun, checked ? u"1" : u"0")) return;
  // The setting could not be stored, so the entry is written back the other way to match the
  // stored setting, and the box shows that setting.
  AutoStart::SetAutoRun(!checked);
  ShowFlag(kAutoRun);
}

void CDialogSystemSetup::OnNumberChosen(const Setting& number, int index) {
  // -1 comes when the list shows nothing; no value is stored then.
  if (index < 0) return;
  const int value = number.first + index;
  if (!Save(number, QString::number(value).toStdU16String())) return ShowNumber(number);
  // The days are read at every count; only the hours change the timer.
  if (&number == &kInterval) MessageSink::Main().Post(msg::kRestartReminderTimer, 0, 0);
}

bool CDialogSystemSetup::Save(const Setting& setting, const std::u16string& value) {
  const bool saved = SetupStore::SetSetupValue(setting.key, value);
  // On success the template's notice text is shown. The failure text is prefixed with a line
  // break.
  ShowNotice(saved ? saved_notice_ : u'\n' + QString::fromStdU16String(Text(kNotSavedText)));
  return saved;
}

void CDialogSystemSetup::ShowNotice(const QString& text) {
  auto* notice = Control<CSKStatic>(kNotice);
  notice->setText(text);
  notice->show();
  notice->raise();
  notice->HideAfter(kNoticeMilliseconds);
}

}  // namespace tessaro
