#include "pages/Pages.h"

#include "pages/CEmptyPage.h"

namespace tessaro::Pages {

CSKDialog* Create(unsigned template_id, QWidget* parent) {
  // Each page's own class takes its resource number here as it is built.
  return new CEmptyPage(template_id, parent);
}

}  // namespace tessaro::Pages
