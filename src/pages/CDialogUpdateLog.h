#pragma once

#include <string>

#include "skin/CSKDialog.h"

namespace tessaro {

// The log of the synchronisation that just ended (dialog 139): the text in a read-only box that
// wraps long lines and scrolls, and 确定, which closes it.
class CDialogUpdateLog : public CSKDialog {
  Q_OBJECT

 public:
  explicit CDialogUpdateLog(QWidget* parent = nullptr);
  ~CDialogUpdateLog() override;

  // The log as the synchronisation wrote it, lines ended by CR LF; set before it runs.
  void set_log(const std::u16string& log) { log_ = log; }

 protected:
  void OnInitDialog() override;

 private:
  std::u16string log_;
};

}  // namespace tessaro
