// Keyboard use of the skinned controls: whichever control the Tab key reaches shows that it has
// the focus.

#include <gtest/gtest.h>

#include <QTest>

#include "skin/CSKComboBox.h"
#include "skin/CSKDialog.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKMultiLineEdit.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

// A dialog with one control of each focusable kind, in tab order, shown and active.
class KeyboardFocusTest : public testing::Test {
 protected:
  KeyboardFocusTest() {
    // The picture is written before Create, so the buttons in sections [930-1] and [930-2] can use
    // it.
    program_.WritePicture("b/blue.png", QSize(80, 30), QColor(37, 99, 214));
    dialog_.resize(400, 300);
    first_ = Add<CSKImageButton>(1, QRect(10, 10, 100, 32));
    second_ = Add<CSKImageButton>(2, QRect(120, 10, 100, 32));
    edit_ = Add<CSKEdit>(3, QRect(10, 60, 200, 28));
    combo_ = Add<CSKComboBox>(4, QRect(10, 100, 200, 28));
    combo_->addItems({".com", ".cn"});
    list_ = Add<CSKListCtrl>(5, QRect(10, 140, 300, 120));
    lines_ = Add<CSKMultiLineEdit>(6, QRect(320, 60, 70, 200));
    list_->InsertColumn(0, QStringLiteral("域名"), 200);
    list_->SetTextSource([](int row, int) { return QStringLiteral("name%1.com").arg(row); });
    list_->SetItemCount(3);
    first_->setText(QStringLiteral("开始查询"));
    second_->setText(QStringLiteral("停止"));
    dialog_.Create();
    dialog_.show();
    // The window is activated so that Tab moves a real keyboard focus.
    dialog_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog_));
  }

  template <class T>
  T* Add(int id, QRect geometry) {
    auto* control = new T(&dialog_);
    control->setProperty("ctrlId", id);
    control->setGeometry(geometry);
    return control;
  }

  static QImage Look(QWidget* control) { return control->grab().toImage(); }

  test::UiTestProgram program_{
      "[930-1]\nnormal_pic=b/blue.png\ntext_color=255 255 255\n"
      "[930-2]\nnormal_pic=b/blue.png\ntext_color=255 255 255\n"};
  CSKDialog dialog_{930};
  CSKImageButton* first_;
  CSKImageButton* second_;
  CSKEdit* edit_;
  CSKComboBox* combo_;
  CSKListCtrl* list_;
  CSKMultiLineEdit* lines_;
};

TEST_F(KeyboardFocusTest, TabWalksTheControlsAndEachShowsItHasTheFocus) {
  // The order the test expects when starting from the edit: Tab goes through the combo, list,
  // multi-line edit and both buttons, then wraps back to the edit.
  const std::vector<QWidget*> controls = {combo_, list_, lines_, first_, second_, edit_};
  std::vector<QImage> unfocused;
  // Each control's look is captured before any of them holds the focus.
  for (QWidget* control : controls) unfocused.push_back(Look(control));
  edit_->setFocus(Qt::OtherFocusReason);
  for (size_t i = 0; i < controls.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(controls[i]->hasFocus()) << i;
    if (controls[i] == edit_) continue;  // its look before was already the focused one
    EXPECT_NE(Look(controls[i]), unfocused[i]) << "control " << i << " shows no focus";
  }
  QTest::keyClick(edit_, Qt::Key_Tab);
  EXPECT_TRUE(combo_->hasFocus());  // round again
  // From the combo, one Backtab returns to the edit and a second one reaches the second button.
  QTest::keyClick(combo_, Qt::Key_Backtab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_TRUE(second_->ShowsFocusFrame());
  EXPECT_FALSE(first_->ShowsFocusFrame());
}

// The frame is a dotted line in the button's text colour just inside its edge.
TEST_F(KeyboardFocusTest, AButtonsFrameIsDottedInItsTextColour) {
  second_->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(second_, Qt::Key_Tab);
  // Moving away and coming back with Backtab gives the button its focus by keyboard, which draws
  // the frame.
  QTest::keyClick(edit_, Qt::Key_Backtab);
  ASSERT_TRUE(second_->hasFocus());
  const QImage look = Look(second_);
  int white = 0;
  // Counts the white pixels, white being the button's text colour, along row 3 from x 3 to width
  // minus 4. That is 94 pixels for a width of 100.
  for (int x = 3; x < second_->width() - 3; ++x) white += QColor(look.pixel(x, 3)) == Qt::white;
  EXPECT_GT(white, 10);
  EXPECT_LT(white, second_->width() - 6);  // dotted, not solid
}

// Dialog 931 has no sections, so the button shows its default look. Focus that comes from a mouse
// click draws no frame.
TEST(KeyboardFocusMouseTest, AButtonFocusedByTheMouseShowsNoFrame) {
  test::UiTestProgram program;
  CSKDialog dialog(931);
  dialog.resize(200, 100);
  auto* button = new CSKImageButton(&dialog);
  button->setProperty("ctrlId", 1);
  button->setGeometry(10, 10, 100, 32);
  dialog.Create();
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(button->hasFocus());
  EXPECT_FALSE(button->ShowsFocusFrame());
}

}  // namespace
}  // namespace tessaro
