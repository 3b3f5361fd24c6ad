#pragma once

#include <QString>
#include <string_view>

#include "skin/CSKDialog.h"

namespace tessaro {

class CSKImageButton;

// The skinned message box (dialog 20101): an icon, the message and up to three buttons chosen by
// the MessageBox type bits (low four bits: buttons; next four: icon), returning the same result
// codes. Enter and Escape do not close it; its caption close button answers kIdCancel.
class CSKMessagebox : public CSKDialog {
  Q_OBJECT

 public:
  enum Button { kLeft = 0, kMiddle = 1, kRight = 2 };

  CSKMessagebox(const QString& text, const QString& caption, unsigned type,
                QWidget* parent = nullptr);
  ~CSKMessagebox() override;

  // The result a button gives for the button set (type & 0xF); kIdCancel where none is defined.
  static int ResultFor(Button button, unsigned type);
  CSKImageButton* ButtonAt(Button button) const;
  // The box's one primary button.
  Button DefaultButton() const;

 protected:
  void OnInitDialog() override;

 private:
  void ArrangeButtons();
  void SetCaptions();
  void SetIcon();
  void MarkDefaultButton();

  QString text_;
  unsigned type_;
};

// Shows a message box through the current DialogHost and returns its result.
int ShowMessageBox(std::u16string_view caption, std::u16string_view text, unsigned type);

}  // namespace tessaro
