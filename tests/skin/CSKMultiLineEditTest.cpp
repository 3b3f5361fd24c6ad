#include <gtest/gtest.h>

#include <QClipboard>
#include <QTest>

#include "skin/CSKDialog.h"
#include "skin/CSKMultiLineEdit.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

class MultiLineEditTest : public testing::Test {
 protected:
  void SetUp() override {
    edit_ = new CSKMultiLineEdit(&dialog_);
    edit_->setProperty("ctrlId", 7);
    edit_->setGeometry(10, 10, 300, 200);
    dialog_.resize(320, 220);
    dialog_.Create();
    dialog_.show();
  }

  test::UiTestProgram program_{"[950-7]\ntext_color=10 20\n"};
  CSKDialog dialog_{950};
  CSKMultiLineEdit* edit_ = nullptr;
};

TEST_F(MultiLineEditTest, TextColourComesFromItsSectionOnWhite) {
  EXPECT_EQ(edit_->TextColor(), QColor(10, 20, 255));
  EXPECT_EQ(edit_->palette().color(QPalette::Base), QColor(Qt::white));
}

// Lists pasted from other programs end their lines with CR LF or CR alone; every one of them is
// a line of its own, and no CR is left in the text.
TEST_F(MultiLineEditTest, PastedLineBreaksOfEveryKindBecomeLines) {
  QApplication::clipboard()->setText(QStringLiteral("a.com\r\nb.com\rc.com\nd.com"));
  edit_->paste();
  EXPECT_EQ(edit_->blockCount(), 4);
  EXPECT_EQ(edit_->toPlainText(), QStringLiteral("a.com\nb.com\nc.com\nd.com"));
  edit_->undo();
  EXPECT_EQ(edit_->toPlainText(), QString());
}

TEST_F(MultiLineEditTest, CtrlASelectsTheWholeText) {
  edit_->setPlainText(QStringLiteral("a.com\nb.com\n"));
  QTest::keyClick(edit_, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(edit_->textCursor().selectionStart(), 0);
  EXPECT_EQ(edit_->textCursor().selectionEnd(), edit_->toPlainText().size());
}

}  // namespace
}  // namespace tessaro
