/*
 * Tests CSKListCtrl and its header, CSKHeaderCtrl. The list draws rows from a text callback for a
 * given item count, keeps its selection across count changes and reports selected rows in order.
 * The header draws sorted, hovered and pressed items with frames and still passes clicks on. The
 * fixture builds a 400 x 280 list with three 100-pixel columns in a shown dialog.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "skin/CSKDialog.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKListCtrl.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

class ListTest : public testing::Test {
 protected:
  void SetUp() override {
    dialog_.resize(420, 300);
    list_ = new CSKListCtrl(&dialog_);
    list_->setProperty("ctrlId", 1);
    list_->setGeometry(10, 10, 400, 280);
    list_->InsertColumn(0, QString::fromUtf8("域名"), 100);
    list_->InsertColumn(1, QString::fromUtf8("状态"), 100, Qt::AlignHCenter);
    list_->InsertColumn(2, QString::fromUtf8("到期日期"), 100, Qt::AlignRight);
    // The text source counts each call in asked_, so tests can see how many cells the list asked
    // for.
    list_->SetTextSource([this](int row, int column) {
      ++asked_;
      return QString("r%1c%2").arg(row).arg(column);
    });
    dialog_.Create();
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    QCoreApplication::processEvents();  // the header lays its sections out late
  }

  // Samples 2 pixels into the top-left of the given row, using the fixed row height.
  QColor RowPixel(int row) {
    const QImage image = list_->viewport()->grab().toImage();
    return QColor(image.pixel(2, row * CSKListCtrl::kRowHeight + 2));
  }

  QColor HeaderPixel(int x, int y) {
    return QColor(list_->Header()->viewport()->grab().toImage().pixel(x, y));
  }

  // Sends a move with no button held, as a hovering mouse would.
  void MoveOnHeader(int x) {
    QWidget* viewport = list_->Header()->viewport();
    const QPointF point(x, 10);
    QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
  }

  test::UiTestProgram program_;
  CSKDialog dialog_{940};
  CSKListCtrl* list_ = nullptr;
  int asked_ = 0;
};

TEST_F(ListTest, RowsAlternateWhiteAndLightGreyAndSelectionUsesHighlight) {
  list_->SetItemCount(4);
  list_->selectRow(2);
  EXPECT_EQ(RowPixel(0), QColor(Qt::white));
  EXPECT_EQ(RowPixel(1), QColor(246, 247, 249));
  // A selected row draws in the palette's highlight colour instead of its stripe.
  EXPECT_EQ(RowPixel(2), list_->palette().color(QPalette::Highlight));
  EXPECT_EQ(RowPixel(3), QColor(246, 247, 249));
}

TEST_F(ListTest, AMillionRowsAskOnlyForTheVisibleCells) {
  // 3 * 40 allows three columns of up to forty visible rows; a list asking for every row would
  // call the source millions of times.
  list_->SetItemCount(1'000'000);
  list_->viewport()->grab();
  EXPECT_GT(asked_, 0);
  EXPECT_LT(asked_, 3 * 40);
  asked_ = 0;
  list_->scrollToBottom();
  const QImage image = list_->viewport()->grab().toImage();
  EXPECT_LT(asked_, 3 * 40);
  // After scrolling to the bottom, the last visible row is the last item, 999,999.
  EXPECT_EQ(list_->rowAt(list_->viewport()->height() - 2), 999'999);
}

TEST_F(ListTest, SelectionSurvivesAGrowingRowCount) {
  list_->SetItemCount(3);
  list_->selectRow(1);
  // Growing from 3 to 10 keeps row 1 selected; shrinking to 1 removes row 1, so nothing stays
  // selected.
  list_->SetItemCount(10);
  ASSERT_EQ(list_->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(list_->selectionModel()->selectedRows()[0].row(), 1);
  list_->SetItemCount(1);
  EXPECT_TRUE(list_->selectionModel()->selectedRows().isEmpty());
}

TEST_F(ListTest, SelectedRowsComeInAscendingOrderFromEveryRange) {
  list_->SetItemCount(10);
  list_->selectRow(7);
  // Control-click adds row 2 beside row 7, then shift-click extends from row 2 to row 4. That
  // gives 2, 3, 4 and 7 across two ranges.
  QTest::mouseClick(list_->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    list_->visualRect(list_->model()->index(2, 0)).center());
  QTest::mouseClick(list_->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    list_->visualRect(list_->model()->index(4, 0)).center());
  EXPECT_EQ(list_->SelectedRows(), (std::vector<int>{2, 3, 4, 7}));
  QTest::mouseClick(list_->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    list_->visualRect(list_->model()->index(8, 0)).center());
  EXPECT_EQ(list_->SelectedRows(), (std::vector<int>{2, 3, 4, 7, 8}));
  list_->selectAll();
  EXPECT_EQ(list_->SelectedRows().size(), 10u);
  list_->clearSelection();
  EXPECT_TRUE(list_->SelectedRows().empty());
}

TEST_F(ListTest, ColumnTitlesCanChange) {
  list_->SetColumnTitle(1, QString::fromUtf8("状态△"));
  EXPECT_EQ(list_->ColumnTitle(1), QString::fromUtf8("状态△"));
  EXPECT_EQ(list_->model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("状态△"));
  // An out-of-range column is ignored, and reading its title gives an empty string.
  list_->SetColumnTitle(9, "x");  // no such column: nothing happens
  EXPECT_EQ(list_->ColumnTitle(9), QString());
}

TEST_F(ListTest, RowTextColourComesFromTheSection) {
  // The fixture's list, which has no section of its own, reads black text. The list in dialog 941
  // reads "10 20" and fills the missing blue with 255.
  EXPECT_EQ(list_->TextColor(), QColor(Qt::black));
  test::UiTestProgram program("[941-1]\ntext_color=10 20\n");
  CSKDialog dialog(941);
  auto* list = new CSKListCtrl(&dialog);
  list->setProperty("ctrlId", 1);
  dialog.Create();
  EXPECT_EQ(list->TextColor(), QColor(10, 20, 255));
}

TEST_F(ListTest, HeaderPaintsTheSortedItemWithItsFrame) {
  list_->Header()->SetSortedItem(1);
  // Item 1 spans x 100 to 199, so its frame is sampled one pixel in at 101 and again at 200.
  EXPECT_EQ(HeaderPixel(101, 12), QColor(150, 217, 249));  // left edge, one in from item 1
  EXPECT_EQ(HeaderPixel(200, 12), QColor(150, 217, 249));  // right edge + 1 (exclusive)
  EXPECT_NE(HeaderPixel(50, 12), QColor(150, 217, 249));
}

TEST_F(ListTest, HeaderHoverFollowsTheMouseAndLeavingClearsIt) {
  MoveOnHeader(50);
  EXPECT_EQ(list_->Header()->HoverItem(), 0);
  EXPECT_EQ(HeaderPixel(0, 12), QColor(136, 203, 235));
  MoveOnHeader(150);
  EXPECT_EQ(list_->Header()->HoverItem(), 1);
  EXPECT_EQ(HeaderPixel(101, 12), QColor(136, 203, 235));
  EXPECT_NE(HeaderPixel(0, 12), QColor(136, 203, 235));
  MoveOnHeader(350);  // beyond the last item: the item count
  // Past the last item the hover index equals the item count, 3, not -1.
  EXPECT_EQ(list_->Header()->HoverItem(), 3);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(list_->Header()->viewport(), &leave);
  EXPECT_EQ(list_->Header()->HoverItem(), -1);
  EXPECT_EQ(list_->Header()->PressedItem(), -1);
}

TEST_F(ListTest, HeaderPressedItemHasTwoFramesAndClicksStillReachTheList) {
  int clicked = -1;
  QObject::connect(list_->Header(), &QHeaderView::sectionClicked,
                   [&](int section) { clicked = section; });
  QWidget* viewport = list_->Header()->viewport();
  // While pressed, item 0 shows an outer frame at x 0 and a different inner frame at x 1.
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(list_->Header()->PressedItem(), 0);
  EXPECT_EQ(HeaderPixel(0, 12), QColor(122, 158, 177));
  EXPECT_EQ(HeaderPixel(1, 12), QColor(147, 201, 227));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(list_->Header()->PressedItem(), -1);
  // The release clears the pressed item, and sectionClicked still fires for section 0.
  EXPECT_EQ(clicked, 0);
}

TEST(CSKHeaderCtrlTest, StaysUnpaintedWithoutItsPictures) {
  // An empty configuration that replaces the default one leaves the header without its pictures,
  // so the sorted item is not painted in its frame colour.
  test::UiTestProgram program("", /*replace=*/true);
  CSKDialog dialog(942);
  dialog.resize(300, 200);
  auto* list = new CSKListCtrl(&dialog);
  list->setGeometry(0, 0, 300, 200);
  list->InsertColumn(0, "a", 100);
  list->Header()->SetSortedItem(0);
  dialog.Create();
  const QImage header = list->Header()->viewport()->grab().toImage();
  EXPECT_NE(QColor(header.pixel(0, 12)), QColor(150, 217, 249));
}

}  // namespace
}  // namespace tessaro
