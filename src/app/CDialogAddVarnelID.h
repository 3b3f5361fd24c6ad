#pragma once

#include <string>

#include "app/CAccountDialog.h"

namespace tessaro {

// The add-account dialog (138): binds a further registrar account once the registrar has
// checked its password. The id is trimmed (the login dialog does not trim); an id already bound
// is refused before any request. Ends with kIdOk only after the account was stored, kIdCancel
// through 取消 or the close box. Enter in the password box adds; Enter and Escape never close.
class CDialogAddVarnelID : public CAccountDialog {
  Q_OBJECT

 public:
  explicit CDialogAddVarnelID(QWidget* parent = nullptr);
  ~CDialogAddVarnelID() override;

  // The id bound by this dialog (empty until then).
  const std::u16string& BoundId() const { return bound_id_; }

 protected:
  void OnInitDialog() override;
  void OnAction() override;

 private:
  void OnVerified(const std::u16string& varnel_id, const std::u16string& password);

  CSKEdit* id_;
  std::u16string bound_id_;
};

}  // namespace tessaro
