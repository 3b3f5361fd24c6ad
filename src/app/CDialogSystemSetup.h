#pragma once

#include <string>
#include <vector>

#include "registrar/AccountRecord.h"
#include "skin/CSKDialog.h"

namespace tessaro {

class CDialogAbout;
class CSKListCtrl;

// The settings page (dialog 135): the bound registrar accounts with their last synchronisation,
// binding one more (the add-account dialog) and removing the selected ones with their owned
// domains, both refused while a synchronisation runs; the settings auto-start, expiry reminders
// (days ahead, hours between) and automatic update check, each stored the moment it changes,
// with a notice for a second; help and the update check on request; the information panel on
// the right. A change takes effect only once it is stored: a setting that cannot be stored, or an
// auto-start entry that cannot be written, puts the control back and says so.
class CDialogSystemSetup : public CSKDialog {
  Q_OBJECT

 public:
  // A setting a control shows: a check box ("1"/"0") or a drop-down list of the numbers from
  // `first` to `last`.
  struct Setting {
    int control;
    const char16_t* key;
    int first = 0;
    int last = 0;
  };

  explicit CDialogSystemSetup(QWidget* parent = nullptr);
  ~CDialogSystemSetup() override;

  CDialogAbout* About() const { return about_; }

 protected:
  void OnInitDialog() override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  CSKListCtrl* Accounts() const;
  void PlaceAbout();
  void InsertColumns();
  void ConnectControls();
  void ShowFlag(const Setting& flag);
  void ShowNumber(const Setting& number);
  void EnableReminderLists(bool enabled);
  void FillAccounts();
  // The list shows accounts_ again, nothing selected.
  void ShowAccountRows();

  void OnBind();
  void OnRemove();
  bool RefusedDuringSync();
  void OnFlagClicked(const Setting& flag, bool checked);
  void OnAutoRunClicked(bool checked);
  void OnNumberChosen(const Setting& number, int index);
  // Stores the value and shows the notice that says whether it was stored.
  bool Save(const Setting& setting, const std::u16string& value);
  void ShowNotice(const QString& text);

  CDialogAbout* about_ = nullptr;
  QString saved_notice_;
  std::vector<AccountEntry> accounts_;  // the rows of the account list
};

}  // namespace tessaro
