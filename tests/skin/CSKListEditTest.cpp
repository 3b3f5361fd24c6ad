/*
 * Drives a CSKListEdit inside a CSKDialog with simulated keys, mouse clicks and clipboard text,
 * then checks its text, caret, selection, scrolling, undo and context menu. The fixture creates
 * the edit as control 7 of dialog 950 before Create, shows the dialog and waits until it is
 * exposed, so the events reach a visible widget. Keys sends key clicks in order. PointAt turns a
 * line and column into a viewport point, so every mouse test depends on a 4-pixel text inset and
 * on FirstVisibleLine.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include "skin/CSKDialog.h"
#include "skin/CSKListEdit.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

class ListEditTest : public testing::Test {
 protected:
  void SetUp() override {
    // The edit is a child of dialog_, so the dialog deletes it. Its ctrlId of 7 ties it to section
    // [950-7] of program_'s configuration.
    edit_ = new CSKListEdit(&dialog_);
    edit_->setProperty("ctrlId", 7);
    edit_->setGeometry(10, 10, 300, 200);
    dialog_.resize(320, 220);
    dialog_.Create();
    dialog_.show();
    edit_->setFocus();
    // An ASSERT here ends the test before its body runs if the window is never exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  }

  // An empty modifier set {} stands for a plain key press.
  void Keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) {
    for (const auto& [key, modifiers] : keys) QTest::keyClick(edit_, key, modifiers);
  }
  // The middle of a character's cell on a line in view.
  QPoint PointAt(size_t line, size_t column) const {
    const QFontMetrics metrics = edit_->fontMetrics();
    const QString text = QString::fromStdU16String(std::u16string(edit_->Lines().Line(line)));
    // The +1 moves the point one pixel past the left edge of the character at column. For example,
    // column 2 of "beta.cn" gives x = 4 + the advance of "be" + 1.
    const int x = 4 + metrics.horizontalAdvance(text.left(static_cast<int>(column))) + 1;
    // The row is counted from the first visible line, so the point is correct only for lines that
    // are in view.
    const int row = static_cast<int>(line - edit_->FirstVisibleLine());
    return QPoint(x, 4 + row * metrics.lineSpacing() + metrics.lineSpacing() / 2);
  }

  // Only red and green are given. The first test expects the colour to come out as (10, 20, 255).
  // program_ is declared before dialog_, so it is constructed first and destroyed last.
  test::UiTestProgram program_{"[950-7]\ntext_color=10 20\n"};
  CSKDialog dialog_{950};
  CSKListEdit* edit_ = nullptr;
};

TEST_F(ListEditTest, TextColourComesFromItsSectionOnWhite) {
  EXPECT_EQ(edit_->palette().color(QPalette::Text), QColor(10, 20, 255));
  EXPECT_EQ(edit_->palette().color(QPalette::Base), QColor(Qt::white));
}

// What a user types comes out with the edit control's CR LF breaks, and typing is undone as one
// edit up to the line break.
TEST_F(ListEditTest, TypingBreakingAndDeletingLinesAsAnEditControlDoes) {
  test::TypeText(edit_, QStringLiteral("abc"));
  Keys({{Qt::Key_Return, {}}});
  test::TypeText(edit_, QStringLiteral("中文x"));
  EXPECT_EQ(edit_->Text(), u"abc\r\n中文x");
  Keys({{Qt::Key_Backspace, {}}, {Qt::Key_Home, {}}, {Qt::Key_Backspace, {}}});
  EXPECT_EQ(edit_->Text(), u"abc中文");
  EXPECT_EQ(edit_->Caret(), (TextPosition{0, 3}));
  // Delete removes "中". At the end of the last line, Delete has nothing to remove.
  Keys({{Qt::Key_Delete, {}}, {Qt::Key_End, {}}, {Qt::Key_Delete, {}}});
  EXPECT_EQ(edit_->Text(), u"abc文");
  Keys({{Qt::Key_Z, Qt::ControlModifier}});
  EXPECT_EQ(edit_->Text(), u"abc中文");
  // The first of these undoes the join and the second brings back the "x". The next undo removes
  // all of "中文x" as one step.
  Keys({{Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier}});
  EXPECT_EQ(edit_->Text(), u"abc\r\n中文x");
  Keys({{Qt::Key_Z, Qt::ControlModifier}});
  EXPECT_EQ(edit_->Text(), u"abc\r\n");
  Keys({{Qt::Key_Y, Qt::ControlModifier}});
  EXPECT_EQ(edit_->Text(), u"abc\r\n中文x");
}

TEST_F(ListEditTest, ShiftMovesSelectAndCutCopyPasteGoThroughTheClipboard) {
  edit_->SetText(u"one.com\r\ntwo.com\r\nthree.com\r\n");
  Keys({{Qt::Key_Down, {}}, {Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_End, Qt::ShiftModifier}});
  EXPECT_EQ(edit_->SelectedText(), QStringLiteral("two.com\nthree.com"));
  Keys({{Qt::Key_X, Qt::ControlModifier}});
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("two.com\nthree.com"));
  EXPECT_EQ(edit_->Text(), u"one.com\r\n\r\n");
  // The pasted text mixes CR LF with a lone CR. Both kinds become CR LF in the text, while
  // selected and copied text uses LF alone.
  QApplication::clipboard()->setText(QStringLiteral("a.cn\r\nb.cn\rc.cn"));
  Keys({{Qt::Key_V, Qt::ControlModifier}});
  EXPECT_EQ(edit_->Text(), u"one.com\r\na.cn\r\nb.cn\r\nc.cn\r\n");
  Keys({{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier}});
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one.com\na.cn\nb.cn\nc.cn\n"));
  Keys({{Qt::Key_Left, {}}});  // closes the selection at its start
  EXPECT_EQ(edit_->Caret(), (TextPosition{0, 0}));
  EXPECT_FALSE(edit_->HasSelection());
}

TEST_F(ListEditTest, UpAndDownKeepTheColumnAcrossShorterLines) {
  edit_->SetText(u"abcdef\r\nab\r\nabcdef");
  edit_->MoveCaret({0, 5});
  Keys({{Qt::Key_Down, {}}});
  EXPECT_EQ(edit_->Caret(), (TextPosition{1, 2}));
  Keys({{Qt::Key_Down, {}}});
  EXPECT_EQ(edit_->Caret(), (TextPosition{2, 5}));
  Keys({{Qt::Key_Down, {}}});
  // On the last line, Down moves the caret to the end of that line.
  EXPECT_EQ(edit_->Caret(), (TextPosition{2, 6}));
}

TEST_F(ListEditTest, TheMouseSetsTheCaretDragsASelectionAndDoubleClickTakesAName) {
  edit_->SetText(u"alpha.com\r\nbeta.cn\r\ngamma.net");
  QTest::mouseClick(edit_->viewport(), Qt::LeftButton, {}, PointAt(1, 2));
  EXPECT_EQ(edit_->Caret(), (TextPosition{1, 2}));
  QTest::mousePress(edit_->viewport(), Qt::LeftButton, {}, PointAt(0, 1));
  // The move event is built by hand so that it carries the held left button.
  QMouseEvent move(QEvent::MouseMove, PointAt(2, 3), edit_->viewport()->mapToGlobal(PointAt(2, 3)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit_->viewport(), &move);
  QTest::mouseRelease(edit_->viewport(), Qt::LeftButton, {}, PointAt(2, 3));
  EXPECT_EQ(edit_->SelectedText(), QStringLiteral("lpha.com\nbeta.cn\ngam"));
  QTest::mouseDClick(edit_->viewport(), Qt::LeftButton, {}, PointAt(1, 1));
  // The word taken by the double-click stops at the dot.
  EXPECT_EQ(edit_->SelectedText(), QStringLiteral("beta"));
}

// A generated list of a million lines is set, scrolled through and edited at its end at once.
TEST_F(ListEditTest, AMillionLinesAreSetScrolledAndEditedAtTheirEnd) {
  std::u16string list;
  // Each line is "n0123456" plus CR LF. The text ends with a break, so there are 1,000,001 lines,
  // and the last one is empty.
  for (int i = 0; i < 1'000'000; ++i) list += u"n" + std::u16string(u"0123456") + u"\r\n";
  edit_->TakeText(std::move(list));
  EXPECT_EQ(edit_->Lines().LineCount(), 1'000'001u);
  Keys({{Qt::Key_End, Qt::ControlModifier}});
  EXPECT_EQ(edit_->Caret(), (TextPosition{1'000'000, 0}));
  EXPECT_EQ(edit_->verticalScrollBar()->value(), edit_->verticalScrollBar()->maximum());
  EXPECT_GT(edit_->FirstVisibleLine(), 999'980u);
  test::TypeText(edit_, QStringLiteral("last.com"));
  Keys({{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Delete, {}}});
  const std::u16string text = edit_->Text();
  EXPECT_EQ(text.substr(0, 10), u"0123456\r\nn");
  // The last 13 characters are "456" (3), CR LF (2) and "last.com" (8).
  EXPECT_EQ(text.substr(text.size() - 13), u"456\r\nlast.com");
  Keys({{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Delete, {}}});
  EXPECT_TRUE(edit_->Lines().IsEmpty());
  // Undo holds no second copy of a huge list: that deletion cannot be undone.
  Keys({{Qt::Key_Z, Qt::ControlModifier}});
  EXPECT_TRUE(edit_->Lines().IsEmpty());
}

// Tab goes on to the next control instead of typing, and the box shows whether it has the focus.
TEST_F(ListEditTest, TabLeavesTheBoxWhichShowsItsFocusByItsCaret) {
  auto* next = new CSKListEdit(&dialog_);
  // The second edit, 4 pixels tall below the first, gives Tab a place to move the focus to.
  next->setGeometry(10, 215, 300, 4);
  next->show();
  edit_->SetText(u"a.com");
  // This image is taken while edit_ still has the focus that SetUp gave it.
  const QImage focused = edit_->viewport()->grab().toImage();
  QTest::keyClick(edit_, Qt::Key_Tab);
  EXPECT_TRUE(next->hasFocus());
  EXPECT_EQ(edit_->Text(), u"a.com");
  EXPECT_NE(edit_->viewport()->grab().toImage(), focused);
}

TEST_F(ListEditTest, TheContextMenuOffersWhatCanBeDoneNow) {
  QApplication::clipboard()->clear();
  edit_->SetText(u"a.com");
  QContextMenuEvent request(QContextMenuEvent::Mouse, PointAt(0, 0),
                            edit_->viewport()->mapToGlobal(PointAt(0, 0)));
  QApplication::sendEvent(edit_->viewport(), &request);
  QMenu* menu = edit_->ContextMenu();
  ASSERT_TRUE(menu->isVisible());
  QStringList enabled;
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator() && action->isEnabled()) enabled << action->text();
  }
  // With an empty clipboard and no selection, select-all is the only enabled action.
  EXPECT_EQ(enabled, QStringList{QStringLiteral("全选(&A)")});
  // This relies on select-all being the menu's last action.
  menu->actions().last()->trigger();
  EXPECT_EQ(edit_->SelectedText(), QStringLiteral("a.com"));
  menu->hide();
}

}  // namespace
}  // namespace tessaro
