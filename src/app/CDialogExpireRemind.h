#pragma once

#include <vector>

#include "skin/CSKDialog.h"
#include "store/ReminderEntry.h"

namespace tessaro {

// The list of the domains due for a reminder (dialog 140): name, expiry date and owner (the
// account of an owned domain, "我关注的" for a followed one), the owned ones first. It reads them
// again each time it is shown. 确定 and closing only hide it. UI thread.
class CDialogExpireRemind : public CSKDialog {
  Q_OBJECT

 public:
  CDialogExpireRemind();

  const std::vector<ReminderEntry>& Entries() const { return entries_; }

 protected:
  void OnInitDialog() override;
  void showEvent(QShowEvent* event) override;

 private:
  void Reload();

  std::vector<ReminderEntry> entries_;
};

}  // namespace tessaro
