/*
 * Tests `Reminders`: whether and how often reminders run, as read from three settings; the text of
 * the reminder message; and counting and listing due domains from both the owned and the followed
 * stores. The last case reads them while other threads write. The fixture fixes the clock at
 * 2026-03-10 12:00:00 for each test and passes 0 on teardown. Its helpers write settings and
 * insert rows through each store's singleton.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "base/StrRes.h"
#include "base/Text.h"
#include "store/LocalTime.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "store/Reminders.h"
#include "store/SetupStore.h"
#include "store/StoreSql.h"
#include "store/StoreTestSupport.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::Followed;
using test::LogText;
using test::Owned;

class RemindersTest : public testing::Test {
 protected:
  RemindersTest() { LocalTime::FixNow(test::TestNow()); }  // 2026-03-10 12:00:00
  ~RemindersTest() override { LocalTime::FixNow(0); }

  // `ASSERT_TRUE` inside a helper returns only from the helper: the test goes on after a failure
  // here, which is still recorded.
  static void Set(const std::u16string& key, const std::u16string& value) {
    ASSERT_TRUE(SetupStore::SetSetupValue(key, value));
  }
  static void AddOwned(int id, const std::u16string& name, const std::u16string& expiration) {
    MyDomainRecord record = Owned(id, name, expiration);
    // The owner is `owner` plus the first letter of the name, so `x-mine.com` gets `ownerx`, which
    // the due list shows later.
    record.varnel_id = u"owner" + name.substr(0, 1);
    ASSERT_TRUE(MyDomainStore::Instance().InsertToMyDomainName(record));
  }
  static void AddFollowed(const std::u16string& name, const std::u16string& expiration) {
    int row_id = 0;
    ASSERT_TRUE(OtherDomainStore::Instance().InsertToOther(Followed(name, expiration), &row_id));
  }
  static std::u16string Text(int number) { return StrRes::Instance().Get(number); }
  // For example, `Numbered(u"busy", 3)` gives `busy3.com`.
  static std::u16string Numbered(const char16_t* stem, int number) {
    return stem + Utf8ToUtf16(std::to_string(number)) + u".com";
  }

  test::TempProgramDir dir_{test::Delivered()};
};

struct PeriodCase {
  const char* name;
  const char16_t* expire_remind;
  const char16_t* begin_days;
  const char16_t* interval;
  // `std::nullopt` means reminders are off or a setting was refused.
  std::optional<std::chrono::milliseconds> period;
  const char* log;  // the error line written, or "" for none
};

class ReminderPeriodTest : public RemindersTest, public testing::WithParamInterface<PeriodCase> {};

TEST_P(ReminderPeriodTest, FollowsTheSettings) {
  const PeriodCase& c = GetParam();
  Set(u"expire_remind", c.expire_remind);
  Set(u"remind_begin_days", c.begin_days);
  Set(u"remind_interval_time", c.interval);
  EXPECT_EQ(Reminders::Period(), c.period);
  const std::string log = LogText();
  // Only the text before ` - ` is compared, the part of the error line that names the error.
  if (*c.log == '\0') {
    EXPECT_EQ(log, "");
  } else {
    EXPECT_EQ(log.substr(0, log.find(" - ")), std::string("ERROR: ") + c.log);
  }
}

// Intervals of 1 to 48 hours are accepted: 48 gives 172,800,000 ms and 1 gives 3,600,000 ms, and
// leading digits alone count. `expire_remind` must be exactly `1`. With days 61 and interval 49
// only the days error is logged, so the days are checked first.
INSTANTIATE_TEST_SUITE_P(
    Settings, ReminderPeriodTest,
    testing::Values(PeriodCase{"Delivered", u"1", u"30", u"4", 4h, ""},
                    PeriodCase{"LongestInterval", u"1", u"30", u"48", 172'800'000ms, ""},
                    PeriodCase{"ShortestInterval", u"1", u"1", u"1", 3'600'000ms, ""},
                    PeriodCase{"DaysBelowTheListStillRemind", u"1", u"5", u"2", 2h, ""},
                    PeriodCase{"LeadingDigitsCount", u"1", u"60", u"12 hours", 12h, ""},
                    PeriodCase{"Off", u"0", u"30", u"4", std::nullopt, ""},
                    PeriodCase{"OffWhenNotExactlyOne", u"yes", u"30", u"4", std::nullopt, ""},
                    PeriodCase{"IntervalTooLong", u"1", u"30", u"49", std::nullopt,
                               "Remind interval time info error!"},
                    PeriodCase{"IntervalZero", u"1", u"30", u"0", std::nullopt,
                               "Remind interval time info error!"},
                    PeriodCase{"IntervalNotANumber", u"1", u"30", u"often", std::nullopt,
                               "Remind interval time info error!"},
                    PeriodCase{"DaysTooMany", u"1", u"61", u"49", std::nullopt,
                               "Remind begin days info error!"},
                    PeriodCase{"DaysEmpty", u"1", u"", u"4", std::nullopt,
                               "Remind begin days info error!"}),
    [](const testing::TestParamInfo<PeriodCase>& info) { return info.param.name; });

TEST_F(RemindersTest, TheMessageSaysWhichKindsAreDue) {
  // Text 710 marks owned domains due and 711 followed ones, and 712 always closes. One newline
  // follows 710 and two follow 711, so owned alone gives `710\n712`.
  EXPECT_EQ(Reminders::MessageText({2, 0}), Text(710) + u"\n" + Text(712));
  EXPECT_EQ(Reminders::MessageText({0, 1}), Text(711) + u"\n\n" + Text(712));
  EXPECT_EQ(Reminders::MessageText({1, 3}), Text(710) + u"\n" + Text(711) + u"\n\n" + Text(712));
}

// Thirty days from 12:00 reaches 2026-04-09 12:00. The owned row at 11:00 that day is due, yet
// followed `later.org`, dated only, is not. Rows without a date are never due.
TEST_F(RemindersTest, CountsAndListsTheDueDomainsOwnedFirstEarliestFirst) {
  Set(u"remind_begin_days", u"30");
  AddFollowed(u"later.org", u"2026-04-09");  // 30 days ahead: not yet
  AddFollowed(u"soon.org", u"2026-04-08");
  AddFollowed(u"gone.org", u"2025-12-31");
  AddFollowed(u"unknown.org", u"");
  AddOwned(1, u"x-mine.com", u"2026-04-09 11:00:00");
  AddOwned(2, u"a-mine.com", u"2020-01-01 00:00:00");
  AddOwned(3, u"no-date.com", u"");
  AddOwned(4, u"far.com", u"2027-01-01 00:00:00");

  const Reminders::DueCounts counts = Reminders::CountDue();
  EXPECT_EQ(counts.owned, 2);
  EXPECT_EQ(counts.followed, 2);
  EXPECT_TRUE(counts.Any());
  const std::u16string followed = Text(582);
  // Owned entries come first, then followed, each earliest first.
  EXPECT_EQ(Reminders::DueEntries(),
            (std::vector<ReminderEntry>{{u"a-mine.com", u"2020-01-01 00:00:00", u"ownera"},
                                        {u"x-mine.com", u"2026-04-09 11:00:00", u"ownerx"},
                                        {u"gone.org", u"2025-12-31", followed},
                                        {u"soon.org", u"2026-04-08", followed}}));

  Set(u"remind_begin_days", u"0");  // out of range: nothing is due
  EXPECT_FALSE(Reminders::CountDue().Any());
  EXPECT_TRUE(Reminders::DueEntries().empty());
}

// The reminders read on the UI thread while the synchronisation holds its transaction open and
// the followed re-query commits beside it: they see what was committed, at once, and never
// count a busy database as nothing.
TEST_F(RemindersTest, ReadWhatIsCommittedWhileWorkersWriteBeside) {
  AddOwned(1, u"due.com", u"2026-03-20 00:00:00");
  AddFollowed(u"due.org", u"2026-03-20");

  // `holding` tells the reader that the transaction is open with five pending rows. `read_done`
  // tells the writer that the reads are over.
  std::promise<void> holding;
  std::promise<void> read_done;
  std::atomic<bool> waited_for_the_reader{false};
  std::thread sync([&] {
    StoreSql::InTransaction([&] {
      for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(MyDomainStore::Instance().InsertToMyDomainName(
            Owned(100 + i, Numbered(u"pending", i), u"2026-03-11 00:00:00")));
      }
      holding.set_value();
      // A reader that waited for this transaction would come only after the wait gave up.
      waited_for_the_reader = read_done.get_future().wait_for(10s) == std::future_status::ready;
      // The loop further down expects `owned` to stay 1, so the five pending rows are never
      // counted, neither now nor after this body returns.
      return false;
    });
  });
  holding.get_future().wait();
  const Reminders::DueCounts during = Reminders::CountDue();
  const size_t listed_during = Reminders::DueEntries().size();
  read_done.set_value();
  sync.join();
  // The reads finished while the transaction was still open: the reader did not wait for it.
  EXPECT_TRUE(waited_for_the_reader);
  EXPECT_EQ(during.owned, 1);
  EXPECT_EQ(during.followed, 1);
  EXPECT_EQ(listed_during, 2u);

  constexpr int kCommits = 200;
  std::atomic<int> committed{0};
  std::atomic<bool> finished{false};
  std::thread requery([&] {
    for (int i = 0; i < kCommits; ++i) {
      int row_id = 0;
      if (OtherDomainStore::Instance().InsertToOther(Followed(Numbered(u"busy", i), u"2026-03-12"),
                                                     &row_id)) {
        ++committed;
      }
    }
    finished = true;
  });
  // Each read sees at least what was committed before it began, and never less than before.
  int last_count = 1;
  size_t last_listed = 2;
  bool in_step = true;
  // One more round runs after `finished` is seen, so the last read follows every commit. The loop
  // stops at the first read out of step.
  for (bool last_round = false; !last_round && in_step;) {
    last_round = finished.load();
    const int before = committed.load();
    const Reminders::DueCounts counts = Reminders::CountDue();
    const size_t listed = Reminders::DueEntries().size();
    // `due.org` plus each insert committed before the read began; counts and lists may never
    // shrink between rounds.
    in_step = counts.owned == 1 && counts.followed >= std::max(last_count, 1 + before) &&
              listed >= std::max(last_listed, size_t(2 + before));
    EXPECT_TRUE(in_step) << counts.owned << " " << counts.followed << " " << listed << " after "
                         << before;
    last_count = counts.followed;
    last_listed = listed;
  }
  requery.join();
  EXPECT_EQ(committed.load(), kCommits);
  EXPECT_EQ(Reminders::CountDue().followed, 1 + kCommits);
  EXPECT_EQ(Reminders::DueEntries().size(), size_t(2 + kCommits));
  // An empty log shows that no read or insert failed on a busy database.
  EXPECT_EQ(LogText(), "");
}

}  // namespace
}  // namespace tessaro
