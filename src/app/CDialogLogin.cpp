/*
 * Runs the login. OnInitDialog first lets a pending update end the dialog, then sizes the fields
 * and fills the account box from the account store. Picking a stored account puts the placeholder
 * in the password box, and editing the id clears it. OnAction checks both fields, swaps the
 * placeholder for the stored password and hands the pair to Check. Check's success callback stores
 * a new account, remembers its id under "login_id" and ends with kIdOk.
 */
#include "app/CDialogLogin.h"

#include <QLineEdit>

#include "base/StrRes.h"
#include "registrar/AccountStore.h"
#include "skin/CSKComboBox.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "store/SetupStore.h"
#include "ui_146.h"

namespace tessaro {
namespace {

constexpr unsigned kTemplateId = 146;
constexpr int kAccountBox = 1128;
constexpr int kPasswordBox = 1243;
constexpr int kLoginButton = 1241;
constexpr int kStatusLine = 1244;
constexpr int kCancelButton = 1242;
constexpr int kNoIdText = 681;
constexpr int kNoPasswordText = 682;
constexpr int kCheckingText = 683;
constexpr int kLoggedInText = 684;
constexpr int kStoredPasswordText = 687;
constexpr int kFieldPointSize = 11;
constexpr int kLongestId = 64;
constexpr char16_t kLoginIdKey[] = u"login_id";

QString Text(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }

}  // namespace

CDialogLogin::CDialogLogin(UpdateOffer offer, QWidget* parent)
    : CAccountDialog(kTemplateId, parent), offer_(std::move(offer)) {
  Ui::Dialog146().setupUi(this);
  account_ = Control<CSKComboBox>(kAccountBox);
  SetControls(account_, account_->lineEdit(), Control<CSKEdit>(kPasswordBox),
              Control<CSKImageButton>(kLoginButton), Control<CSKStatic>(kStatusLine));
  // activated fires only on the user's choice of an entry, so the placeholder appears only for a
  // picked account.
  connect(account_, qOverload<int>(&QComboBox::activated), this,
          [this] { password()->setText(Text(kStoredPasswordText)); });
  // Typing in the id box empties the password, so a placeholder cannot stay behind for an id it
  // does not belong to.
  connect(account_->lineEdit(), &QLineEdit::textEdited, password(), &QLineEdit::clear);
  // 取消 is hidden by the template; 跳过 (hidden too) would open the main window without any
  // login, so it is left without an action.
  connect(Control<CSKImageButton>(kCancelButton), &QAbstractButton::clicked, this,
          [this] { done(kIdCancel); });
}

CDialogLogin::~CDialogLogin() = default;

void CDialogLogin::OnInitDialog() {
  CAccountDialog::OnInitDialog();
  // The offer runs before any field is set up. Once it is accepted, nothing of the login is shown.
  if (offer_ && offer_()) {
    update_accepted_ = true;
    done(kIdCancel);
    return;
  }
  SetSystemButtons(true, false, true);
  SetUpFields();
  FillAccounts();
}

void CDialogLogin::SetUpFields() {
  account_->AdjustItemHeight(password()->height() - 1);
  QFont font = account_->font();
  font.setPointSize(kFieldPointSize);
  account_->setFont(font);
  password()->setFont(font);
  account_->lineEdit()->setMaxLength(kLongestId);
}

// The stored accounts in store order; "login_id" picks one, else the first. A picked account
// shows the placeholder of its stored password.
void CDialogLogin::FillAccounts() {
  for (int index = 0; index < AccountStore::Count(); ++index) {
    if (auto account = AccountStore::Get(index, false)) {
      account_->insertItem(index, QString::fromStdU16String(account->varnel_id));
    }
  }
  // With no stored account the box starts empty and the focus goes to the id, for a new one to be
  // typed.
  if (account_->count() == 0) {
    account_->setCurrentIndex(-1);
    account_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The match is exact and case-sensitive, so a stored "Abc" does not pick "abc". With no match
  // findText gives -1 and the first entry is taken.
  const int remembered =
      account_->findText(QString::fromStdU16String(SetupStore::GetSetupValue(kLoginIdKey)),
                         Qt::MatchExactly | Qt::MatchCaseSensitive);
  account_->setCurrentIndex(remembered >= 0 ? remembered : 0);
  password()->setText(Text(kStoredPasswordText));
  password()->setFocus(Qt::OtherFocusReason);
}

int CDialogLogin::PickedAccount() const {
  const int index = account_->currentIndex();
  // An entry that was picked and then edited no longer equals its item text, so the id counts as
  // typed. For example, item "abc" edited to "abcd" gives -1.
  return index >= 0 && account_->currentText() == account_->itemText(index) ? index : -1;
}

void CDialogLogin::OnAction() {
  const std::u16string varnel_id = account_->currentText().toStdU16String();
  if (varnel_id.empty()) return SetStatus(Text(kNoIdText));
  std::u16string typed = password()->text().toStdU16String();
  if (typed.empty()) return SetStatus(Text(kNoPasswordText));
  const int picked = PickedAccount();
  // The stored password replaces the text only while the placeholder still stands for a picked
  // entry. A password typed over it goes to the registrar as typed.
  if (picked >= 0 && password()->text() == Text(kStoredPasswordText)) {
    if (auto account = AccountStore::Get(picked, true)) typed = account->password;
  }
  // The id and password are captured by value, so the callback sees them as they were when the
  // check began.
  Check(varnel_id, typed, Text(kCheckingText),
        [this, varnel_id, typed] { OnLoggedIn(varnel_id, typed); });
}

void CDialogLogin::OnLoggedIn(const std::u16string& varnel_id, const std::u16string& password) {
  // A stored account keeps its stored password, whatever was typed.
  if (!AccountStore::Contains(varnel_id)) AccountStore::Add(varnel_id, password);
  SetStatus(Text(kLoggedInText));
  // Kept for the next start, when FillAccounts looks it up to preselect the account.
  SetupStore::SetSetupValue(kLoginIdKey, varnel_id);
  done(kIdOk);
}

}  // namespace tessaro
