/*
 * Gives the combo box a white base with black text by default. ApplySkin then replaces the text
 * colour from the control's skin section. AdjustItemHeight ties each drop-down item's minimum
 * height to the field's final height.
 */
#include "skin/CSKComboBox.h"

#include <QAbstractItemView>

#include "skin/SkinLook.h"

namespace tessaro {

CSKComboBox::CSKComboBox(QWidget* parent) : QComboBox(parent) {
  QPalette own = palette();
  own.setColor(QPalette::Base, Qt::white);
  own.setColor(QPalette::Text, Qt::black);
  own.setColor(QPalette::ButtonText, Qt::black);
  setPalette(own);
}

void CSKComboBox::ApplySkin(const std::u16string& section) {
  // The current text colour is passed to ReadColor as the starting value.
  QColor color = palette().color(QPalette::Text);
  SkinLook::ReadColor(section, u"text_color", 255, &color);
  QPalette own = palette();
  own.setColor(QPalette::Text, color);
  own.setColor(QPalette::ButtonText, color);
  setPalette(own);
}

void CSKComboBox::AdjustItemHeight(int height) {
  if (height > this->height()) resize(width(), height);
  // This uses the field's height after any growth, so a height below the current one still gives
  // items the field's own height.
  view()->setStyleSheet(
      QStringLiteral("QAbstractItemView::item { min-height: %1px; }").arg(this->height()));
}

}  // namespace tessaro
