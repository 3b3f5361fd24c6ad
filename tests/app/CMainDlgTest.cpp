#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/AppTimings.h"
#include "app/CMainDlg.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

struct Received {
  unsigned page;
  int message;
  std::intptr_t wparam;
  bool page_was_current;
};

// A page that records the messages relayed to it and answers with its template id.
class RecordingPage : public CSKDialog {
 public:
  RecordingPage(unsigned id, QWidget* parent, std::vector<Received>* log)
      : CSKDialog(id, parent, Kind::kChild), log_(log) {}
  std::intptr_t OnMessage(int message, std::intptr_t wparam, std::intptr_t) override {
    log_->push_back({TemplateId(), message, wparam, isVisible()});
    return TemplateId();
  }

 private:
  std::vector<Received>* log_;
};

class MainDlgTest : public testing::Test {
 protected:
  explicit MainDlgTest(std::vector<StoppableWorker> workers = {})
      : dialog_(
            [this](unsigned id, QWidget* parent) -> CSKDialog* {
              return new RecordingPage(id, parent, &log_);
            },
            std::move(workers)) {}

  void SetUp() override {
    dialog_.SetHidesOnClose(true);
    dialog_.Create();
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  }

  CSKImageButton* PageButton(int index) { return dialog_.Control<CSKImageButton>(1260 + index); }
  QString Breadcrumb() { return dialog_.Control<CSKStatic>(1274)->text(); }

  test::UiTestProgram program_;
  std::vector<Received> log_;
  CMainDlg dialog_;
};

TEST_F(MainDlgTest, StartsOnTheGeneratorPage) {
  EXPECT_EQ(dialog_.CurrentPage(), CMainDlg::kGeneratorPage);
  EXPECT_TRUE(dialog_.Page(CMainDlg::kGeneratorPage)->isVisible());
  EXPECT_FALSE(PageButton(0)->isEnabled());
  for (int index = 1; index < CMainDlg::kPageCount; ++index) {
    EXPECT_FALSE(dialog_.Page(index)->isVisible()) << index;
    EXPECT_TRUE(PageButton(index)->isEnabled()) << index;
    EXPECT_EQ(dialog_.Page(index)->TemplateId(), 130u + index);
  }
}

TEST_F(MainDlgTest, PagesFillThePageArea) {
  const QRect area = dialog_.Control(1266)->geometry();
  EXPECT_EQ(area.x(), 2);
  EXPECT_EQ(area.width(), dialog_.width() - 4);
  for (int index = 0; index < CMainDlg::kPageCount; ++index) {
    EXPECT_EQ(dialog_.Page(index)->geometry(), area) << index;
  }
}

TEST_F(MainDlgTest, PageButtonsSwitchPagesAndBreadcrumb) {
  for (int index : {3, 1, 5, 0, 4, 2}) {
    QTest::mouseClick(PageButton(index), Qt::LeftButton);
    EXPECT_EQ(dialog_.CurrentPage(), index);
    EXPECT_EQ(Breadcrumb(), QString::fromStdU16String(StrRes::Instance().Get(11 + index)));
    for (int other = 0; other < CMainDlg::kPageCount; ++other) {
      EXPECT_EQ(dialog_.Page(other)->isVisible(), other == index) << other;
      EXPECT_EQ(PageButton(other)->isEnabled(), other != index) << other;
    }
  }
}

TEST_F(MainDlgTest, BottomLineShowsTheVersion) {
  const QString line = dialog_.Control<CSKStatic>(1267)->text();
  EXPECT_TRUE(line.contains(QString::fromStdU16String(StrRes::Instance().Version())))
      << line.toStdString();
  EXPECT_FALSE(line.contains("%s"));
}

struct RelayCase {
  int message;
  unsigned page;
  bool switches;
};

class MainDlgRelayTest : public MainDlgTest, public testing::WithParamInterface<RelayCase> {};

TEST_P(MainDlgRelayTest, PassesTheMessageToItsPage) {
  const RelayCase& c = GetParam();
  EXPECT_EQ(dialog_.OnMessage(c.message, 42, 0), static_cast<std::intptr_t>(c.page));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].page, c.page);
  EXPECT_EQ(log_[0].message, c.message);
  EXPECT_EQ(log_[0].wparam, 42);
  EXPECT_EQ(log_[0].page_was_current, c.switches);
  EXPECT_EQ(dialog_.CurrentPage(), c.switches ? static_cast<int>(c.page - 130) : 0);
}

std::vector<RelayCase> RelayCases() {
  std::vector<RelayCase> cases = {
      {msg::kQueryItemDone, 131, false},     {msg::kQueryRunFinished, 131, false},
      {msg::kQueryItemAttempt, 131, false},  {msg::kQueryItemFailed, 131, false},
      {msg::kGeneratorToQuery, 131, true},   {msg::kAnalyzerToQuery, 131, true},
      {msg::kFollowedRow, 133, false},       {msg::kRequeryFinished, 133, false},
      {msg::kRequeryDomainDone, 133, false}, {msg::kRequeryDomainFailed, 133, false},
      {msg::kFollowedExported, 133, true},   {msg::kMyDomainRow, 132, false},
  };
  for (int message = msg::kSyncFinished; message <= msg::kSyncWriteChanges; ++message) {
    cases.push_back({message, 132, false});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(MessageTable, MainDlgRelayTest, testing::ValuesIn(RelayCases()),
                         [](const testing::TestParamInfo<RelayCase>& info) {
                           return "Message" + std::to_string(info.param.message);
                         });

TEST_F(MainDlgTest, FollowedExportWhileOnTheQueryPageSwitchesThenPasses) {
  QTest::mouseClick(PageButton(CMainDlg::kQueryPage), Qt::LeftButton);
  dialog_.OnMessage(msg::kFollowedExported, 0, 0);
  EXPECT_EQ(dialog_.CurrentPage(), CMainDlg::kFollowedPage);
  EXPECT_FALSE(dialog_.Page(CMainDlg::kQueryPage)->isVisible());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_TRUE(log_[0].page_was_current);
  EXPECT_EQ(Breadcrumb(), QString::fromStdU16String(StrRes::Instance().Get(14)));
}

TEST_F(MainDlgTest, UnknownMessagesReachNoPage) {
  EXPECT_EQ(dialog_.OnMessage(1231, 0, 0), 0);
  EXPECT_EQ(dialog_.OnMessage(1250, 0, 0), 0);
  EXPECT_TRUE(log_.empty());
}

TEST_F(MainDlgTest, ClosingHidesAndTheTrayBringsItBackOnTheSamePage) {
  QTest::mouseClick(PageButton(CMainDlg::kMyDomainsPage), Qt::LeftButton);
  dialog_.close();
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_NE(dialog_.result(), kIdCancel);
  dialog_.OnMessage(msg::kTrayNotify, 999, CMainDlg::kTrayLeftButtonDown);  // another icon
  EXPECT_FALSE(dialog_.isVisible());
  dialog_.OnMessage(msg::kTrayNotify, CMainDlg::kTrayIconId, CMainDlg::kTrayLeftButtonDown);
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_EQ(dialog_.CurrentPage(), CMainDlg::kMyDomainsPage);
}

TEST_F(MainDlgTest, WithoutATrayClosingMinimisesInstead) {
  dialog_.SetHidesOnClose(false);
  dialog_.close();
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_TRUE(dialog_.isMinimized());
}

TEST_F(MainDlgTest, TrayMenuHoldsTheFourCommandsAndShowWorks) {
  QMenu* menu = dialog_.TrayMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 4);
  EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf8("显示主界面"));
  EXPECT_EQ(menu->actions()[3]->text(), QString::fromUtf8("退出软件"));
  dialog_.hide();
  menu->actions()[0]->trigger();
  EXPECT_TRUE(dialog_.isVisible());
}

TEST_F(MainDlgTest, GrowingMovesTheBottomLineAndGrowsThePages) {
  const QRect area = dialog_.Control(1266)->geometry();
  const QRect bottom = dialog_.Control(1267)->geometry();
  dialog_.resize(dialog_.width() + 200, dialog_.height() + 100);
  EXPECT_EQ(dialog_.Control(1266)->geometry(), area.adjusted(0, 0, 200, 100));
  EXPECT_EQ(dialog_.Control(1267)->geometry(), bottom.translated(100, 100));
  EXPECT_EQ(dialog_.Page(CMainDlg::kGeneratorPage)->geometry(), area.adjusted(0, 0, 200, 100));
}

TEST_F(MainDlgTest, Screenshot) {
  for (int index = 1; index < CMainDlg::kPageCount; ++index) {
    ASSERT_EQ(dialog_.Page(index)->parentWidget(), &dialog_);
  }
  test::SaveScreenshot(dialog_, "main_window");
  QTest::mouseClick(PageButton(CMainDlg::kQueryPage), Qt::LeftButton);
  dialog_.resize(1280, 800);
  test::SaveScreenshot(dialog_, "main_window_larger");
}

// A background worker as the engine, re-query and synchronisation run theirs: it polls its stop
// flag and clears its running flag when it has seen it.
class FakeWorker {
 public:
  FakeWorker()
      : thread_([this] {
          while (!stop_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          std::this_thread::sleep_for(std::chrono::milliseconds(30));
          running_.store(false);
        }) {}
  ~FakeWorker() {
    stop_.store(true);
    thread_.join();
  }
  StoppableWorker Handle() {
    return {[this] { stop_.store(true); }, [this] { return running_.load(); }};
  }
  bool running() const { return running_.load(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{true};
  std::thread thread_;
};

TEST(MainDlgExitTest, StopsEveryWorkerThenEndsWithOk) {
  test::UiTestProgram program;
  AppTimings::Instance().exit_poll = std::chrono::milliseconds(5);
  FakeWorker query, requery, sync;
  std::vector<Received> log;
  CMainDlg dialog(
      [&](unsigned id, QWidget* parent) -> CSKDialog* {
        return new RecordingPage(id, parent, &log);
      },
      {query.Handle(), requery.Handle(), sync.Handle()});
  dialog.Create();
  dialog.show();
  QWidget other_window;
  other_window.show();
  dialog.OnMessage(msg::kExitProgram, 0, 0);
  EXPECT_FALSE(query.running());
  EXPECT_FALSE(requery.running());
  EXPECT_FALSE(sync.running());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(other_window.isVisible());
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_EQ(dialog.Page(CMainDlg::kGeneratorPage), nullptr);
  // A message that was queued before the exit finds no page and is dropped.
  EXPECT_EQ(dialog.OnMessage(msg::kFollowedExported, 0, 0), 0);
  EXPECT_TRUE(log.empty());
}

// The tray's help item: without a help file beside the program the user is told so.
TEST_F(MainDlgTest, MissingHelpFileIsSaidInAMessageBox) {
  test::AnsweringDialogHost host;
  dialog_.OnCommand(32822);
  ASSERT_EQ(host.questions().size(), 1u);
  EXPECT_EQ(host.questions()[0].caption, QStringLiteral("使用帮助"));
  EXPECT_EQ(host.questions()[0].text, QStringLiteral("无法打开帮助文件，请确认帮助文件存在。"));
  EXPECT_EQ(host.questions()[0].type, 0x40u);
}

TEST(MainDlgExitTest, TheProgramsIdleWorkersLetItEndAtOnce) {
  test::UiTestProgram program;
  CMainDlg dialog;
  dialog.Create();
  dialog.show();
  ASSERT_EQ(dialog.Page(CMainDlg::kSettingsPage)->TemplateId(), 135u);
  dialog.OnCommand(32823);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), kIdOk);
}

}  // namespace
}  // namespace tessaro
