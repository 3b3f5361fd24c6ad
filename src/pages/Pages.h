#pragma once

class QWidget;

namespace tessaro {
class CSKDialog;
}

// The six work pages of the main window by dialog resource: 130 generator, 131 query,
// 132 my domains, 133 followed domains, 134 analyzer, 135 settings.
namespace tessaro::Pages {

// Creates the page of that resource number as a child dialog of `parent` (not yet initialised).
CSKDialog* Create(unsigned template_id, QWidget* parent);

}  // namespace tessaro::Pages
