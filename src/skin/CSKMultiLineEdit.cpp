/*
 * Sets up the skinned plain-text edit with skin colours, no wrapping and Tab moving focus, and
 * takes only the plain text of pasted or dropped data, with CR LF and lone CR made newlines.
 */
#include "skin/CSKMultiLineEdit.h"

#include <QMimeData>

#include "skin/SkinLook.h"

namespace tessaro {

CSKMultiLineEdit::CSKMultiLineEdit(QWidget* parent) : QPlainTextEdit(parent) {
  SkinLook::SetEditColors(this);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
}

void CSKMultiLineEdit::ApplySkin(const std::u16string& section) {
  SkinLook::ReadEditTextColor(section, this);
}

void CSKMultiLineEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  QString text = source->text();
  // CR LF is replaced first, so its CR is not turned into a second line break.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  textCursor().insertText(text);
  ensureCursorVisible();
}

}  // namespace tessaro
