#include "skin/CSKMultiLineEdit.h"

#include <QMimeData>

#include "skin/SkinLook.h"

namespace tessaro {

CSKMultiLineEdit::CSKMultiLineEdit(QWidget* parent) : QPlainTextEdit(parent) {
  QPalette own = palette();
  own.setColor(QPalette::Base, Qt::white);
  own.setColor(QPalette::Text, Qt::black);
  setPalette(own);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
}

void CSKMultiLineEdit::ApplySkin(const std::u16string& section) {
  QColor color = palette().color(QPalette::Text);
  SkinLook::ReadColor(section, u"text_color", 255, &color);
  QPalette own = palette();
  own.setColor(QPalette::Text, color);
  setPalette(own);
}

void CSKMultiLineEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  QString text = source->text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  textCursor().insertText(text);
  ensureCursorVisible();
}

}  // namespace tessaro
