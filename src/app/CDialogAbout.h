#pragma once

#include <string>

#include "skin/CSKDialog.h"

namespace tessaro {

// The information panel of the settings page (dialog 160): what the program does, its version,
// where to get support and where the user's data is kept. A child of the page that grows with it.
class CDialogAbout : public CSKDialog {
  Q_OBJECT

 public:
  explicit CDialogAbout(QWidget* parent);

 protected:
  void OnInitDialog() override;

 private:
  // Puts the value into the control's text, which holds a "%s" for it.
  void Fill(int control, const std::u16string& value);
};

}  // namespace tessaro
