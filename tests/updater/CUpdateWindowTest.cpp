/*
 * Drives CUpdateWindow through its progress stages and final outcomes, and checks the heading,
 * detail text, progress bar and single button that each one shows, saving a screenshot of every
 * case. The parameterized suites give each case a fresh window. Each progress case calls
 * ShowProgress with a stage, version and byte counts, and each outcome case calls ShowOutcome with
 * an error, version, path and errno. A separate test checks that a cancel is asked for only once
 * and that cancelling is refused while installing. The fixture tests run
 * UpdaterProgram::InstallWithWindow against a real release and inspect the window from inside its
 * modal loop.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cerrno>

#include "app/MainWindowLoop.h"
#include "skin/UiTestProgram.h"
#include "update/UpdateFixture.h"
#include "updater/CUpdateWindow.h"
#include "updater/UpdaterProgram.h"

namespace tessaro {
namespace {

// Binary megabytes: 12 * kMegabyte + kMegabyte / 2 is expected to read as 12.5 MB.
constexpr std::uint64_t kMegabyte = 1024 * 1024;

// One expected look of the window for a given progress report; name is also the test name suffix
// and part of the screenshot name.
struct WindowState {
  const char* name;
  UpdateProgress progress;
  const char* heading;
  const char* detail;
  int bar_value;  // -1: busy
  bool button_shown;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const WindowState& c, std::ostream* out) { *out << c.name; }

class UpdateWindowStateTest : public testing::TestWithParam<WindowState> {};

TEST_P(UpdateWindowStateTest, ShowsWhatTheUpdaterDoes) {
  test::UiTestProgram program;
  const WindowState& state = GetParam();
  CUpdateWindow window;
  window.show();
  window.ShowProgress(state.progress);
  EXPECT_EQ(window.Heading()->text(), QString::fromUtf8(state.heading));
  EXPECT_EQ(window.Detail()->text(), QString::fromUtf8(state.detail));
  // A negative bar_value stands for the busy bar, which Qt draws when the maximum is 0; otherwise
  // the exact value is compared.
  if (state.bar_value < 0) {
    EXPECT_EQ(window.Bar()->maximum(), 0);
  } else {
    EXPECT_EQ(window.Bar()->value(), state.bar_value);
  }
  EXPECT_EQ(window.Button()->isVisible(), state.button_shown);
  // The button keeps its cancel label in every progress stage; only its visibility changes.
  EXPECT_EQ(window.Button()->text(), QStringLiteral("取消"));
  test::SaveScreenshot(window, QStringLiteral("updater_") + state.name);
}

// The download case expects 403, because 12.5 MB of 31.0 MB is 0.403 of the 1000 steps that the
// finished window reports as a full bar. The installing case hides the button, since cancelling is
// no longer offered then.
INSTANTIATE_TEST_SUITE_P(
    States, UpdateWindowStateTest,
    testing::Values(
        WindowState{
            "checking", {UpdateStage::kChecking, "", 0, 0}, "正在检查新版本…", "", -1, true},
        WindowState{
            "downloading",
            {UpdateStage::kDownloading, "1.0.1", 12 * kMegabyte + kMegabyte / 2, 31 * kMegabyte},
            "正在下载新版本 1.0.1…",
            "已下载 12.5 MB / 31.0 MB",
            403,
            true},
        WindowState{"installing",
                    {UpdateStage::kInstalling, "1.0.1", 31 * kMegabyte, 31 * kMegabyte},
                    "正在安装新版本 1.0.1…",
                    "",
                    -1,
                    false}),
    [](const testing::TestParamInfo<WindowState>& info) { return info.param.name; });

struct OutcomeCase {
  const char* name;
  UpdateOutcome outcome;
  const char* heading;
  const char* detail_part;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class UpdateWindowOutcomeTest : public testing::TestWithParam<OutcomeCase> {};

// Puts the window mid-download first. Each outcome must then hide the bar and turn the button into
// a close button that hides the window when clicked.
TEST_P(UpdateWindowOutcomeTest, SaysWhyNothingChangedAndOffersToClose) {
  test::UiTestProgram program;
  const OutcomeCase& c = GetParam();
  CUpdateWindow window;
  window.show();
  window.ShowProgress({UpdateStage::kDownloading, "1.0.1", kMegabyte, 2 * kMegabyte});
  window.ShowOutcome(c.outcome);
  EXPECT_EQ(window.Heading()->text(), QString::fromUtf8(c.heading));
  EXPECT_TRUE(window.Detail()->text().contains(QString::fromUtf8(c.detail_part)))
      << window.Detail()->text().toStdString();
  EXPECT_TRUE(window.Button()->isVisible());
  EXPECT_FALSE(window.Bar()->isVisible());
  EXPECT_EQ(window.Button()->text(), QStringLiteral("关闭"));
  test::SaveScreenshot(window, QStringLiteral("updater_") + c.name);
  QTest::mouseClick(window.Button(), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
}

// The detail is matched only by a fragment. The disk-full case passes ENOSPC and expects the
// no-space wording, and the not-writable case expects a mention of the package manager.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, UpdateWindowOutcomeTest,
    testing::Values(
        OutcomeCase{"refused_signature",
                    {UpdateError::kBadSignature, "1.0.1",
                     "http://127.0.0.1:8095/update/1.0.1/manifest.sig", 0},
                    "更新未完成",
                    "签名不正确"},
        OutcomeCase{
            "refused_disk_full",
            {UpdateError::kWriteFailed, "1.0.1", "/opt/tessaro/.update/new/tessaro", ENOSPC},
            "更新未完成",
            "磁盘空间不足"},
        OutcomeCase{"refused_not_writable",
                    {UpdateError::kNotWritable, "", "/opt/tessaro", 0},
                    "更新未完成",
                    "软件包管理器"},
        OutcomeCase{
            "cancelled", {UpdateError::kCancelled, "1.0.1", "", 0}, "更新已取消", "没有任何改动"}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

TEST(UpdateWindowTest, TheCancelButtonAsksOnceAndTheCloseBoxDoesTheSame) {
  test::UiTestProgram program;
  CUpdateWindow window;
  int cancels = 0;
  // Counts every call of the cancel callback; both windows below share the counter.
  window.OnCancel([&] { ++cancels; });
  window.show();
  window.ShowProgress({UpdateStage::kDownloading, "1.0.1", 1, 2});
  QTest::mouseClick(window.Button(), Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  // After the first click the button is disabled and relabelled, so a second click cannot ask
  // again.
  EXPECT_FALSE(window.Button()->isEnabled());
  EXPECT_EQ(window.Button()->text(), QStringLiteral("正在取消…"));
  // Closing the window after a cancel was asked for neither calls the callback again nor hides the
  // window.
  window.close();  // already asked: nothing more
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(window.isVisible());
  // During the switch neither the close box nor Escape stop anything.
  CUpdateWindow switching;
  switching.OnCancel([&] { ++cancels; });
  switching.show();
  // Installing offers no cancel: the close request and Escape are both ignored, and the count
  // stays at 1.
  switching.ShowProgress({UpdateStage::kInstalling, "1.0.1"});
  switching.close();
  QTest::keyClick(&switching, Qt::Key_Escape);
  EXPECT_TRUE(switching.isVisible());
  EXPECT_EQ(cancels, 1);
}

// The window over a real update: the reference host on loopback, the tests' key.
class InstallWithWindowTest : public testing::Test {
 protected:
  test::UiTestProgram program_;
  // The fixture builds its release under the program's path, so program_ must be declared first to
  // be constructed first.
  test::UpdateFixture fixture_{program_.path()};
};

TEST_F(InstallWithWindowTest, ASuccessfulUpdateClosesTheWindowByItself) {
  const QString done = QStringLiteral("已更新到 1.0.1，正在启动 Tessaro…");
  bool shown_done = false;
  // InstallWithWindow blocks in the window's modal loop. This handler runs once the window is
  // shown and inspects it from inside that loop.
  test::AnswerNextModal([&](QWidget* shown) {
    auto* window = qobject_cast<CUpdateWindow*>(shown);
    ASSERT_NE(window, nullptr);
    // Waits for the success heading, which names the new version and says Tessaro is starting; the
    // bar must then be full at 1000 and the button hidden.
    shown_done = test::WaitUntil([&] { return window->Heading()->text() == done; });
    EXPECT_EQ(window->Bar()->value(), 1000);
    EXPECT_FALSE(window->Button()->isVisible());
    test::SaveScreenshot(*window, QStringLiteral("updater_done"));
  });
  const UpdateOutcome outcome = UpdaterProgram::InstallWithWindow(fixture_.Options());
  // The handler never clicks anything, yet the call returns, so the window closed by itself.
  EXPECT_TRUE(outcome.ok());
  EXPECT_TRUE(shown_done);
  EXPECT_EQ(fixture_.WholeVersion(), "1.0.1");
}

TEST_F(InstallWithWindowTest, ARefusalStaysOnScreenUntilTheUserClosesIt) {
  // Without the signature file the update is refused as unsigned. This is a different error from
  // kBadSignature, which covers a signature that does not match.
  std::filesystem::remove(fixture_.release_dir() / "manifest.sig");
  QString detail;
  test::AnswerNextModal([&](QWidget* shown) {
    auto* window = static_cast<CUpdateWindow*>(shown);
    ASSERT_TRUE(test::WaitUntil([&] { return window->Button()->text() == "关闭"; }));
    // The 300 ms wait shows that the refusal stays on screen; only the click that follows closes
    // it and lets InstallWithWindow return.
    QTest::qWait(300);  // still there: only the user closes it
    detail = window->Detail()->text();
    test::SaveScreenshot(*window, QStringLiteral("updater_refused_unsigned"));
    QTest::mouseClick(window->Button(), Qt::LeftButton);
  });
  const UpdateOutcome outcome = UpdaterProgram::InstallWithWindow(fixture_.Options());
  EXPECT_EQ(outcome.error, UpdateError::kUnsigned);
  EXPECT_TRUE(detail.contains(QStringLiteral("没有签名"))) << detail.toStdString();
  EXPECT_TRUE(detail.contains(QStringLiteral("仍是原来的版本")));
  // A refused update leaves the installed version at 1.0.0.
  EXPECT_EQ(fixture_.WholeVersion(), "1.0.0");
}

}  // namespace
}  // namespace tessaro
