#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QWidget;

namespace tessaro {
class CMainDlg;
class CSKDialog;
class CSKListCtrl;
}  // namespace tessaro

// Driving the list of a page and its context menu as a user does.
namespace tessaro::test {

// Runs the main window in the program's event loop on one of its pages (CMainDlg::PageIndex),
// opened by its button in the title bar, and plays `steps` there; then `stop_work` ends whatever
// the steps left running, so that no worker posts once the window has gone.
void RunOnPage(CMainDlg& window, int page, const std::function<void()>& steps,
               const std::function<void()>& stop_work);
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
// Saves the window as the user sees it, with the menu (if any) drawn over it while it is open and
// the dialog in front of it when one is given, as build/screenshots/<name>.png.
void SaveWindowScreenshot(QWidget& window, QMenu* menu, const QString& name,
                          QWidget* dialog = nullptr);

// How a control of a page follows the page's size: each number is how much of the page's growth
// in width (x, width) or height (y, height) it takes, 0 or 1.
struct Follows {
  int id;
  int x;
  int y;
  int width;
  int height;
};
// Grows the main window by a good deal and checks that each control of the page follows as the
// table says; the grown window is saved as build/screenshots/<screenshot>.png.
void ExpectControlsFollowTheSize(QWidget& window, CSKDialog* page,
                                 const std::vector<Follows>& controls, const QString& screenshot);

}  // namespace tessaro::test
