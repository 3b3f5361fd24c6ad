/*
 * Checks CSKMessagebox for each type value. It covers which of the three button places are shown,
 * their captions and the result each returns, and which button is the focused primary one. It also
 * checks how one or two buttons are laid out compared with the three-button template, that only
 * the caption close button closes the box, and how the icon is chosen from the configuration.
 * ShowMessageBox is checked to pass its arguments to an installed dialog host and return that
 * host's answer. Each test creates a test::UiTestProgram first, then builds the box from text,
 * caption and type, and calls Create before it reads any geometry.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "skin/CSKImageButton.h"
#include "skin/CSKMessagebox.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

using Button = CSKMessagebox::Button;

// The three entries of each array follow the places kLeft, kMiddle and kRight.
struct ButtonSetCase {
  unsigned type;
  // Caption and result per button; an empty caption means the button is hidden.
  const char* captions[3];
  // A result for a hidden button is never checked.
  int results[3];
};

class MessageboxButtonTest : public testing::TestWithParam<ButtonSetCase> {};

TEST_P(MessageboxButtonTest, ShowsTheButtonSetAndAnswersPerButton) {
  test::UiTestProgram program;
  const ButtonSetCase& c = GetParam();
  for (int button = CSKMessagebox::kLeft; button <= CSKMessagebox::kRight; ++button) {
    // Each button gets a fresh box, because a click hides the box and sets its result.
    CSKMessagebox box(QString::fromUtf8("正文"), QString::fromUtf8("标题"), c.type);
    box.Create();
    box.show();
    CSKImageButton* shown = box.ButtonAt(static_cast<Button>(button));
    const bool expected_visible = c.captions[button][0] != '\0';
    ASSERT_EQ(shown->isVisible(), expected_visible) << "button " << button;
    if (!expected_visible) continue;
    EXPECT_EQ(shown->text(), QString::fromUtf8(c.captions[button]));
    QTest::mouseClick(shown, Qt::LeftButton);
    EXPECT_EQ(box.result(), c.results[button]) << "button " << button;
    EXPECT_FALSE(box.isVisible());
  }
}

// Exactly one primary button, the default one, which starts with the focus; the others are
// drawn as secondary.
TEST_P(MessageboxButtonTest, HasOnePrimaryButtonThatStartsWithTheFocus) {
  test::UiTestProgram program;
  const ButtonSetCase& c = GetParam();
  CSKMessagebox box(QString::fromUtf8("正文"), QString::fromUtf8("标题"), c.type);
  box.Create();
  box.show();
  const CSKImageButton* primary = box.ButtonAt(box.DefaultButton());
  EXPECT_EQ(box.focusWidget(), primary);
  EXPECT_EQ(primary->TextColor(), QColor(Qt::white));
  for (const Button button :
       {CSKMessagebox::kLeft, CSKMessagebox::kMiddle, CSKMessagebox::kRight}) {
    const CSKImageButton* shown = box.ButtonAt(button);
    if (shown == primary || !shown->isVisible()) continue;
    EXPECT_EQ(shown->TextColor(), QColor(51, 65, 85)) << "button " << button;
  }
}

// The low four bits choose the button set; for example, 0x24 gives Yes and No in the outer places.
// The 0x10 to 0x40 bits choose the icon, as the icon cases below show.
INSTANTIATE_TEST_SUITE_P(
    Types, MessageboxButtonTest,
    testing::Values(ButtonSetCase{0x40, {"", "确定", ""}, {0, kIdOk, 0}},
                    ButtonSetCase{0x01, {"确定", "", "取消"}, {kIdOk, 0, kIdCancel}},
                    ButtonSetCase{0x02, {"终止", "重试", "忽略"}, {kIdAbort, kIdRetry, kIdIgnore}},
                    ButtonSetCase{0x03, {"是", "否", "取消"}, {kIdYes, kIdNo, kIdCancel}},
                    ButtonSetCase{0x24, {"是", "", "否"}, {kIdYes, 0, kIdNo}},
                    ButtonSetCase{0x05, {"重试", "", "取消"}, {kIdRetry, 0, kIdCancel}},
                    // Button sets above 5 keep the template; their buttons answer kIdCancel.
                    ButtonSetCase{
                        0x06, {"left", "Middle", "Right"}, {kIdCancel, kIdCancel, kIdCancel}}),
    [](const testing::TestParamInfo<ButtonSetCase>& info) {
      // The test name is "Type" plus the type in decimal, so 0x24 becomes "Type36".
      return "Type" + std::to_string(info.param.type);
    });

TEST(CSKMessageboxTest, OneButtonFillsTheGapBetweenTheOuterTwo) {
  test::UiTestProgram program;
  // The 0x02 box, with all three buttons shown, serves as the template for the layouts below.
  CSKMessagebox template_box("", "", 0x02);
  template_box.Create();
  const QRect left = template_box.ButtonAt(CSKMessagebox::kLeft)->geometry();
  const QRect right = template_box.ButtonAt(CSKMessagebox::kRight)->geometry();
  CSKMessagebox box("", "", 0x40);
  box.Create();
  const QRect middle = box.ButtonAt(CSKMessagebox::kMiddle)->geometry();
  // The single button spans the whole gap between the template's outer two buttons, at the same
  // top.
  EXPECT_EQ(middle.x(), left.x() + left.width());
  EXPECT_EQ(middle.width(), right.x() - (left.x() + left.width()));
  EXPECT_EQ(middle.y(), left.y());
}

TEST(CSKMessageboxTest, TwoButtonsWidenIntoTheMiddlePlace) {
  test::UiTestProgram program;
  CSKMessagebox template_box("", "", 0x02);
  template_box.Create();
  const QRect l = template_box.ButtonAt(CSKMessagebox::kLeft)->geometry();
  const QRect m = template_box.ButtonAt(CSKMessagebox::kMiddle)->geometry();
  const QRect r = template_box.ButtonAt(CSKMessagebox::kRight)->geometry();
  CSKMessagebox box("", "", 0x24);
  box.Create();
  // Worked example: left x 10, middle x 100 and width 80, right x 190 and width 80 give a = 10.
  // The left button then becomes x 20, width 100, and the right button becomes x 170, width 100,
  // which keeps its right edge at 270.
  const int a = m.width() / 8;
  EXPECT_EQ(box.ButtonAt(CSKMessagebox::kLeft)->geometry(),
            QRect(l.x() + a, l.y(), m.x() + a - l.x(), l.height()));
  EXPECT_EQ(
      box.ButtonAt(CSKMessagebox::kRight)->geometry(),
      QRect(m.x() + m.width() - a, m.y(), r.x() + r.width() + a - (m.x() + m.width()), m.height()));
}

TEST(CSKMessageboxTest, CaptionCloseButtonAnswersCancelAndKeysDoNotClose) {
  test::UiTestProgram program;
  CSKMessagebox box(QString::fromUtf8("确定删除吗？"), QString::fromUtf8("提示"), 0x24);
  box.Create();
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  // Neither Escape nor Return closes the box. Only the close part in the caption does, and it
  // answers kIdCancel.
  QTest::keyClick(&box, Qt::Key_Escape);
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.windowTitle(), QString::fromUtf8("提示"));
  // Control 21002 is the static that shows the message text.
  EXPECT_EQ(box.Control<CSKStatic>(21002)->text(), QString::fromUtf8("确定删除吗？"));
  QTest::mouseClick(&box, Qt::LeftButton, {}, box.PartRect(CSKDialog::kClosePart).center());
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), kIdCancel);
}

struct IconCase {
  unsigned type;
  QColor color;
};

class MessageboxIconTest : public testing::TestWithParam<IconCase> {};

TEST_P(MessageboxIconTest, ChoosesTheIconByTheTypeBits) {
  // Replacing the configuration gives control 21001 the pic type in section [20101-21001] and sets
  // the three icon paths.
  test::UiTestProgram program(
      "[message]\nicon_error=i/e.png\nicon_warning=i/w.png\nicon_info=i/i.png\n"
      "[20101-21001]\ntype=pic\n",
      /*replace=*/true);
  program.WritePicture("i/e.png", QSize(32, 32), QColor(220, 0, 0));
  program.WritePicture("i/w.png", QSize(32, 32), QColor(240, 160, 0));
  program.WritePicture("i/i.png", QSize(32, 32), QColor(0, 90, 220));
  CSKMessagebox box("", "", GetParam().type);
  box.Create();
  auto* icon = box.Control<CSKStatic>(21001);
  EXPECT_EQ(icon->size(), QSize(32, 32));
  const QImage painted = box.grab().toImage();
  // The pixel at the centre of the icon shows which picture was painted. Types 0x20 and 0x00 get
  // the info picture, just as 0x40 does.
  EXPECT_EQ(QColor(painted.pixel(icon->geometry().center())), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(Types, MessageboxIconTest,
                         testing::Values(IconCase{0x10, QColor(220, 0, 0)},
                                         IconCase{0x30, QColor(240, 160, 0)},
                                         IconCase{0x40, QColor(0, 90, 220)},
                                         IconCase{0x20, QColor(0, 90, 220)},
                                         IconCase{0x00, QColor(0, 90, 220)}),
                         [](const testing::TestParamInfo<IconCase>& info) {
                           return "Type" + std::to_string(info.param.type);
                         });

// With no pic type for control 21001, icon_info alone paints nothing there.
TEST(CSKMessageboxTest, IconStaticWithoutPictureKindShowsNoIcon) {
  test::UiTestProgram program("[message]\nicon_info=i/i.png\n", /*replace=*/true);
  program.WritePicture("i/i.png", QSize(32, 32), QColor(0, 90, 220));
  CSKMessagebox box("", "", 0x40);
  box.Create();
  auto* icon = box.Control<CSKStatic>(21001);
  const QImage painted = box.grab().toImage();
  EXPECT_NE(QColor(painted.pixel(icon->geometry().center())), QColor(0, 90, 220));
}

TEST(ShowMessageBoxTest, GoesThroughTheInstalledDialogHost) {
  test::UiTestProgram program;
  test::AnsweringDialogHost host;
  host.AnswerNextBox(kIdNo);
  // The arguments are caption, then text, then type. The host's recorded question shows that they
  // arrive in that order.
  EXPECT_EQ(ShowMessageBox(u"标题", u"要继续吗？", 0x24), kIdNo);
  ASSERT_EQ(host.questions().size(), 1u);
  EXPECT_EQ(host.questions()[0].caption, QString::fromUtf8("标题"));
  EXPECT_EQ(host.questions()[0].text, QString::fromUtf8("要继续吗？"));
  EXPECT_EQ(host.questions()[0].type, 0x24u);
}

}  // namespace
}  // namespace tessaro
