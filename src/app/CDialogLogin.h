#pragma once

#include <functional>

#include "app/CAccountDialog.h"

namespace tessaro {

class CSKComboBox;

// The login dialog (146), run once at start-up before the main window: pick a remembered
// registrar account (its stored password stands behind the placeholder StrRes 687) or type a
// new one, have the registrar check the password, remember the account and its id
// ("login_id"). Ends with kIdOk after a successful login, kIdCancel otherwise. Enter in the
// password box logs in; Enter and Escape never close it. There is no automatic login.
class CDialogLogin : public CAccountDialog {
  Q_OBJECT

 public:
  // Offers a pending program update before the login: true when the user accepted it. The
  // dialog then ends at once with kIdCancel and UpdateAccepted tells the program to start the
  // updater. Without an offer (the default) the login starts straight away.
  using UpdateOffer = std::function<bool()>;

  explicit CDialogLogin(UpdateOffer offer = {}, QWidget* parent = nullptr);
  ~CDialogLogin() override;

  bool UpdateAccepted() const { return update_accepted_; }

 protected:
  void OnInitDialog() override;
  void OnAction() override;

 private:
  void SetUpFields();
  void FillAccounts();
  // The index of the picked stored account, or -1 when the account box holds typed text.
  int PickedAccount() const;
  void OnLoggedIn(const std::u16string& varnel_id, const std::u16string& password);

  UpdateOffer offer_;
  bool update_accepted_ = false;
  CSKComboBox* account_;
};

}  // namespace tessaro
