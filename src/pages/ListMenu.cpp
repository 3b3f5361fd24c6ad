/*
 * Pops up a list page's context menu, greying every action except viewing while the worker runs,
 * and returns the row under the click.
 */
#include "pages/ListMenu.h"

#include <QMenu>

#include "skin/CSKListCtrl.h"

namespace tessaro {
namespace {

constexpr int kViewInfo = 32802;

}  // namespace

int PopUpListMenu(CSKListCtrl* list, QMenu* menu, const QPoint& position, bool busy) {
  for (QAction* action : menu->actions()) {
    action->setEnabled(!busy || action->data().toInt() == kViewInfo);
  }
  menu->popup(list->viewport()->mapToGlobal(position));
  return list->rowAt(position.y());
}

}  // namespace tessaro
