#pragma once

#include "skin/CSKDialog.h"

namespace tessaro {

// A page of the main window whose content is not built yet: a skinned child dialog of its
// resource number that shows its background and ignores every message.
class CEmptyPage : public CSKDialog {
  Q_OBJECT

 public:
  CEmptyPage(unsigned template_id, QWidget* parent);
};

}  // namespace tessaro
