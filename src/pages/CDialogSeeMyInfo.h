#pragma once

#include "skin/CSKDialog.h"

namespace tessaro {

// One owned domain in full (dialog 143): its fields in read-only boxes, read from the store by
// rowid when the dialog first runs, so callers make one per use. 确定 and 取消 both close it;
// nothing is ever written.
class CDialogSeeMyInfo : public CSKDialog {
  Q_OBJECT

 public:
  explicit CDialogSeeMyInfo(QWidget* parent = nullptr);
  ~CDialogSeeMyInfo() override;

  void set_row_id(int row_id) { row_id_ = row_id; }

 protected:
  void OnInitDialog() override;

 private:
  int row_id_ = 0;
};

}  // namespace tessaro
