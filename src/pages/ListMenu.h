#pragma once

class QMenu;
class QPoint;

namespace tessaro {

class CSKListCtrl;

// Pops the page's context menu up where the list was right-clicked (`position`, in the list's
// viewport) and returns the row clicked, -1 below the rows. While `busy` (the page's worker
// changes the list) every item but 查看信息 is greyed.
int PopUpListMenu(CSKListCtrl* list, QMenu* menu, const QPoint& position, bool busy);

}  // namespace tessaro
