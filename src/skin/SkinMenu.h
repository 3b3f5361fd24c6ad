#pragma once

#include <QMenu>

namespace tessaro::SkinMenu {

// Builds pop-up `popup` of menu resource 137; every action carries its item id as data.
QMenu* CreatePopup(int popup, QWidget* parent);

}  // namespace tessaro::SkinMenu
