#pragma once

#include <QMenu>

namespace tessaro::SkinMenu {

// Builds pop-up `popup` of menu resource 137; every action carries its item id as data.
QMenu* CreatePopup(int popup, QWidget* parent);
// The action of that item id in the menu, or nullptr.
QAction* FindAction(const QMenu& menu, int id);

}  // namespace tessaro::SkinMenu
