#pragma once

#include <QPlainTextEdit>

#include "skin/SkinnedControl.h"

namespace tessaro {

// A skinned multi-line edit: configured text colour on white, one item per line without wrapping,
// no limit on its text. It holds pastes of hundreds of thousands of lines; Ctrl+A selects all.
// It serves texts the user reads or writes as a whole (a log); lists of names are CSKListEdits.
class CSKMultiLineEdit : public QPlainTextEdit, public SkinnedControl {
  Q_OBJECT

 public:
  explicit CSKMultiLineEdit(QWidget* parent = nullptr);
  void ApplySkin(const std::u16string& section) override;

  QColor TextColor() const { return palette().color(QPalette::Text); }

 protected:
  // Pastes text as plain lines: CR LF and a lone CR become line breaks. Twice as fast on large
  // pastes as the rich-text path, which builds a document fragment first.
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace tessaro
