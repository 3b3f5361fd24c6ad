// The expiry reminders in the running main window: the timer from the settings, the pop-up with
// its texts, place and fade, and the list window behind its button.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/CDialogExpireRemind.h"
#include "app/CDialogRemindMessage.h"
#include "app/CMainDlg.h"
#include "app/ExpiryReminders.h"
#include "app/GuiMessageSink.h"
#include "app/MainWindowLoop.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "pages/CEmptyPage.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKStatic.h"
#include "skin/UiTestProgram.h"
#include "store/LocalTime.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "store/SetupStore.h"
#include "store/SqliteDb.h"
#include "store/StoreTestSupport.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;

// Turns a string-table entry into a QString for comparing with widget texts.
QString Text(int number) { return QString::fromStdU16String(StrRes::Instance().Get(number)); }

class ExpiryRemindersTest : public testing::Test {
 protected:
  // The window hosts only CEmptyPage pages, so just the reminders and the window itself are under
  // test; hiding on close lets closing leave the loop running.
  ExpiryRemindersTest()
      : window_(
            [](unsigned id, QWidget* parent) -> CSKDialog* { return new CEmptyPage(id, parent); }) {
    window_.SetHidesOnClose(true);
    // Every due date in these tests is measured against this fixed now.
    LocalTime::FixNow(test::TestNow());  // 2026-03-10 12:00:00
  }
  ~ExpiryRemindersTest() override { LocalTime::FixNow(0); }

  // An ASSERT_TRUE inside a helper returns only from the helper; the test goes on after the
  // failure is recorded.
  static void Store(const char16_t* key, const char16_t* value) {
    ASSERT_TRUE(SetupStore::SetSetupValue(key, value));
  }
  // Owned rows carry their account in varnel_id, which the list shows in its third column.
  static void Owned(int id, const std::u16string& name, const std::u16string& expiration,
                    const std::u16string& account) {
    MyDomainRecord record = test::Owned(id, name, expiration);
    record.varnel_id = account;
    ASSERT_TRUE(MyDomainStore::Instance().InsertToMyDomainName(record));
  }
  static void Followed(const std::u16string& name, const std::u16string& expiration) {
    int row_id = 0;
    ASSERT_TRUE(
        OtherDomainStore::Instance().InsertToOther(test::Followed(name, expiration), &row_id));
  }

  // Popup and List belong to ExpiryReminders and are null after the exit routine, so these
  // accessors are used only while the window runs.
  ExpiryReminders* Reminders() const { return window_.Reminders(); }
  CDialogRemindMessage* Popup() const { return Reminders()->Popup(); }
  CDialogExpireRemind* List() const { return Reminders()->List(); }
  QString PopupText() const { return Popup()->Control<CSKStatic>(1318)->text(); }
  // Reads the three cells of one row from the model of list control 1111.
  QStringList Row(int row) const {
    auto* list = List()->Control<CSKListCtrl>(1111);
    QStringList cells;
    for (int column = 0; column < 3; ++column) {
      cells << list->model()->index(row, column).data().toString();
    }
    return cells;
  }

  test::UiTestProgram program_;
  test::AnsweringDialogHost host_;
  CMainDlg window_;
  GuiMessageSink sink_{&window_};
};

// Which kinds of due domain exist, and the expected pop-up text as string numbers, each joined
// with the break after it.
struct DueCase {
  const char* name;
  bool owned;
  bool followed;
  std::vector<int> lines;  // text numbers, each followed by its line breaks below
  std::vector<const char*> breaks;
};

class ReminderTextTest : public ExpiryRemindersTest, public testing::WithParamInterface<DueCase> {};

// At start-up the check runs at once and says which kinds of domains are due.
TEST_P(ReminderTextTest, ThePopUpSaysWhichKindsAreDue) {
  const DueCase& c = GetParam();
  // far.com and later.org are present in every case but are not due, so only the chosen kinds add
  // lines.
  if (c.owned) Owned(1, u"mine.com", u"2026-03-20 00:00:00", u"acc1");
  Owned(2, u"far.com", u"2027-01-01 00:00:00", u"acc1");
  if (c.followed) Followed(u"theirs.org", u"2026-03-01");
  Followed(u"later.org", u"2026-05-01");
  // The check runs once as the loop starts, so the pop-up is already shown when the steps begin.
  test::RunMainWindow(window_, [&] {
    ASSERT_TRUE(Popup()->isVisible());
    QString expected;
    // For Both this builds 710 + "\n" + 711 + "\n\n" + 712.
    for (size_t i = 0; i < c.lines.size(); ++i) expected += Text(c.lines[i]) + c.breaks[i];
    // An empty entry 712 would let the comparison pass without checking its text.
    ASSERT_FALSE(Text(712).isEmpty());
    EXPECT_EQ(PopupText(), expected);
  });
}

// The followed line is always followed by a blank line, the owned line by a single break, and 712
// closes each text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReminderTextTest,
    testing::Values(DueCase{"OnlyFollowed", false, true, {711, 712}, {"\n\n", ""}},
                    DueCase{"OnlyOwned", true, false, {710, 712}, {"\n", ""}},
                    DueCase{"Both", true, true, {710, 711, 712}, {"\n", "\n\n", ""}}),
    [](const testing::TestParamInfo<DueCase>& info) { return info.param.name; });

TEST_F(ExpiryRemindersTest, NothingDueShowsNothing) {
  Owned(1, u"far.com", u"2027-01-01 00:00:00", u"acc1");
  Owned(2, u"nodate.com", u"", u"acc1");  // an empty date is never due
  test::RunMainWindow(window_, [&] {
    // The timer runs even when nothing is due, and a further check still shows no pop-up.
    EXPECT_TRUE(Reminders()->Timer().isActive());
    Reminders()->CheckExpiry();
    EXPECT_FALSE(Popup()->isVisible());
  });
}

TEST_F(ExpiryRemindersTest, RemindersOffMeansNoTimerAndNoPopUp) {
  // With expire_remind at 0, a due followed domain starts neither the timer nor the pop-up.
  Store(u"expire_remind", u"0");
  Followed(u"theirs.org", u"2026-03-01");
  test::RunMainWindow(window_, [&] {
    EXPECT_FALSE(Reminders()->Timer().isActive());
    EXPECT_FALSE(Popup()->isVisible());
  });
}

// begin_days and interval are the stored settings; log is the expected error text, empty when none
// may be logged.
struct IntervalCase {
  const char* name;
  const char16_t* begin_days;
  const char16_t* interval;
  int period;  // 0: no timer
  const char* log;
};

class ReminderIntervalTest : public ExpiryRemindersTest,
                             public testing::WithParamInterface<IntervalCase> {};

// Invalid numbers: one error line, no timer and no reminder until they are mended.
TEST_P(ReminderIntervalTest, TheTimerFollowsTheSettings) {
  const IntervalCase& c = GetParam();
  // Both settings are stored before the window runs, since the timer is set from them at start.
  Store(u"remind_begin_days", c.begin_days);
  Store(u"remind_interval_time", c.interval);
  Followed(u"theirs.org", u"2026-03-01");
  test::RunMainWindow(window_, [&] {
    EXPECT_EQ(Reminders()->Timer().isActive(), c.period > 0);
    if (c.period > 0) {
      EXPECT_EQ(Reminders()->Timer().interval(), c.period);
    }
    EXPECT_EQ(Popup()->isVisible(), c.period > 0);
  });
  // A refused setting logs its exact error; accepted settings log no ERROR line at all.
  if (*c.log != '\0') {
    EXPECT_NE(test::LogText().find(std::string("ERROR: ") + c.log), std::string::npos)
        << test::LogText();
  } else {
    EXPECT_EQ(test::LogText().find("ERROR"), std::string::npos) << test::LogText();
  }
}

// The interval is in hours: 48 gives 48 × 3,600,000 = 172,800,000 ms and 49 is refused; begin days
// of 61 are refused, 30 and 5 accepted.
INSTANTIATE_TEST_SUITE_P(
    Settings, ReminderIntervalTest,
    testing::Values(IntervalCase{"FortyNineHours", u"30", u"49", 0,
                                 "Remind interval time info error!"},
                    IntervalCase{"FortyEightHours", u"30", u"48", 172'800'000, ""},
                    IntervalCase{"OneHour", u"30", u"1", 3'600'000, ""},
                    IntervalCase{"FiveDays", u"5", u"4", 14'400'000, ""},
                    IntervalCase{"SixtyOneDays", u"61", u"4", 0, "Remind begin days info error!"}),
    [](const testing::TestParamInfo<IntervalCase>& info) { return info.param.name; });

TEST_F(ExpiryRemindersTest, ThePopUpSitsAtTheWorkAreaCornerOnTopWithoutTakingFocus) {
  Followed(u"theirs.org", u"2026-03-01");
  test::RunMainWindow(window_, [&] {
    ASSERT_TRUE(Popup()->isVisible());
    // The pop-up's outer frame ends at the bottom right of the primary screen's available area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(Popup()->frameGeometry().bottomRight(), area.bottomRight());
    const Qt::WindowFlags flags = Popup()->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);  // no taskbar entry
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(Popup()->testAttribute(Qt::WA_ShowWithoutActivating));
    // It has no parent, so it is a top-level window of its own.
    EXPECT_EQ(Popup()->parentWidget(), nullptr);
    // Showing the pop-up takes no focus from the active window.
    EXPECT_NE(QApplication::activeWindow(), Popup());
  });
}

TEST_F(ExpiryRemindersTest, ThePopUpFadesInAndASecondCheckStartsTheFadeAgain) {
  Owned(1, u"mine.com", u"2026-03-20 00:00:00", u"acc1");
  Followed(u"theirs.org", u"2026-03-01");
  test::RunMainWindow(window_, [&] {
    ASSERT_TRUE(Popup()->isVisible());
    // The fade starts at kStartOpacity on an integer scale of 0 to 255.
    EXPECT_EQ(Popup()->Opacity(), CDialogRemindMessage::kStartOpacity);
    EXPECT_TRUE(Popup()->IsFading());
    ASSERT_TRUE(test::WaitUntil([&] { return Popup()->Opacity() >= 105; }));
    // The opacity rises in steps of 10, so every value it passes is 5 over a multiple of 10, for
    // example 105, and 25 steps reach 255.
    EXPECT_EQ((Popup()->Opacity() - 5) % 10, 0);
    // The window's real opacity follows the integer value scaled to 0..1.
    EXPECT_NEAR(Popup()->windowOpacity(), Popup()->Opacity() / 255.0, 0.01);
    // A second check while the pop-up fades puts the opacity back to the start and fades again.
    Reminders()->CheckExpiry();
    EXPECT_EQ(Popup()->Opacity(), CDialogRemindMessage::kStartOpacity);
    EXPECT_TRUE(Popup()->IsFading());
    // 25 steps of 40 ms to full opacity, then the fade ends.
    ASSERT_TRUE(test::WaitUntil([&] { return !Popup()->IsFading(); }, 5s));
    EXPECT_EQ(Popup()->Opacity(), 255);
    EXPECT_NEAR(Popup()->windowOpacity(), 1.0, 0.001);
    test::SaveScreenshot(*Popup(), "reminder_popup");
  });
}

// alpha.com (2025-12-01) comes before zeta.com though inserted later, and far.com is not due;
// followed rows follow the owned ones, also earliest first, and show string 582 where owned rows
// show their account.
TEST_F(ExpiryRemindersTest, LookOpensTheListOwnedDomainsFirstEarliestFirst) {
  Owned(1, u"zeta.com", u"2026-03-20 08:00:00", u"acc1");
  Owned(2, u"alpha.com", u"2025-12-01 00:00:00", u"acc2");
  Owned(3, u"far.com", u"2027-01-01 00:00:00", u"acc1");
  Followed(u"theirs.org", u"2026-03-01");
  Followed(u"gone.net", u"2024-06-30");
  test::RunMainWindow(window_, [&] {
    ASSERT_TRUE(Popup()->isVisible());
    // Control 1112 hides the pop-up; the list appears only after events run, hence the wait.
    QTest::mouseClick(Popup()->Control(1112), Qt::LeftButton);
    EXPECT_FALSE(Popup()->isVisible());
    ASSERT_TRUE(test::WaitUntil([&] { return List()->isVisible(); }));
    auto* list = List()->Control<CSKListCtrl>(1111);
    EXPECT_EQ(list->ColumnTitle(0), Text(583));
    EXPECT_EQ(list->ColumnTitle(1), Text(584));
    EXPECT_EQ(list->ColumnTitle(2), Text(585));
    EXPECT_EQ(list->columnWidth(0), 100);
    EXPECT_EQ(list->columnWidth(1), 150);
    // Only a minimum is checked for the last column's width.
    EXPECT_GE(list->columnWidth(2), 80);
    ASSERT_EQ(list->ItemCount(), 4);
    ASSERT_FALSE(Text(582).isEmpty());
    EXPECT_EQ(Row(0), (QStringList{"alpha.com", "2025-12-01 00:00:00", "acc2"}));
    EXPECT_EQ(Row(1), (QStringList{"zeta.com", "2026-03-20 08:00:00", "acc1"}));
    EXPECT_EQ(Row(2), (QStringList{"gone.net", "2024-06-30", Text(582)}));
    EXPECT_EQ(Row(3), (QStringList{"theirs.org", "2026-03-01", Text(582)}));
    test::SaveScreenshot(*List(), "reminder_list");

    QTest::mouseClick(List()->Control(1238), Qt::LeftButton);
    EXPECT_FALSE(List()->isVisible());
    // Shown again, it reads the domains again.
    Followed(u"new.org", u"2026-04-01");
    // kShowExpireList shows the list again, read afresh from the stores: new.org has the latest
    // followed date, so it is row 4 of 5.
    window_.OnMessage(msg::kShowExpireList, 0, 0);
    ASSERT_TRUE(List()->isVisible());
    ASSERT_EQ(list->ItemCount(), 5);
    EXPECT_EQ(Row(4)[0], "new.org");
  });
  // The list was shown twice but counted once under expire_remind in statistics_use_info; the
  // showing through kShowExpireList added nothing.
  EXPECT_EQ(SqliteDb::Scalar(u"SELECT times FROM statistics_use_info WHERE item = 'expire_remind';",
                             SqliteDb::Handle()),
            u"1");
}

// With the list open, the exit command destroys both windows and stops the timer.
TEST_F(ExpiryRemindersTest, TheExitRoutineTakesTheReminderWindowsAlong) {
  Followed(u"theirs.org", u"2026-03-01");
  test::RunMainWindow(window_, [&] {
    ASSERT_TRUE(Popup()->isVisible());
    window_.OnMessage(msg::kShowExpireList, 0, 0);
    window_.OnCommand(CMainDlg::kTrayExitCommand);
    EXPECT_EQ(Reminders()->Popup(), nullptr);
    EXPECT_EQ(Reminders()->List(), nullptr);
    EXPECT_FALSE(Reminders()->Timer().isActive());
  });
}

// The followed re-query commits on its worker while the main window checks and lists the due
// domains: every check and every showing of the list has what was committed before it began.
TEST_F(ExpiryRemindersTest, CheckAndListReadTheStoresWhileAWorkerWrites) {
  // One due owned domain keeps row 0 and the owned line fixed in every round.
  Owned(1, u"mine.com", u"2026-03-20 00:00:00", u"acc1");
  test::RunMainWindow(window_, [&] {
    constexpr int kCommits = 100;
    std::atomic<int> committed{0};
    std::atomic<bool> finished{false};
    // committed counts only inserts that reported success, each on this thread.
    std::thread requery([&] {
      for (int i = 0; i < kCommits; ++i) {
        int row_id = 0;
        const std::u16string name = u"busy" + Utf8ToUtf16(std::to_string(i)) + u".org";
        if (OtherDomainStore::Instance().InsertToOther(test::Followed(name, u"2026-03-12"),
                                                       &row_id)) {
          ++committed;
        }
      }
      finished = true;
    });
    // The text once both kinds are due, built as in the Both case.
    const QString both = Text(710) + "\n" + Text(711) + "\n\n" + Text(712);
    auto* list = List()->Control<CSKListCtrl>(1111);
    // Starts at 1 for mine.com; the row count may never shrink from one round to the next.
    int last_rows = 1;
    bool in_step = true;
    // Rounds go on until one has begun after the worker finished, so the last round sees every
    // commit, or until a round fails.
    for (bool last_round = false; !last_round && in_step;) {
      last_round = finished.load();
      // before is read ahead of the check, so at least 1 + before rows must be listed; later
      // commits may show up as well.
      const int before = committed.load();
      Reminders()->CheckExpiry();
      // Hiding the list makes kShowExpireList show it afresh and read the domains again.
      List()->hide();
      window_.OnMessage(msg::kShowExpireList, 0, 0);
      const int rows = list->ItemCount();
      // Once any commit came before the round, the pop-up names both kinds.
      in_step = Popup()->isVisible() && rows >= std::max(last_rows, 1 + before) &&
                Row(0)[0] == "mine.com" && (before == 0 || PopupText() == both);
      EXPECT_TRUE(in_step) << rows << " rows after " << before << " commits";
      last_rows = rows;
      // Lets the fade timers and other queued events run between rounds.
      QApplication::processEvents();
    }
    requery.join();
    EXPECT_EQ(committed.load(), kCommits);
    // After the join: the owned row plus 100 followed rows.
    EXPECT_EQ(list->ItemCount(), 1 + kCommits);
    EXPECT_EQ(PopupText(), both);
  });
  // Neither thread logged a store error while they shared the stores.
  EXPECT_EQ(test::LogText().find("ERROR"), std::string::npos) << test::LogText();
}

}  // namespace
}  // namespace tessaro
