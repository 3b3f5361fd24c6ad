#pragma once

#include <QDate>

#include "query/WhoisResult.h"
#include "skin/CSKDialog.h"

class QCheckBox;
class QDateEdit;

namespace tessaro {

// The followed-domain editor (dialog 136): the WHOIS data of one domain as ten fields. It serves
// four uses, chosen before it runs: adding a followed domain by hand, editing or viewing a stored
// one (key: its rowid), and viewing one result of the query list (key: its index). It reads its
// record when it first runs, so callers make one per use. It never writes anything itself:
// after kIdOk in the add and edit modes the caller stores Record().
class CDialogNewOrUpdate : public CSKDialog {
  Q_OBJECT

 public:
  enum Mode { kAdd = 0, kEdit = 1, kView = 2, kViewResult = 3 };

  explicit CDialogNewOrUpdate(QWidget* parent = nullptr);
  ~CDialogNewOrUpdate() override;

  void set_mode(int mode) { mode_ = mode; }
  void set_key(int key) { key_ = key; }
  int mode() const { return mode_; }

  // The record the fields make: the shown row's rowid, the eight texts and each date as
  // "%Y-%m-%d" when its check box is on, else empty. The other fields are empty.
  WhoisResult Record() const;

 protected:
  void OnInitDialog() override;

 private:
  struct DateField {
    int check_id;
    int picker_id;
    QDate date;
    bool used = true;
  };

  void SetTexts();
  void Load();
  void ShowRecord();
  void ShowDate(const std::u16string& text, DateField* field);
  void OnDateChecked(DateField* field, bool checked);
  void ReadControls();
  void OnOk();
  QCheckBox* Check(const DateField& field) const;
  QDateEdit* Picker(const DateField& field) const;

  int mode_ = kAdd;
  int key_ = 0;
  WhoisResult record_;
  DateField registration_;
  DateField expiration_;
};

}  // namespace tessaro
