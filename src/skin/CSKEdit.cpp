/*
 * Sets the edit's colours when built; ApplySkin reads its text colour from the section.
 */
#include "skin/CSKEdit.h"

#include "skin/SkinLook.h"

namespace tessaro {

CSKEdit::CSKEdit(QWidget* parent) : QLineEdit(parent) { SkinLook::SetEditColors(this); }

void CSKEdit::ApplySkin(const std::u16string& section) {
  SkinLook::ReadEditTextColor(section, this);
}

}  // namespace tessaro
