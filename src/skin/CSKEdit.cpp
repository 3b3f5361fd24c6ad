#include "skin/CSKEdit.h"

#include "skin/SkinLook.h"

namespace tessaro {

CSKEdit::CSKEdit(QWidget* parent) : QLineEdit(parent) {
  QPalette own = palette();
  own.setColor(QPalette::Base, Qt::white);
  own.setColor(QPalette::Text, Qt::black);
  setPalette(own);
}

void CSKEdit::ApplySkin(const std::u16string& section) {
  QColor color = palette().color(QPalette::Text);
  SkinLook::ReadColor(section, u"text_color", 255, &color);
  QPalette own = palette();
  own.setColor(QPalette::Text, color);
  setPalette(own);
}

}  // namespace tessaro
