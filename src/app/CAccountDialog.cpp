/*
 * Wires the controls the account dialogs share to one AccountCheck, owned through Qt parenting.
 * SetControls must run before any button press or Enter, since every handler reads the stored
 * pointers. Check locks the fields and starts the worker; its completion unlocks them and either
 * calls `verified` or shows the message and reselects the password. Ending the dialog cancels the
 * check, so a dialog that has closed is never called back.
 */
#include "app/CAccountDialog.h"

#include <QLineEdit>

#include "app/AccountCheck.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"

namespace tessaro {

CAccountDialog::CAccountDialog(unsigned template_id, QWidget* parent)
    : CSKDialog(template_id, parent), check_(new AccountCheck(this)) {}

CAccountDialog::~CAccountDialog() = default;

void CAccountDialog::SetControls(QWidget* id_field, QLineEdit* id_edit, CSKEdit* password,
                                 CSKImageButton* button, CSKStatic* status) {
  id_field_ = id_field;
  password_ = password;
  button_ = button;
  status_ = status;
  // The button and Enter in the password box both go to the subclass's OnAction.
  connect(button_, &QAbstractButton::clicked, this, [this] { OnAction(); });
  connect(password_, &QLineEdit::returnPressed, this, [this] { OnAction(); });
  connect(id_edit, &QLineEdit::returnPressed, password_,
          [this] { password_->setFocus(Qt::TabFocusReason); });
}

bool CAccountDialog::IsChecking() const { return check_->IsRunning(); }

void CAccountDialog::done(int result) {
  // Cancelled before the base ends the dialog, so an answer still on its way is dropped even
  // though this object lives on.
  check_->Cancel();
  CSKDialog::done(result);
}

void CAccountDialog::SetStatus(const QString& text) { status_->setText(text); }

void CAccountDialog::Check(const std::u16string& varnel_id, const std::u16string& password,
                           const QString& checking, std::function<void()> verified) {
  // A second press during a check is ignored here; Start would refuse it anyway.
  if (check_->IsRunning()) return;
  SetStatus(checking);
  SetBusy(true);
  check_->Start(varnel_id, password,
                [this, verified = std::move(verified)](bool ok, const std::u16string& message) {
                  // Fields are unlocked before `verified` runs, because that callback may end the
                  // dialog.
                  SetBusy(false);
                  if (ok) return verified();
                  SetStatus(QString::fromStdU16String(message));
                  password_->setFocus(Qt::OtherFocusReason);
                  password_->selectAll();
                });
}

void CAccountDialog::SetBusy(bool busy) {
  id_field_->setEnabled(!busy);
  password_->setEnabled(!busy);
  button_->setEnabled(!busy);
}

}  // namespace tessaro
