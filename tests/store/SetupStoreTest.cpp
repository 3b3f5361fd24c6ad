/*
 * Checks the settings table reached through SetupStore, and the counters and account events
 * written by UsageStats, each test against a TempProgramDir built from Delivered(). Reads and
 * writes go through the stores, while MustExec and ScalarOf reach the same database directly to
 * damage rows or to check what was stored. The delivered settings table holds six rows, and
 * several tests recount them to show that a write added none.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "base/Text.h"
#include "store/SetupStore.h"
#include "store/StoreTestSupport.h"
#include "store/UsageStats.h"

namespace tessaro {
namespace {

using test::Delivered;
using test::LogText;
using test::MustExec;
using test::ScalarOf;
using test::TempProgramDir;

// Only the three on/off flags are checked against 0 and 1; the reminder fields are pinned to their
// delivered values, and login_id starts empty.
TEST(SetupStoreTest, DeliveredSettingsAreWithinTheRangesThePagesOffer) {
  TempProgramDir dir(Delivered());
  for (const char16_t* flag : {u"auto_check_update", u"auto_run", u"expire_remind"}) {
    const std::u16string value = SetupStore::GetSetupValue(flag);
    EXPECT_TRUE(value == u"1" || value == u"0") << Utf16ToUtf8(flag);
  }
  EXPECT_EQ(SetupStore::RemindBeginDays(), 30);
  EXPECT_EQ(SetupStore::GetSetupValue(u"remind_interval_time"), u"4");
  EXPECT_EQ(SetupStore::GetSetupValue(u"login_id"), u"");
}

// True comes back even though no row has this key, and the count staying at six shows that no row
// was inserted for it.
TEST(SetupStoreTest, SetOnAMissingKeySucceedsAndCreatesNothing) {
  TempProgramDir dir(Delivered());
  EXPECT_TRUE(SetupStore::SetSetupValue(u"no_such_key", u"1"));
  EXPECT_EQ(SetupStore::GetSetupValue(u"no_such_key"), u"");
  EXPECT_EQ(ScalarOf(u"SELECT count(*) FROM system_setup;"), u"6");
}

TEST(SetupStoreTest, NullValueReadsAsEmpty) {
  TempProgramDir dir(Delivered());
  // A NULL stored value reads back the same as an absent key, as empty text.
  MustExec(u"UPDATE system_setup SET setup_value = NULL WHERE setup_key = 'auto_run';");
  EXPECT_EQ(SetupStore::GetSetupValue(u"auto_run"), u"");
}

// Values are quoted before they meet the SQL text, so a quote is kept, not a syntax error.
TEST(SetupStoreTest, ValueWithQuotesRoundTrips) {
  TempProgramDir dir(Delivered());
  // Both a single and a doubled quote must survive, and the unchanged count shows the write
  // updated the existing row instead of adding one.
  EXPECT_TRUE(SetupStore::SetSetupValue(u"login_id", u"o'brien''s"));
  EXPECT_EQ(SetupStore::GetSetupValue(u"login_id"), u"o'brien''s");
  EXPECT_EQ(ScalarOf(u"SELECT count(*) FROM system_setup;"), u"6");
}

TEST(SetupStoreTest, FailedSetIsLoggedAndReported) {
  TempProgramDir dir(Delivered());
  // With the table gone the write fails; this comes back as false plus one ERROR line in the log,
  // and the read afterwards yields empty text instead of throwing.
  MustExec(u"DROP TABLE system_setup;");
  EXPECT_FALSE(SetupStore::SetSetupValue(u"auto_run", u"1"));
  EXPECT_NE(LogText().find("ERROR: SetSetupValue error: - "), std::string::npos);
  EXPECT_EQ(SetupStore::GetSetupValue(u"auto_run"), u"");
}

// Leading space is skipped, digits are read up to the first non-digit ("12abc" gives 12), text
// with no leading digits gives 0, and a value beyond int range gives 0, not a clipped number.
TEST(SetupStoreTest, RemindDaysParseAsADecimalNumber) {
  TempProgramDir dir(Delivered());
  const struct {
    const char16_t* value;
    int days;
  } kCases[] = {{u"30", 30}, {u" 45", 45}, {u"12abc", 12},     {u"abc", 0},
                {u"", 0},    {u"-3", -3},  {u"99999999999", 0}};
  for (const auto& c : kCases) {
    // Each case overwrites the same row, so RemindBeginDays always reads the value just written.
    ASSERT_TRUE(SetupStore::SetSetupValue(u"remind_begin_days", c.value));
    EXPECT_EQ(SetupStore::RemindBeginDays(), c.days) << Utf16ToUtf8(c.value);
  }
}

TEST(UsageStatsTest, BumpTwiceRaisesTheCounterByTwo) {
  TempProgramDir dir(Delivered());
  UsageStats::Bump(u"whois_search");
  UsageStats::Bump(u"whois_search");
  // The unknown item adds no count anywhere: the sum over all counters stays at the two bumps of
  // whois_search.
  UsageStats::Bump(u"no_such_item");
  EXPECT_EQ(ScalarOf(u"SELECT times FROM statistics_use_info WHERE item = 'whois_search';"), u"2");
  EXPECT_EQ(ScalarOf(u"SELECT sum(times) FROM statistics_use_info;"), u"2");
}

TEST(UsageStatsTest, AccountEventStoresOneCharacterTypeAndTimeWithSeconds) {
  TempProgramDir dir(Delivered());
  // The id holds a quote, so reading it back unchanged also shows the value is quoted into the
  // SQL.
  UsageStats::LogAccountEvent(u"3", u"varnel'001");
  // typeof shows the type was stored as text, not converted to the integer 3.
  EXPECT_EQ(ScalarOf(u"SELECT typeof(type) || ':' || type FROM statistics_id_info;"), u"text:3");
  EXPECT_EQ(ScalarOf(u"SELECT varnel_id FROM statistics_id_info;"), u"varnel'001");
  const std::string time = Utf16ToUtf8(ScalarOf(u"SELECT date_time FROM statistics_id_info;"));
  // Each d stands for one digit and every other character must match exactly, so the time must
  // read YYYY-MM-DD HH:MM:SS, seconds included.
  const std::string shape = "dddd-dd-dd dd:dd:dd";
  ASSERT_EQ(time.size(), shape.size()) << time;
  for (size_t i = 0; i < shape.size(); ++i) {
    EXPECT_TRUE(shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(time[i])) != 0
                                : time[i] == shape[i])
        << time;
  }
}

}  // namespace
}  // namespace tessaro
