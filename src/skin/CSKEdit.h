#pragma once

#include <QLineEdit>

#include "skin/SkinnedControl.h"

namespace tessaro {

// A skinned single-line edit: configured text colour on white; Ctrl+A selects the whole text.
class CSKEdit : public QLineEdit, public SkinnedControl {
  Q_OBJECT

 public:
  explicit CSKEdit(QWidget* parent = nullptr);
  void ApplySkin(const std::u16string& section) override;
};

}  // namespace tessaro
