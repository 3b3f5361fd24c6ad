/*
 * Checks the main window's page switching, message relay, layout, exit routine and tray behaviour
 * against recording pages and fake workers. Most fixtures build a CMainDlg whose page factory
 * makes RecordingPage objects that log each relayed message into a vector owned by the fixture.
 * The direct tests call OnMessage and OnCommand and inspect the result at once. The Run tests
 * drive the window inside test::RunMainWindow, where the exit must also end the loop. FakeWorker
 * threads stand in for background work, so the exit routine has running flags to stop and wait on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/AppTimings.h"
#include "app/CMainDlg.h"
#include "app/GuiMessageSink.h"
#include "app/MainWindowLoop.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKStatic.h"
#include "skin/DialogResult.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

// One relayed message as a page saw it; page_was_current holds the page's visibility when the
// message arrived, so a value of true means the dialog had already switched to it.
struct Received {
  unsigned page;
  int message;
  std::intptr_t wparam;
  bool page_was_current;
};

// A page that records the messages relayed to it and answers with its template id.
class RecordingPage : public CSKDialog {
 public:
  // log is not owned and must outlive the page; each fixture declares its log before the dialog so
  // that the log is destroyed after the pages.
  RecordingPage(unsigned id, QWidget* parent, std::vector<Received>* log)
      : CSKDialog(id, parent, Kind::kChild), log_(log) {}
  // Returning the template id lets a test tell from the dialog's own return value which page
  // answered, for example 131 for the page with template 131.
  std::intptr_t OnMessage(int message, std::intptr_t wparam, std::intptr_t) override {
    log_->push_back({TemplateId(), message, wparam, isVisible()});
    return TemplateId();
  }

 private:
  std::vector<Received>* log_;
};

class MainDlgTest : public testing::Test {
 protected:
  // The factory is only called from Create, after construction, so taking &log_ inside the lambda
  // is fine even though it runs later; workers default to none, so exit tests build their own
  // dialog.
  explicit MainDlgTest(std::vector<StoppableWorker> workers = {})
      : dialog_(
            [this](unsigned id, QWidget* parent) -> CSKDialog* {
              return new RecordingPage(id, parent, &log_);
            },
            std::move(workers)) {}

  void SetUp() override {
    // Set before Create so the window behaves as on a desktop with a tray, where closing hides it
    // instead of minimising it.
    dialog_.SetHidesOnClose(true);
    dialog_.Create();
    dialog_.show();
    // Waiting for exposure makes the visibility and geometry checks below see a laid-out, shown
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  }

  // Page button i is control 1260 + i, so index 0 is the button for the first page.
  CSKImageButton* PageButton(int index) { return dialog_.Control<CSKImageButton>(1260 + index); }
  QString Breadcrumb() { return dialog_.Control<CSKStatic>(1274)->text(); }

  test::UiTestProgram program_;
  std::vector<Received> log_;
  // Declared after program_ and log_, so it is destroyed first, while the application object and
  // the log still exist.
  CMainDlg dialog_;
};

TEST_F(MainDlgTest, StartsOnTheGeneratorPage) {
  EXPECT_EQ(dialog_.CurrentPage(), CMainDlg::kGeneratorPage);
  EXPECT_TRUE(dialog_.Page(CMainDlg::kGeneratorPage)->isVisible());
  // The current page's button is disabled and every other page's button is enabled; the loop
  // checks the second half.
  EXPECT_FALSE(PageButton(0)->isEnabled());
  for (int index = 1; index < CMainDlg::kPageCount; ++index) {
    EXPECT_FALSE(dialog_.Page(index)->isVisible()) << index;
    EXPECT_TRUE(PageButton(index)->isEnabled()) << index;
    // Template ids run from 130 up by page index, so page 5 is built from template 135.
    EXPECT_EQ(dialog_.Page(index)->TemplateId(), 130u + index);
  }
}

TEST_F(MainDlgTest, PagesFillThePageArea) {
  const QRect area = dialog_.Control(1266)->geometry();
  // An x of 2 and a width of the dialog's width minus 4 leave a 2-pixel margin on each side.
  EXPECT_EQ(area.x(), 2);
  EXPECT_EQ(area.width(), dialog_.width() - 4);
  for (int index = 0; index < CMainDlg::kPageCount; ++index) {
    EXPECT_EQ(dialog_.Page(index)->geometry(), area) << index;
  }
}

TEST_F(MainDlgTest, PageButtonsSwitchPagesAndBreadcrumb) {
  // An unordered sequence exercises moving both forward and back and returning to page 0.
  for (int index : {3, 1, 5, 0, 4, 2}) {
    QTest::mouseClick(PageButton(index), Qt::LeftButton);
    EXPECT_EQ(dialog_.CurrentPage(), index);
    // The breadcrumb text is string 11 + index, so page 3 shows string 14.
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
  // No unfilled %s may remain once the version has been put into the bottom line's text.
  EXPECT_FALSE(line.contains("%s"));
}

struct RelayCase {
  int message;
  unsigned page;
  bool switches;
};

// Runs the same relay test once for each RelayCase listed in RelayCases.
class MainDlgRelayTest : public MainDlgTest, public testing::WithParamInterface<RelayCase> {};

TEST_P(MainDlgRelayTest, PassesTheMessageToItsPage) {
  const RelayCase& c = GetParam();
  // For example, kFollowedExported: page 133 answers 133, has already been made current, and
  // CurrentPage becomes 133 - 130 = 3; cases that do not switch leave the start page 0.
  EXPECT_EQ(dialog_.OnMessage(c.message, 42, 0), static_cast<std::intptr_t>(c.page));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].page, c.page);
  EXPECT_EQ(log_[0].message, c.message);
  EXPECT_EQ(log_[0].wparam, 42);
  // A message that switches pages shows the page before relaying, so the page records itself as
  // visible.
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
  // Every value from kSyncFinished to kSyncWriteChanges, both ends included, goes to page 132; the
  // loop relies on these constants forming one contiguous range.
  for (int message = msg::kSyncFinished; message <= msg::kSyncWriteChanges; ++message) {
    cases.push_back({message, 132, false});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(MessageTable, MainDlgRelayTest, testing::ValuesIn(RelayCases()),
                         [](const testing::TestParamInfo<RelayCase>& info) {
                           // Message numbers are unique within the table, so they give each
                           // instance a distinct, valid test name.
                           return "Message" + std::to_string(info.param.message);
                         });

TEST_F(MainDlgTest, FollowedExportWhileOnTheQueryPageSwitchesThenPasses) {
  // Starting from another page than the generator shows that the switch happens from whichever
  // page is current, not only from page 0.
  QTest::mouseClick(PageButton(CMainDlg::kQueryPage), Qt::LeftButton);
  dialog_.OnMessage(msg::kFollowedExported, 0, 0);
  EXPECT_EQ(dialog_.CurrentPage(), CMainDlg::kFollowedPage);
  EXPECT_FALSE(dialog_.Page(CMainDlg::kQueryPage)->isVisible());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_TRUE(log_[0].page_was_current);
  // String 14 is the breadcrumb for page index 3, the page that template 133 belongs to.
  EXPECT_EQ(Breadcrumb(), QString::fromStdU16String(StrRes::Instance().Get(14)));
}

TEST_F(MainDlgTest, UnknownMessagesReachNoPage) {
  // Unrouted messages return 0 rather than a page's answer.
  EXPECT_EQ(dialog_.OnMessage(1231, 0, 0), 0);
  EXPECT_EQ(dialog_.OnMessage(1250, 0, 0), 0);
  EXPECT_TRUE(log_.empty());
}

TEST_F(MainDlgTest, GrowingMovesTheBottomLineAndGrowsThePages) {
  const QRect area = dialog_.Control(1266)->geometry();
  const QRect bottom = dialog_.Control(1267)->geometry();
  dialog_.resize(dialog_.width() + 200, dialog_.height() + 100);
  EXPECT_EQ(dialog_.Control(1266)->geometry(), area.adjusted(0, 0, 200, 100));
  // The bottom line keeps its size and moves 100 down with the height; it also moves 100 right,
  // half of the 200 added to the width.
  EXPECT_EQ(dialog_.Control(1267)->geometry(), bottom.translated(100, 100));
  EXPECT_EQ(dialog_.Page(CMainDlg::kGeneratorPage)->geometry(), area.adjusted(0, 0, 200, 100));
}

TEST_F(MainDlgTest, Screenshot) {
  for (int index = 1; index < CMainDlg::kPageCount; ++index) {
    // The screenshot only captures pages that are children of the dialog, so this is checked
    // first.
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
  // The thread spins in 5 ms steps until stopped, then waits another 30 ms before clearing
  // running_, so a caller that only sends the stop request sees the worker still running for a
  // while.
  FakeWorker()
      : thread_([this] {
          while (!stop_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          std::this_thread::sleep_for(std::chrono::milliseconds(30));
          running_.store(false);
        }) {}
  // Also sets stop_ so that the thread ends and the join returns even when no stop request came
  // through the handle.
  ~FakeWorker() {
    stop_.store(true);
    thread_.join();
  }
  StoppableWorker Handle() {
    // The handle's lambdas capture this, so the FakeWorker must outlive any dialog that holds the
    // handle; the fixtures declare workers before the dialog for that reason.
    return {[this] { stop_.store(true); }, [this] { return running_.load(); }, {}};
  }
  bool running() const { return running_.load(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{true};
  std::thread thread_;
};

TEST(MainDlgExitTest, StopsEveryWorkerThenEndsWithOk) {
  test::UiTestProgram program;
  // Shortens the exit routine's polling interval so the test waits in 5 ms steps.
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
  // Checked right after OnMessage returns, so the exit routine must wait for each worker's running
  // flag to drop, which takes at least 30 ms after the stop request.
  EXPECT_FALSE(query.running());
  EXPECT_FALSE(requery.running());
  EXPECT_FALSE(sync.running());
  EXPECT_FALSE(dialog.isVisible());
  // The exit closes other top-level windows as well, not only the dialog.
  EXPECT_FALSE(other_window.isVisible());
  EXPECT_EQ(dialog.result(), kIdOk);
  // The pages are already gone after the exit, so Page returns null.
  EXPECT_EQ(dialog.Page(CMainDlg::kGeneratorPage), nullptr);
  // A message that was queued before the exit finds no page and is dropped.
  EXPECT_EQ(dialog.OnMessage(msg::kFollowedExported, 0, 0), 0);
  EXPECT_TRUE(log.empty());
}

// The tray's help item: without a help file beside the program the user is told so.
TEST_F(MainDlgTest, MissingHelpFileIsSaidInAMessageBox) {
  // While this host exists it records the boxes it is asked to show and answers them, so nothing
  // appears on screen.
  test::AnsweringDialogHost host;
  dialog_.OnCommand(32822);
  ASSERT_EQ(host.questions().size(), 1u);
  EXPECT_EQ(host.questions()[0].caption, QStringLiteral("使用帮助"));
  EXPECT_EQ(host.questions()[0].text, QStringLiteral("无法打开帮助文件，请确认帮助文件存在。"));
  // The expected box type is compared as a raw value.
  EXPECT_EQ(host.questions()[0].type, 0x40u);
}

TEST(MainDlgExitTest, TheProgramsIdleWorkersLetItEndAtOnce) {
  test::UiTestProgram program;
  // The default constructor uses the real page factory and the program's own workers instead of
  // fakes.
  CMainDlg dialog;
  dialog.Create();
  dialog.show();
  // Confirms the real factory built the page with template 135 at kSettingsPage before the command
  // is sent.
  ASSERT_EQ(dialog.Page(CMainDlg::kSettingsPage)->TemplateId(), 135u);
  dialog.OnCommand(32823);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), kIdOk);
}

// The window as the program runs it: in the application's event loop until the exit routine.
class MainDlgRunTest : public testing::Test {
 protected:
  MainDlgRunTest() {
    AppTimings::Instance().exit_poll = std::chrono::milliseconds(5);
    // The constructor runs before RunMainWindow starts, so every test begins with hide-on-close
    // unless it turns that off.
    window_.SetHidesOnClose(true);  // as on a desktop with a notification area
  }

  CMainDlg::PageFactory Factory() {
    return [this](unsigned id, QWidget* parent) -> CSKDialog* {
      return new RecordingPage(id, parent, &log_);
    };
  }
  CSKImageButton* PageButton(int index) { return window_.Control<CSKImageButton>(1260 + index); }
  // Tray items are found by position; the tests check an item's text before they trigger it, so a
  // reordered menu fails at the assertion instead of triggering the wrong item.
  QAction* TrayAction(int index) { return window_.TrayMenu()->actions().at(index); }

  test::UiTestProgram program_;
  std::vector<Received> log_;
  FakeWorker sync_;
  // Declared after sync_, so the window and the handle it holds are destroyed before the worker.
  CMainDlg window_{Factory(), {sync_.Handle()}};
};

TEST_F(MainDlgRunTest, TheCloseBoxHidesTheWindowAndTheTrayBringsItBackOnTheSamePage) {
  bool kept_running_hidden = false;
  const int result = test::RunMainWindow(window_, [&] {
    QTest::mouseClick(PageButton(CMainDlg::kMyDomainsPage), Qt::LeftButton);
    // Clicks the centre of the drawn close part, the way a user would, rather than calling
    // close().
    const QPoint close_box = window_.PartRect(CSKDialog::kClosePart).center();
    QTest::mouseClick(&window_, Qt::LeftButton, {}, close_box);
    QTest::qWait(50);  // the loop goes on with the window hidden
    // Sampled after the wait, so it shows that the loop kept running with the window hidden and
    // did not end.
    kept_running_hidden = !window_.isVisible() && !window_.HasExited();
    // A click on another program's icon changes nothing; a click on ours shows the window.
    window_.OnMessage(msg::kTrayNotify, 999, CMainDlg::kTrayLeftButtonDown);
    EXPECT_FALSE(window_.isVisible());
    // Emitting activated directly stands in for a click on the real tray icon.
    emit window_.TrayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(window_.CurrentPage(), CMainDlg::kMyDomainsPage);
    EXPECT_TRUE(window_.Page(CMainDlg::kMyDomainsPage)->isVisible());
  });
  EXPECT_TRUE(kept_running_hidden);
  EXPECT_EQ(result, kIdOk);
}

TEST_F(MainDlgRunTest, TheTrayMenuShowsTheWindowAndItsExitEndsTheLoopAfterTheExitRoutine) {
  QPointer<CSKDialog> page;
  const int result = test::RunMainWindow(window_, [&] {
    // A QPointer turns null once the page is deleted, which the last check relies on.
    page = window_.Page(CMainDlg::kGeneratorPage);
    window_.close();
    ASSERT_FALSE(window_.isVisible());
    ASSERT_EQ(TrayAction(0)->text(), QStringLiteral("显示主界面"));
    TrayAction(0)->trigger();
    EXPECT_TRUE(window_.isVisible());
    ASSERT_EQ(TrayAction(3)->text(), QStringLiteral("退出软件"));
    // Confirms the worker is still running just before the exit, so the check after it shows that
    // the exit routine stopped it.
    EXPECT_TRUE(sync_.running());
    TrayAction(3)->trigger();
    // The exit routine has run: the worker stopped, and nothing after this runs in the loop.
    EXPECT_FALSE(sync_.running());
    EXPECT_FALSE(window_.isVisible());
  });
  EXPECT_EQ(result, kIdOk);
  EXPECT_TRUE(window_.HasExited());
  // The loop deleted the pages when it ended, not when the window was hidden.
  EXPECT_TRUE(page.isNull());  // the pages went with the loop
}

TEST_F(MainDlgRunTest, WithoutANotificationAreaTheCloseBoxMinimises) {
  window_.SetHidesOnClose(false);
  test::RunMainWindow(window_, [&] {
    window_.close();
    // Minimising is polled with WaitUntil instead of checked at once.
    EXPECT_TRUE(test::WaitUntil([&] { return window_.isMinimized(); }));
    EXPECT_TRUE(window_.isVisible());
    EXPECT_FALSE(window_.HasExited());
  });
}

// The tray's help item while the window waits in the tray: the box belongs to the main window,
// and closing it (the only visible window) does not end the program.
TEST_F(MainDlgRunTest, ABoxOverTheHiddenWindowIsModalToItAndClosingItKeepsTheProgram) {
  QWidget* owner = nullptr;
  bool was_modal = false;
  test::RunMainWindow(window_, [&] {
    window_.hide();
    // Records the box's owner and modality before clicking control 21004, because the click is
    // what ends the box.
    test::AnswerNextModal([&](QWidget* box) {
      owner = box->parentWidget();
      was_modal = box->isModal();
      QTest::mouseClick(static_cast<CSKDialog*>(box)->Control<CSKImageButton>(21004),
                        Qt::LeftButton);
    });
    TrayAction(2)->trigger();  // 使用帮助: no help file in the test's program directory
    QTest::qWait(50);
    EXPECT_FALSE(window_.HasExited());
    EXPECT_FALSE(window_.isVisible());
  });
  EXPECT_EQ(owner, &window_);
  EXPECT_TRUE(was_modal);
}

// The exit can come while a modal box is open (an update accepted elsewhere, the tray): the box's
// own loop ends too, and the program does not stay behind an invisible box.
TEST_F(MainDlgRunTest, ExitWhileAModalBoxIsOpenEndsTheBoxAndTheLoop) {
  bool box_returned = false;
  const int result = test::RunMainWindow(window_, [&] {
    // The callback runs while the box's own modal loop is active, so the exit arrives from inside
    // that loop.
    test::AnswerNextModal([&](QWidget*) { window_.OnMessage(msg::kExitProgram, 0, 0); });
    window_.OnCommand(CMainDlg::kTrayHelpCommand);
    // Reached only if OnCommand returned, meaning the box's loop ended with the exit.
    box_returned = true;
  });
  EXPECT_TRUE(box_returned);
  EXPECT_EQ(result, kIdOk);
  // The exit routine still stopped the worker when it was started from inside the box.
  EXPECT_FALSE(sync_.running());
}

TEST_F(MainDlgRunTest, TheKeyboardReachesThePageButtonsAndSpacePressesOne) {
  test::RunMainWindow(window_, [&] {
    window_.activateWindow();
    // Keyboard events only reach the buttons once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    PageButton(1)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(PageButton(1), Qt::Key_Tab);
    ASSERT_TRUE(PageButton(2)->hasFocus());
    EXPECT_TRUE(PageButton(2)->ShowsFocusFrame());
    test::SaveScreenshot(window_, "main_window_keyboard_focus");
    QTest::keyClick(PageButton(2), Qt::Key_Space);
    // Page button 2 selects kMyDomainsPage, so Space pressed the focused button rather than some
    // other control.
    EXPECT_EQ(window_.CurrentPage(), CMainDlg::kMyDomainsPage);
  });
}

// A page that asks for the exit from its own handler and still uses itself afterwards.
class ExitingPage : public CSKDialog {
 public:
  ExitingPage(unsigned id, QWidget* parent) : CSKDialog(id, parent, Kind::kChild) {}
  std::intptr_t OnMessage(int message, std::intptr_t, std::intptr_t) override {
    // Only kSyncFinished triggers the exit; every other message is answered with 0.
    if (message != msg::kSyncFinished) return 0;
    MessageSink::Main().Send(msg::kExitProgram, 0, 0);
    handled_after_exit_ = true;  // still this page's own memory
    return 1;
  }
  bool handled_after_exit_ = false;
};

TEST(MainDlgRunExitTest, APageAskingForTheExitFromItsHandlerOutlivesTheHandler) {
  test::UiTestProgram program;
  QPointer<ExitingPage> settings;
  CMainDlg window([&](unsigned id, QWidget* parent) -> CSKDialog* {
    auto* page = new ExitingPage(id, parent);
    // Template 132 is the page that receives kSyncFinished in the relay table; the QPointer turns
    // null once that page is deleted.
    if (id == 132) settings = page;
    return page;
  });
  // The sink object connects the window to MessageSink::Main(), which ExitingPage sends its exit
  // request through.
  GuiMessageSink sink(&window);
  bool handled = false;
  const int result = test::RunMainWindow(window, [&] {
    window.OnMessage(msg::kSyncFinished, 0, 0);
    ASSERT_FALSE(settings.isNull());
    // Read while still inside the loop body, after the handler has returned, to show the page
    // survived its own exit request.
    handled = settings->handled_after_exit_;
  });
  EXPECT_EQ(result, kIdOk);
  EXPECT_TRUE(handled);
  // The page is deleted only after the loop ends, not while its handler is still running.
  EXPECT_TRUE(settings.isNull());
}

}  // namespace
}  // namespace tessaro
