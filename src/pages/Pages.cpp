/*
 * Maps a dialog resource number to the page class built for it, creating the page with new under
 * the given parent.
 */
#include "pages/Pages.h"

#include "app/CDialogSystemSetup.h"
#include "pages/CDialogMakeDomainName.h"
#include "pages/CDialogMyDomainName.h"
#include "pages/CDialogOtherDomainName.h"
#include "pages/CDialogParseDomainName.h"
#include "pages/CDialogSearchDomainName.h"
#include "pages/CEmptyPage.h"

namespace tessaro::Pages {
namespace {

// These are the dialog resource numbers that have a dedicated page class.
constexpr unsigned kGeneratorPage = 130;
constexpr unsigned kQueryPage = 131;
constexpr unsigned kMyDomainsPage = 132;
constexpr unsigned kFollowedPage = 133;
constexpr unsigned kAnalyzerPage = 134;
constexpr unsigned kSettingsPage = 135;

}  // namespace

CSKDialog* Create(unsigned template_id, QWidget* parent) {
  // Each page's own class takes its resource number here as it is built.
  switch (template_id) {
    case kGeneratorPage:
      return new CDialogMakeDomainName(parent);
    case kQueryPage:
      return new CDialogSearchDomainName(parent);
    case kMyDomainsPage:
      return new CDialogMyDomainName(parent);
    case kFollowedPage:
      return new CDialogOtherDomainName(parent);
    case kAnalyzerPage:
      return new CDialogParseDomainName(parent);
    case kSettingsPage:
      return new CDialogSystemSetup(parent);
    // Any other number still yields a page, an empty skinned child dialog of that number, so the
    // caller always gets a page back.
    default:
      return new CEmptyPage(template_id, parent);
  }
}

}  // namespace tessaro::Pages
