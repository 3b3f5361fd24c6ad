/*
 * Tests CSKDialog: resize rules that move or grow controls by a share of the size change, and the
 * minimum size. It also covers the drawn caption buttons with their hover, press and release
 * handling, dragging by the free area, child pages, background colour and picture, control lookup
 * by id and the configured title. Each test builds a dialog on a UiTestProgram configuration,
 * sizes it, calls Create, then shows or grabs it.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "skin/CSKDialog.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

// Dialog id shared by the tests that write no section for it.
constexpr unsigned kTemplate = 900;

// A plain QWidget is enough as a control, since the dialog finds it and applies rules through its
// ctrlId property.
QWidget* AddControl(QWidget* parent, int id, QRect geometry) {
  auto* control = new QWidget(parent);
  control->setProperty("ctrlId", id);
  control->setGeometry(geometry);
  return control;
}

QColor PixelOf(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

// One resize rule, paired with the geometry the control must end at.
struct RuleCase {
  int mode;
  int percent;
  QRect expected;  // from (10, 10, 50, 20) after the dialog grew by 100 x 60
};

class ResizeRuleTest : public testing::TestWithParam<RuleCase> {};

TEST_P(ResizeRuleTest, MovesOrGrowsByItsShareOfTheChange) {
  test::UiTestProgram program;
  CSKDialog dialog(kTemplate);
  dialog.resize(300, 200);
  QWidget* control = AddControl(&dialog, 1001, QRect(10, 10, 50, 20));
  // The rules are set after Create and before show. The dialog starts at 300 x 200, so the later
  // resize to 400 x 260 is a change of 100 x 60.
  dialog.Create();
  dialog.SetResizeRules({{1001, GetParam().mode, GetParam().percent}});
  dialog.show();
  dialog.resize(400, 260);
  EXPECT_EQ(control->geometry(), GetParam().expected);
}

// Worked through: kGrowHeight at 25% adds 60 * 25 / 100 = 15 to the height of 20, giving 35.
// kMoveX at 33% adds 33 of the 100 to the x of 10, giving 43. A share above 100 or below 0 leaves
// the control where it was.
INSTANTIATE_TEST_SUITE_P(
    Modes, ResizeRuleTest,
    testing::Values(RuleCase{CSKDialog::kMoveX, 50, QRect(60, 10, 50, 20)},
                    RuleCase{CSKDialog::kMoveY, 50, QRect(10, 40, 50, 20)},
                    RuleCase{CSKDialog::kMoveXY, 100, QRect(110, 70, 50, 20)},
                    RuleCase{CSKDialog::kGrowWidth, 100, QRect(10, 10, 150, 20)},
                    RuleCase{CSKDialog::kGrowHeight, 25, QRect(10, 10, 50, 35)},
                    RuleCase{CSKDialog::kGrowBoth, 50, QRect(10, 10, 100, 50)},
                    RuleCase{CSKDialog::kGrowBoth, 150, QRect(10, 10, 50, 20)},  // ignored
                    RuleCase{CSKDialog::kMoveX, -10, QRect(10, 10, 50, 20)},     // ignored
                    RuleCase{CSKDialog::kMoveX, 33, QRect(43, 10, 50, 20)}));    // truncates

// Sound behaviour: a drag arrives as many small steps; the share is taken of the whole change,
// so a centred control stays centred instead of losing every rounded-off half pixel.
TEST(CSKDialogTest, ManySmallStepsMoveAsFarAsOneLargeStep) {
  test::UiTestProgram program;
  CSKDialog dialog(kTemplate);
  dialog.resize(300, 200);
  QWidget* control = AddControl(&dialog, 1001, QRect(10, 10, 50, 20));
  dialog.Create();
  dialog.SetResizeRules({{1001, CSKDialog::kMoveX, 50}});
  dialog.show();
  // Taken per step, 50% of a one-pixel change would round away to nothing each time. Taken of the
  // whole change from 300, width 400 still gives 100 * 50 / 100 = 50, so x ends at 60, and
  // shrinking back to 300 returns it to 10.
  for (int width = 301; width <= 400; ++width) dialog.resize(width, 200);
  EXPECT_EQ(control->geometry(), QRect(60, 10, 50, 20));
  for (int width = 399; width >= 300; --width) dialog.resize(width, 200);
  EXPECT_EQ(control->geometry(), QRect(10, 10, 50, 20));
}

TEST(CSKDialogTest, CannotBeMadeSmallerThanItsInitialSize) {
  test::UiTestProgram program;
  CSKDialog dialog(kTemplate);
  dialog.resize(300, 200);
  dialog.Create();
  dialog.show();
  // The size the dialog had when shown is its floor. 120 x 80 is pushed back to 300 x 200, and for
  // 320 x 90 only the height is raised back to 200.
  dialog.resize(120, 80);
  EXPECT_EQ(dialog.size(), QSize(300, 200));
  dialog.resize(320, 90);
  EXPECT_EQ(dialog.size(), QSize(320, 200));
}

class CaptionButtonTest : public testing::Test {
 protected:
  // Waiting for exposure makes sure the caption parts are laid out, and mouse events reach a shown
  // window, before any test starts.
  void SetUp() override {
    dialog_.resize(400, 300);
    dialog_.Create();
    dialog_.SetSystemButtons(true, true, true);
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  }
  QPoint Center(int part) const { return dialog_.PartRect(part).center(); }

  test::UiTestProgram program_;
  // program_ is declared first, so it is constructed before dialog_ and destroyed after it.
  CSKDialog dialog_{kTemplate};
};

TEST_F(CaptionButtonTest, AreLaidOutFromTheRightEdge) {
  const QRect close = dialog_.PartRect(CSKDialog::kClosePart);
  const QRect maximise = dialog_.PartRect(CSKDialog::kMaximisePart);
  const QRect minimise = dialog_.PartRect(CSKDialog::kMinimisePart);
  ASSERT_FALSE(close.isEmpty());
  // The close button ends 2 pixels in from the 400-pixel right edge and starts 1 pixel from the
  // top. Maximise and minimise follow leftwards, each touching the next.
  EXPECT_EQ(close.x() + close.width(), 400 - 2);
  EXPECT_EQ(close.y(), 1);
  EXPECT_EQ(maximise.x() + maximise.width(), close.x());
  EXPECT_EQ(minimise.x() + minimise.width(), maximise.x());
}

TEST_F(CaptionButtonTest, FollowTheRightEdgeWhenResized) {
  const QRect before = dialog_.PartRect(CSKDialog::kClosePart);
  dialog_.resize(500, 300);
  // Widening by 100 shifts the close button by exactly 100, with no change of size.
  EXPECT_EQ(dialog_.PartRect(CSKDialog::kClosePart), before.translated(100, 0));
}

TEST_F(CaptionButtonTest, HoverAndPressFollowTheMouse) {
  QTest::mouseMove(&dialog_, Center(CSKDialog::kMaximisePart));
  EXPECT_EQ(dialog_.HoverPart(), CSKDialog::kMaximisePart);
  QTest::mousePress(&dialog_, Qt::LeftButton, {}, Center(CSKDialog::kClosePart));
  EXPECT_EQ(dialog_.PressedPart(), CSKDialog::kClosePart);
  QTest::mouseMove(&dialog_, QPoint(50, 150));
  EXPECT_EQ(dialog_.HoverPart(), CSKDialog::kNoPart);
}

TEST_F(CaptionButtonTest, ActOnTheButtonUnderTheReleaseNotThePress) {
  QTest::mousePress(&dialog_, Qt::LeftButton, {}, Center(CSKDialog::kClosePart));
  // Pressing close but releasing on minimise minimises the dialog: the part under the release
  // decides, and the press is cleared.
  QTest::mouseRelease(&dialog_, Qt::LeftButton, {}, Center(CSKDialog::kMinimisePart));
  EXPECT_EQ(dialog_.PressedPart(), CSKDialog::kNoPart);
  EXPECT_TRUE(dialog_.isMinimized());
  EXPECT_TRUE(dialog_.isVisible());
}

TEST_F(CaptionButtonTest, CloseReleasedOnCloseEndsWithCancel) {
  QTest::mousePress(&dialog_, Qt::LeftButton, {}, Center(CSKDialog::kClosePart));
  QTest::mouseRelease(&dialog_, Qt::LeftButton, {}, Center(CSKDialog::kClosePart));
  EXPECT_FALSE(dialog_.isVisible());
  // Closing through the caption button records kIdCancel as the result.
  EXPECT_EQ(dialog_.result(), kIdCancel);
}

TEST_F(CaptionButtonTest, ReleaseAwayFromEveryButtonDoesNothing) {
  QTest::mousePress(&dialog_, Qt::LeftButton, {}, Center(CSKDialog::kClosePart));
  QTest::mouseRelease(&dialog_, Qt::LeftButton, {}, QPoint(50, 150));
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_FALSE(dialog_.isMinimized());
}

TEST_F(CaptionButtonTest, MaximiseTogglesWithRestore) {
  QTest::mouseClick(&dialog_, Qt::LeftButton, {}, Center(CSKDialog::kMaximisePart));
  EXPECT_TRUE(dialog_.isMaximized());
  QTest::mouseClick(&dialog_, Qt::LeftButton, {}, Center(CSKDialog::kMaximisePart));
  EXPECT_FALSE(dialog_.isMaximized());
}

TEST_F(CaptionButtonTest, DoubleClickOnTheFreeAreaTogglesMaximised) {
  // A double click on the free client area toggles the maximised state, just as the maximise
  // button does.
  QTest::mouseDClick(&dialog_, Qt::LeftButton, {}, QPoint(100, 150));
  EXPECT_TRUE(dialog_.isMaximized());
  QTest::mouseDClick(&dialog_, Qt::LeftButton, {}, QPoint(100, 150));
  EXPECT_FALSE(dialog_.isMaximized());
}

TEST_F(CaptionButtonTest, EscapeAndEnterNeverClose) {
  QTest::keyClick(&dialog_, Qt::Key_Escape);
  QTest::keyClick(&dialog_, Qt::Key_Return);
  QTest::keyClick(&dialog_, Qt::Key_Enter);
  EXPECT_TRUE(dialog_.isVisible());
}

TEST_F(CaptionButtonTest, FreeClientAreaDragsTheWindow) {
  const QPoint before = dialog_.pos();
  // Press, move and release on the free area move the window by the pointer's delta, here (40,
  // 20).
  QTest::mousePress(&dialog_, Qt::LeftButton, {}, QPoint(100, 150));
  QTest::mouseMove(&dialog_, QPoint(140, 170));
  QTest::mouseRelease(&dialog_, Qt::LeftButton, {}, QPoint(140, 170));
  EXPECT_EQ(dialog_.pos(), before + QPoint(40, 20));
}

TEST(CSKDialogTest, PageHasNoTitleNoCaptionButtonsAndDoesNotDrag) {
  test::UiTestProgram program("[901]\nbg_color=10 20 30\n");
  QWidget host;
  host.resize(400, 300);
  // A kChild page is embedded in a host at (20, 20) rather than standing as its own window.
  CSKDialog page(901, &host, CSKDialog::Kind::kChild);
  page.setGeometry(20, 20, 300, 200);
  page.Create();
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  // The loop covers every part from kMinimisePart up to but not including kNoPart, so it relies on
  // kNoPart following the other parts.
  for (int part = CSKDialog::kMinimisePart; part < CSKDialog::kNoPart; ++part) {
    EXPECT_TRUE(page.PartRect(part).isEmpty()) << part;
  }
  const QImage painted = page.grab().toImage();
  EXPECT_EQ(PixelOf(painted, 10, 10), QColor(10, 20, 30));  // where a logo would be
  QTest::mousePress(&page, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(&page, QPoint(150, 150));
  QTest::mouseRelease(&page, Qt::LeftButton, {}, QPoint(150, 150));
  // Dragging inside the page leaves it at (20, 20).
  EXPECT_EQ(page.pos(), QPoint(20, 20));
}

TEST(CSKDialogTest, BackgroundColourDefaultsAndReadsMissingComponentsAs255) {
  // With no section, a dialog paints 252 252 252. "0 128" gives only two components, and the
  // missing blue is read as 255.
  test::UiTestProgram program("[902]\nbg_color=0 128\n");
  CSKDialog plain(kTemplate);
  plain.resize(200, 150);
  plain.Create();
  EXPECT_EQ(PixelOf(plain.grab().toImage(), 100, 100), QColor(252, 252, 252));
  CSKDialog coloured(902);
  coloured.resize(200, 150);
  coloured.Create();
  EXPECT_EQ(PixelOf(coloured.grab().toImage(), 100, 100), QColor(0, 128, 255));
  EXPECT_EQ(coloured.palette().color(QPalette::Window), QColor(0, 128, 255));
}

TEST(CSKDialogTest, CornerPreservingBackgroundKeepsEdgesAndStretchesTheBands) {
  test::UiTestProgram program("[903]\nbg_pic=corners.png\n");
  // Quadrants split at 120: red top-left, blue top-right, green bottom-left, yellow bottom-right.
  QImage picture(220, 220, QImage::Format_ARGB32);
  for (int y = 0; y < 220; ++y) {
    for (int x = 0; x < 220; ++x) {
      const bool right = x >= 120, bottom = y >= 120;
      picture.setPixel(x, y,
                       !right && !bottom  ? qRgb(255, 0, 0)
                       : right && !bottom ? qRgb(0, 0, 255)
                       : !right           ? qRgb(0, 255, 0)
                                          : qRgb(255, 255, 0));
    }
  }
  // The picture is written into the program directory before the dialog is created.
  picture.save(QString::fromStdString((program.path() / "corners.png").string()));
  CSKDialog dialog(903);
  dialog.resize(400, 300);
  dialog.Create();
  const QImage painted = dialog.grab().toImage();
  // At the far right and bottom edges the picture's own corner colours remain. The points at x 250
  // and y 170 fall in bands stretched from the red quadrant.
  EXPECT_EQ(PixelOf(painted, 399, 299), QColor(255, 255, 0));
  EXPECT_EQ(PixelOf(painted, 399, 40), QColor(0, 0, 255));
  EXPECT_EQ(PixelOf(painted, 40, 299), QColor(0, 255, 0));
  EXPECT_EQ(PixelOf(painted, 250, 40), QColor(255, 0, 0));  // stretched column band
  EXPECT_EQ(PixelOf(painted, 40, 170), QColor(255, 0, 0));  // stretched row band
  // The back buffer follows the dialog's size.
  EXPECT_EQ(dialog.BackBuffer().size(), QSize(400, 300));
}

TEST(CSKDialogTest, FindsControlsByIdButNotThoseOfNestedPages) {
  test::UiTestProgram program;
  CSKDialog dialog(kTemplate);
  QWidget* own = AddControl(&dialog, 1200, QRect(0, 0, 10, 10));
  auto* page = new CSKDialog(904, &dialog, CSKDialog::Kind::kChild);
  QWidget* nested = AddControl(page, 1300, QRect(0, 0, 10, 10));
  EXPECT_EQ(dialog.Control(1200), own);
  // A control owned by a nested page is not found from the outer dialog, only from the page
  // itself.
  EXPECT_EQ(dialog.Control(1300), nullptr);
  EXPECT_EQ(page->Control(1300), nested);
  // The typed lookup gives nullptr when the control found is not of the asked type.
  EXPECT_EQ(dialog.Control<CSKStatic>(1200), nullptr);
}

TEST(CSKDialogTest, TitleComesFromTheConfiguration) {
  test::UiTestProgram program("[905]\ntext=域名查询\nshow_title=1\n");
  CSKDialog dialog(905);
  // A title set in code before Create is replaced by the section's text.
  dialog.setWindowTitle("template");
  dialog.resize(300, 200);
  dialog.Create();
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("域名查询"));
}

}  // namespace
}  // namespace tessaro
