#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QAction;
class QLineEdit;
class QMenu;
class QWidget;

namespace tessaro {
class CSKListCtrl;
}

// Driving the list of a page and its context menu as a user does.
namespace tessaro::test {

// Right-clicks the row (or, for -1, the empty area below the rows of a short list) and waits
// until the page's menu is shown.
QMenu* OpenContextMenu(CSKListCtrl* list, QMenu* menu, int row);
// The menu's item of that id; fails the test when there is none.
QAction* MenuAction(const QMenu* menu, int id);
// Clicks the item of the open menu.
void ClickMenuItem(QMenu* menu, int id);
// Clicks the row, scrolled into view; with Ctrl held it is added to the selection.
void ClickRow(CSKListCtrl* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks the title of the column.
void ClickHeader(CSKListCtrl* list, int column);
// Replaces the text of the edit as a user does: focus, select all, delete, type.
void ReplaceText(QLineEdit* edit, const QString& text);
// The texts of a column, row by row.
QStringList ColumnTexts(const CSKListCtrl* list, int column);
// Saves the window as the user sees it, with the menu drawn over it while it is open and the
// dialog in front of it when one is given, as build/screenshots/<name>.png.
void SaveWindowScreenshot(QWidget& window, QMenu* menu, const QString& name,
                          QWidget* dialog = nullptr);

}  // namespace tessaro::test
