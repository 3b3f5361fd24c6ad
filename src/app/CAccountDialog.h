#pragma once

#include <functional>
#include <string>

#include "skin/CSKDialog.h"

class QLineEdit;

namespace tessaro {

class AccountCheck;
class CSKEdit;
class CSKImageButton;
class CSKStatic;

// What the login and the add-account dialogs share: an id field, a password box, the button
// that asks the registrar, a status line, and the registrar's check on its worker thread. Enter
// in the id field moves on to the password box; Enter in the password box presses the button.
class CAccountDialog : public CSKDialog {
  Q_OBJECT

 public:
  // True while the registrar checks a password.
  bool IsChecking() const;
  // Ending the dialog drops the answer of a check still under way.
  void done(int result) override;

 protected:
  CAccountDialog(unsigned template_id, QWidget* parent);
  ~CAccountDialog() override;

  // The controls, once the template made them. `id_field` is the whole control (a combo box),
  // `id_edit` its text box.
  void SetControls(QWidget* id_field, QLineEdit* id_edit, CSKEdit* password, CSKImageButton* button,
                   CSKStatic* status);
  // The button and Enter in the password box.
  virtual void OnAction() = 0;

  CSKEdit* password() const { return password_; }
  void SetStatus(const QString& text);
  // Shows `checking`, locks the fields (they show what is checked) and starts the check.
  // `verified` runs when the registrar said yes; a refusal or a network failure shows its text
  // and hands the password box back for another try.
  void Check(const std::u16string& varnel_id, const std::u16string& password,
             const QString& checking, std::function<void()> verified);

 private:
  void SetBusy(bool busy);

  QWidget* id_field_ = nullptr;
  CSKEdit* password_ = nullptr;
  CSKImageButton* button_ = nullptr;
  CSKStatic* status_ = nullptr;
  AccountCheck* check_;
};

}  // namespace tessaro
