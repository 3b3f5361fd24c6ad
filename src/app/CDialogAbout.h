#pragma once

#include "skin/CSKDialog.h"

namespace tessaro {

// The information panel of the settings page (dialog 160): what the program does, its version,
// where to get support and how data is kept. A child of the page that grows with it.
class CDialogAbout : public CSKDialog {
  Q_OBJECT

 public:
  explicit CDialogAbout(QWidget* parent);

 protected:
  void OnInitDialog() override;
};

}  // namespace tessaro
