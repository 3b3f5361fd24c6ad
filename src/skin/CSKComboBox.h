#pragma once

#include <QComboBox>

#include "skin/SkinnedControl.h"

namespace tessaro {

// A skinned combo box: configured text colour on white.
class CSKComboBox : public QComboBox, public SkinnedControl {
  Q_OBJECT

 public:
  explicit CSKComboBox(QWidget* parent = nullptr);
  void ApplySkin(const std::u16string& section) override;

  // Grows the selection field to the height when it is lower, and gives every list item the
  // selection field's height.
  void AdjustItemHeight(int height);
};

}  // namespace tessaro
