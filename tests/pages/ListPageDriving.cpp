/*
 * Drives a page's list, header, context menu and edits through synthetic QTest input on their
 * viewports, so the page's own handlers run as they would for a user. RunOn-style startup opens a
 * page by its title-bar button inside the main window's loop. WaitUntil covers the steps whose
 * effects arrive later through the event loop. Screenshots combine the window with separate popup
 * windows, and the resize check compares each control's geometry with a table of how it should
 * follow the page.
 */
#include "ListPageDriving.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include "app/CMainDlg.h"
#include "app/MainWindowLoop.h"
#include "skin/CSKDialog.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/UiTestProgram.h"

namespace tessaro::test {

void RunOnPage(CMainDlg& window, int page, const std::function<void()>& steps,
               const std::function<void()>& stop_work) {
  // The title bar's buttons open the pages in their order.
  constexpr int kFirstPageButton = 1260;
  RunMainWindow(window, [&] {
    // The button's id is 1260 plus the page index; for example, page 2 is opened by button 1262.
    QTest::mouseClick(window.Control<CSKImageButton>(kFirstPageButton + page), Qt::LeftButton);
    // A failing ASSERT returns only from this lambda, so when the page never shows, neither the
    // steps nor stop_work run.
    ASSERT_TRUE(WaitUntil([&] { return window.Page(page)->isVisible(); }));
    steps();
    stop_work();
  });
}

QMenu* OpenContextMenu(CSKListCtrl* list, QMenu* menu, int row) {
  // The row is scrolled into view first, so that rowViewportPosition gives a y that lies on
  // screen.
  if (row >= 0) list->scrollTo(list->model()->index(row, 0));
  // Five pixels below the row's top lands inside that row. For -1, five pixels above the
  // viewport's bottom lies below the last row only when the list is shorter than the viewport.
  const int y = row >= 0 ? list->rowViewportPosition(row) + 5 : list->viewport()->height() - 5;
  const QPoint point(60, y);
  // The right button selects the row; the window system then asks for the context menu.
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, point);
  // A synthetic click does not raise a context-menu request, so one is sent by hand with both the
  // local and the global position of the click.
  QContextMenuEvent request(QContextMenuEvent::Mouse, point, list->viewport()->mapToGlobal(point));
  QApplication::sendEvent(list->viewport(), &request);
  EXPECT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
  return menu;
}

QAction* MenuAction(const QMenu* menu, int id) {
  for (QAction* action : menu->actions()) {
    // Items are matched by the id kept in the action's data, not by their text or position.
    if (action->data().toInt() == id) return action;
  }
  ADD_FAILURE() << "no menu item " << id;
  return nullptr;
}

void ClickMenuItem(QMenu* menu, int id) {
  QAction* action = MenuAction(menu, id);
  // The lookup comes before these checks, so a missing id still reports its own message.
  ASSERT_TRUE(menu->isVisible());
  ASSERT_NE(action, nullptr);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

void ClickRow(CSKListCtrl* list, int row, Qt::KeyboardModifiers modifiers) {
  list->scrollTo(list->model()->index(row, 0));
  // The target is the centre of the row's cell in column 1.
  const QRect cell = list->visualRect(list->model()->index(row, 1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
}

void ClickHeader(CSKListCtrl* list, int column) {
  CSKHeaderCtrl* header = list->Header();
  // Clicks 10 px into the section from its left edge, at a height inside the header.
  const int x = header->sectionViewportPosition(column) + 10;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 10));
}

void ReplaceText(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  // Delete clears the selected text, so the typed text replaces the old text rather than being
  // inserted into it.
  QTest::keyClick(edit, Qt::Key_Delete);
  TypeText(edit, text);
}

QStringList ColumnTexts(const CSKListCtrl* list, int column) {
  QStringList texts;
  // Iterates up to the list's ItemCount rather than the model's row count.
  for (int row = 0; row < list->ItemCount(); ++row) {
    texts << list->model()->index(row, column).data().toString();
  }
  return texts;
}

void SaveWindowScreenshot(QWidget& window, QMenu* menu, const QString& name, QWidget* dialog) {
  QImage image = window.grab().toImage();
  QPainter painter(&image);
  // A grab of the window leaves out separate top-level windows such as popups, so the menu and the
  // dialog are painted onto the image at their positions mapped into window coordinates.
  if (menu != nullptr && menu->isVisible()) {
    painter.drawImage(window.mapFromGlobal(menu->pos()), menu->grab().toImage());
  }
  if (dialog != nullptr) {
    painter.drawImage(window.mapFromGlobal(dialog->pos()), dialog->grab().toImage());
  }
  painter.end();
  QDir().mkpath(QStringLiteral(TESSARO_SCREENSHOT_DIR));
  image.save(QStringLiteral(TESSARO_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

void ExpectControlsFollowTheSize(QWidget& window, CSKDialog* page,
                                 const std::vector<Follows>& controls, const QString& screenshot) {
  std::vector<QRect> before;
  for (const Follows& control : controls) before.push_back(page->Control(control.id)->geometry());
  const QSize page_before = page->size();
  // Only the page's growth is used below, because the page may grow by a different amount than the
  // window.
  window.resize(window.size() + QSize(240, 160));
  ASSERT_TRUE(WaitUntil([&] { return page->size() != page_before; }));
  const QSize growth = page->size() - page_before;
  EXPECT_GT(growth.width(), 0);
  EXPECT_GT(growth.height(), 0);
  for (size_t i = 0; i < controls.size(); ++i) {
    const Follows& c = controls[i];
    // A control with x 1 and width 0 moves right by the page's width growth and keeps its size.
    // One with x 0 and width 1 stays put and widens by that growth.
    const QRect expected =
        before[i]
            .translated(c.x * growth.width(), c.y * growth.height())
            .adjusted(0, 0, c.width * growth.width(), c.height * growth.height());
    EXPECT_EQ(page->Control(c.id)->geometry(), expected) << c.id;
  }
  SaveWindowScreenshot(window, nullptr, screenshot);
}

}  // namespace tessaro::test
