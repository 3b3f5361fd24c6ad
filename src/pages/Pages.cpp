#include "pages/Pages.h"

#include "pages/CDialogOtherDomainName.h"
#include "pages/CDialogSearchDomainName.h"
#include "pages/CEmptyPage.h"

namespace tessaro::Pages {
namespace {

constexpr unsigned kQueryPage = 131;
constexpr unsigned kFollowedPage = 133;

}  // namespace

CSKDialog* Create(unsigned template_id, QWidget* parent) {
  // Each page's own class takes its resource number here as it is built.
  switch (template_id) {
    case kQueryPage:
      return new CDialogSearchDomainName(parent);
    case kFollowedPage:
      return new CDialogOtherDomainName(parent);
    default:
      return new CEmptyPage(template_id, parent);
  }
}

}  // namespace tessaro::Pages
