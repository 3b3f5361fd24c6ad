/*
 * Constructs an empty page: a skinned child dialog of the given resource number and parent.
 */
#include "pages/CEmptyPage.h"

namespace tessaro {

CEmptyPage::CEmptyPage(unsigned template_id, QWidget* parent)
    : CSKDialog(template_id, parent, Kind::kChild) {}

}  // namespace tessaro
