/*
 * Builds a QMenu for one pop-up by filtering the whole item table on its pop-up index, in table
 * order, storing each item id as action data; an unknown index gives an untitled, empty menu.
 */
#include "skin/SkinMenu.h"

#include "skin/MenuResource.h"

namespace tessaro::SkinMenu {

QMenu* CreatePopup(int popup, QWidget* parent) {
  const std::u16string_view title = MenuResource::PopupTitle(popup);
  auto* menu = new QMenu(QString::fromUtf16(title.data(), title.size()), parent);
  for (const MenuResource::Item& item : MenuResource::Items()) {
    if (item.popup != popup) continue;
    QAction* action = menu->addAction(QString::fromUtf16(item.caption.data(), item.caption.size()));
    action->setData(item.id);
  }
  return menu;
}

}  // namespace tessaro::SkinMenu
