/*
 * Drives a SpinButton paired with a line edit in an offscreen window. The fixture lays both out,
 * sets the range 1 to 15 and position 10. The tests click arrows, press keys or type text, then
 * read the edit's text and Pos().
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "skin/SpinButton.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

class SpinButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    edit_->setGeometry(0, 0, 40, 24);
    spin_->setGeometry(40, 0, 18, 24);
    spin_->SetBuddy(edit_);
    spin_->SetRange(1, 15);
    spin_->SetPos(10);
    window_.show();
  }

  // Finds the arrow buttons among the spin's children by arrow type rather than by position, and
  // clicks every button with that arrow.
  void Click(bool up) {
    const auto buttons = spin_->findChildren<QToolButton*>();
    for (QToolButton* button : buttons) {
      if (button->arrowType() == (up ? Qt::UpArrow : Qt::DownArrow)) {
        QTest::mouseClick(button, Qt::LeftButton);
      }
    }
  }

  // Declared before the window so the application and program directory exist before any widget is
  // built.
  test::UiTestProgram program_;
  QWidget window_;
  QLineEdit* edit_ = new QLineEdit(&window_);
  SpinButton* spin_ = new SpinButton(&window_);
};

TEST_F(SpinButtonTest, ArrowsAndKeysStepWithinTheRange) {
  EXPECT_EQ(edit_->text(), QStringLiteral("10"));
  // Eight clicks from 10 would reach 18; the range stops it at 15.
  for (int i = 0; i < 8; ++i) Click(true);
  EXPECT_EQ(edit_->text(), QStringLiteral("15"));
  QTest::keyClick(edit_, Qt::Key_Down);
  EXPECT_EQ(spin_->Pos(), 14);
  // A position below the range is shown as the lowest value, 1, and a down click from there stays
  // at 1.
  spin_->SetPos(-3);
  EXPECT_EQ(edit_->text(), QStringLiteral("1"));
  Click(false);
  EXPECT_EQ(spin_->Pos(), 1);
}

TEST_F(SpinButtonTest, ATypedNumberOutOfRangeOrNoNumberHasNoPosition) {
  struct Case {
    const char* typed;
    std::optional<int> position;
  };
  const Case cases[] = {{"20", std::nullopt},
                        {"0", std::nullopt},
                        {"abc", std::nullopt},
                        {"", std::nullopt},
                        {"7x", std::nullopt},
                        {" 7 ", 7},
                        {"15", 15}};
  for (const Case& c : cases) {
    edit_->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(spin_->Pos(), c.position) << c.typed;
  }
}

TEST_F(SpinButtonTest, SteppingFromATextThatIsNoNumberStartsAtTheLastGoodOne) {
  // The last valid number, 4, is what stepping starts from once the text holds none.
  spin_->SetPos(4);
  edit_->setText(QStringLiteral("abc"));
  Click(true);
  EXPECT_EQ(edit_->text(), QStringLiteral("5"));
  edit_->setText(QStringLiteral("99"));
  Click(false);
  EXPECT_EQ(edit_->text(), QStringLiteral("4"));
}

}  // namespace
}  // namespace tessaro
