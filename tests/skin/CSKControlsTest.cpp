/*
 * Tests the skinned controls CSKStatic, CSKImageButton, CSKEdit and CSKComboBox. Each is built
 * inside a CSKDialog whose settings come from a configuration text given to UiTestProgram, then
 * the test reads widget state or grabbed pixels. A control reads the section named by the dialog
 * id and its ctrlId, so control 1 of dialog 910 reads "[910-1]". Create on the dialog applies
 * those settings.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>

#include "skin/CSKComboBox.h"
#include "skin/CSKDialog.h"
#include "skin/CSKEdit.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

// The dialog becomes the control's Qt parent and deletes it; the ctrlId property ties the control
// to its configuration section.
template <class T>
T* Add(CSKDialog* dialog, int id, QRect geometry) {
  auto* control = new T(dialog);
  control->setProperty("ctrlId", id);
  control->setGeometry(geometry);
  return control;
}

// Grabs afresh on every call, so the colour shows the state at the moment of the call.
QColor PixelAt(QWidget* widget, QPoint point) {
  return QColor(widget->grab().toImage().pixel(point));
}

// Counts only exact colour matches over the whole grabbed image, so anti-aliased edges in other
// shades are not counted.
int CountPixels(QWidget* widget, const QColor& color) {
  const QImage image = widget->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += QColor(image.pixel(x, y)) == color;
  }
  return count;
}

// Sends the enter event at the widget's centre directly, without moving the real cursor.
void Hover(QWidget* widget) {
  const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
  QEnterEvent enter(inside, inside, widget->mapToGlobal(inside));
  QApplication::sendEvent(widget, &enter);
}

TEST(CSKStaticTest, BackslashNInTheConfiguredTextBreaksTheLine) {
  // In the C++ literal "a\\nb" the configuration holds a backslash followed by n, which the label
  // must turn into a real line break.
  test::UiTestProgram program("[910-1]\ntext=a\\nb\n");
  CSKDialog dialog(910);
  auto* label = Add<CSKStatic>(&dialog, 1, QRect(0, 0, 100, 40));
  dialog.Create();
  EXPECT_EQ(label->text(), QString("a\nb"));
}

// Both statics start at (15, 25, 100, 100). Only the one configured as type=pic takes the 40 x 30
// size of its picture, and it keeps its top-left corner.
TEST(CSKStaticTest, PictureKindTakesThePictureSizeAndKeepsItsPosition) {
  test::UiTestProgram program("[910-2]\ntype=pic\npic=pics/p.png\n[910-3]\ntext=x\n");
  program.WritePicture("pics/p.png", QSize(40, 30), Qt::red);
  program.WritePicture("pics/q.png", QSize(12, 8), Qt::blue);
  CSKDialog dialog(910);
  auto* picture = Add<CSKStatic>(&dialog, 2, QRect(15, 25, 100, 100));
  auto* text = Add<CSKStatic>(&dialog, 3, QRect(15, 25, 100, 100));
  dialog.Create();
  EXPECT_EQ(picture->geometry(), QRect(15, 25, 40, 30));
  picture->SetPicture("pics/q.png");
  EXPECT_EQ(picture->size(), QSize(12, 8));
  text->SetPicture("pics/q.png");  // not a picture static: ignored
  EXPECT_EQ(text->size(), QSize(100, 100));
}

// Control 1 has only an empty text, so it is transparent by default and the point (30, 30) inside
// it shows the dialog colour 20 40 60. Control 2 turns transparency off and paints its own red.
TEST(CSKStaticTest, TransparentShowsTheDialogOpaqueShowsItsColour) {
  test::UiTestProgram program(
      "[911]\nbg_color=20 40 60\n[911-1]\ntext=\n[911-2]\nbg_transparent=0\nbg_color=200 0 0\n");
  CSKDialog dialog(911);
  dialog.resize(200, 100);
  Add<CSKStatic>(&dialog, 1, QRect(10, 10, 50, 50));
  Add<CSKStatic>(&dialog, 2, QRect(100, 10, 50, 50));
  dialog.Create();
  const QImage painted = dialog.grab().toImage();
  EXPECT_EQ(QColor(painted.pixel(30, 30)), QColor(20, 40, 60));
  EXPECT_EQ(QColor(painted.pixel(120, 30)), QColor(200, 0, 0));
}

TEST(CSKStaticTest, LineKindsDrawInTheTextColour) {
  test::UiTestProgram program("[912-1]\ntype=line_h\ntext_color=0 0 255\n");
  CSKDialog dialog(912);
  dialog.resize(200, 100);
  auto* line = Add<CSKStatic>(&dialog, 1, QRect(10, 10, 100, 5));
  dialog.Create();
  EXPECT_EQ(line->kind(), CSKStatic::Kind::kLineH);
  dialog.grab();
  EXPECT_EQ(PixelAt(line, QPoint(50, 0)), QColor(0, 0, 255));
}

TEST(CSKStaticTest, TransientNoticeHidesItself) {
  test::UiTestProgram program;
  CSKDialog dialog(913);
  auto* notice = Add<CSKStatic>(&dialog, 1, QRect(0, 0, 50, 20));
  dialog.Create();
  dialog.show();
  // QTRY_VERIFY keeps processing events until the notice is hidden or its own timeout runs out.
  notice->HideAfter(1);
  QTRY_VERIFY(notice->isHidden());
}

class ImageButtonTest : public testing::Test {
 protected:
  // Builds a fresh program and dialog on each call. The pictures are solid 60 x 24 fills in
  // distinct colours, so one pixel tells which picture is drawn; the button itself is 120 x 40.
  CSKImageButton* Button(const std::string& section_body) {
    program_ = std::make_unique<test::UiTestProgram>("[920-1]\n" + section_body);
    program_->WritePicture("b/normal.png", QSize(60, 24), QColor(200, 0, 0));
    program_->WritePicture("b/hover.png", QSize(60, 24), QColor(0, 200, 0));
    program_->WritePicture("b/pressed.png", QSize(60, 24), QColor(0, 0, 200));
    program_->WritePicture("b/disabled.png", QSize(60, 24), QColor(90, 90, 90));
    program_->WritePicture("b/white.png", QSize(60, 24), Qt::white);
    dialog_ = std::make_unique<CSKDialog>(920);
    dialog_->resize(200, 100);
    auto* button = Add<CSKImageButton>(dialog_.get(), 1, QRect(10, 10, 120, 40));
    dialog_->Create();
    dialog_->grab();
    return button;
  }

  // The colour at a point of the button in each state: normal, hover, pressed, disabled.
  std::vector<QColor> StateColors(CSKImageButton* button, QPoint point) {
    std::vector<QColor> colors;
    colors.push_back(PixelAt(button, point));
    Hover(button);
    EXPECT_TRUE(button->IsHovering());
    colors.push_back(PixelAt(button, point));
    button->setDown(true);
    colors.push_back(PixelAt(button, point));
    button->setDown(false);
    button->setEnabled(false);
    colors.push_back(PixelAt(button, point));
    return colors;
  }

  std::unique_ptr<test::UiTestProgram> program_;
  std::unique_ptr<CSKDialog> dialog_;
};

TEST_F(ImageButtonTest, EachStateShowsItsOwnPicture) {
  CSKImageButton* button = Button(
      "normal_pic=b/normal.png\nhover_pic=b/hover.png\nPressed_pic=b/pressed.png\n"
      "disable_pic=b/disabled.png\n");
  EXPECT_EQ(StateColors(button, QPoint(3, 3)),
            (std::vector<QColor>{QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200),
                                 QColor(90, 90, 90)}));
}

TEST_F(ImageButtonTest, OnlyANormalPictureServesEveryState) {
  CSKImageButton* button = Button("normal_pic=b/normal.png\n");
  EXPECT_EQ(StateColors(button, QPoint(3, 3)), std::vector<QColor>(4, QColor(200, 0, 0)));
}

// Column 0 shows the outer frame and column 1 the inner one; y 20 lies halfway down the 40-pixel
// button.
TEST_F(ImageButtonTest, WithoutOwnPicturesTheDefaultsAreFramed) {
  CSKImageButton* button = Button("text=确定\n");
  const std::vector<QColor> outer = StateColors(button, QPoint(0, 20));
  EXPECT_EQ(outer, (std::vector<QColor>{QColor(164, 189, 214), QColor(164, 189, 214),
                                        QColor(164, 189, 214), QColor(189, 189, 189)}));
  // StateColors left the button disabled, so it is enabled again before the inner frame is
  // sampled.
  button->setEnabled(true);
  Hover(button);
  const std::vector<QColor> inner = StateColors(button, QPoint(1, 20));
  EXPECT_EQ(inner, (std::vector<QColor>{QColor(216, 235, 245), QColor(216, 235, 245),
                                        QColor(216, 235, 245), QColor(Qt::white)}));
}

// With size_to_content the 120 x 40 button shrinks to the 60 x 24 normal picture and keeps its
// position at (10, 10).
TEST_F(ImageButtonTest, SizeToContentTakesTheNormalPictureSize) {
  CSKImageButton* button = Button("normal_pic=b/normal.png\nsize_to_content=1\n");
  EXPECT_EQ(button->geometry(), QRect(10, 10, 60, 24));
}

TEST_F(ImageButtonTest, DisabledTextIsLightGreyWhateverTheTextColour) {
  // A white picture and a large bold font make the red text easy to count against the background.
  CSKImageButton* button =
      Button("normal_pic=b/white.png\ntext=WWW\ntext_color=255 0 0\nfont_size=240\nfont_bold=1\n");
  EXPECT_GT(CountPixels(button, QColor(255, 0, 0)), 0);
  button->setEnabled(false);
  EXPECT_GT(CountPixels(button, CSKImageButton::DisabledTextColor()), 0);
  // No red remains once the button is disabled, so the configured colour is replaced rather than
  // mixed.
  EXPECT_EQ(CountPixels(button, QColor(255, 0, 0)), 0);
}

TEST_F(ImageButtonTest, LeavingClearsHover) {
  CSKImageButton* button = Button("normal_pic=b/normal.png\nhover_pic=b/hover.png\n");
  Hover(button);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(button, &leave);
  EXPECT_FALSE(button->IsHovering());
  // After leaving, the normal picture shows again.
  EXPECT_EQ(PixelAt(button, QPoint(3, 3)), QColor(200, 0, 0));
}

TEST(CSKEditTest, TextColourAndCtrlASelectsAll) {
  // Only the edit's section sets a colour; the combo box, which has no section, keeps black text.
  test::UiTestProgram program("[930-1]\ntext_color=0 0 128\n");
  CSKDialog dialog(930);
  auto* edit = Add<CSKEdit>(&dialog, 1, QRect(0, 0, 100, 24));
  auto* combo = Add<CSKComboBox>(&dialog, 2, QRect(0, 30, 100, 24));
  dialog.Create();
  EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 0, 128));
  EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(combo->palette().color(QPalette::Text), QColor(Qt::black));
  edit->setText("example.com");
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(edit->selectedText(), QString("example.com"));
}

TEST(CSKComboBoxTest, AdjustItemHeightOnlyGrows) {
  test::UiTestProgram program;
  CSKDialog dialog(931);
  auto* combo = Add<CSKComboBox>(&dialog, 1, QRect(0, 0, 100, 24));
  dialog.Create();
  // Asking for 30 grows the box; asking for 20 afterwards leaves it at 30.
  combo->AdjustItemHeight(30);
  EXPECT_EQ(combo->height(), 30);
  combo->AdjustItemHeight(20);
  EXPECT_EQ(combo->height(), 30);
}

}  // namespace
}  // namespace tessaro
