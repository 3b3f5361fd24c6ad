#pragma once

#include "skin/CSKDialog.h"

namespace tessaro {

// The query page's way to type or paste names in (dialog 144): one name per line. 确定 adds every
// line to the query list, each normalised, duplicates and blank lines dropped; 取消 adds
// nothing. The list is changed only while no run is going on.
class CDialogAddSearchDomain : public CSKDialog {
  Q_OBJECT

 public:
  explicit CDialogAddSearchDomain(QWidget* parent = nullptr);
  ~CDialogAddSearchDomain() override;

 private:
  void OnOk();
};

}  // namespace tessaro
