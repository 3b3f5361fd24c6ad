/*
 * Tests the store for followed domains, kept in the `other` table, through one fixture shared by
 * every case. Rows come back to the test as `kFollowedRow` messages that the store sends while
 * `GetRowsByPage` runs. `Page` gathers them through the sink's send handler, so a page read is a
 * synchronous collection. The cases cover round trips, the prefix and suffix split, updates,
 * paging, sorting, filtering, expiry windows, batch writes and deletes, and the error lines logged
 * when the table is gone. Filter settings are written straight into the singleton's `filter()`.
 */
#include <gtest/gtest.h>

#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "store/LocalTime.h"
#include "store/OtherDomainStore.h"
#include "store/SetupStore.h"
#include "store/StoreTestSupport.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using test::Delivered;
using test::Followed;
using test::LogText;
using test::MustExec;
using test::ScalarOf;
using test::TempProgramDir;

class OtherDomainStoreTest : public testing::Test {
 protected:
  OtherDomainStoreTest() {
    // Only `kFollowedRow` is kept: `wparam` points at a `WhoisResult`, and the record is copied at
    // once while the send is still running. Every message, kept or not, is answered with 0.
    sink_.SetSendHandler([this](int message, std::intptr_t wparam, std::intptr_t) {
      if (message == msg::kFollowedRow)
        rows_.push_back(*reinterpret_cast<const WhoisResult*>(wparam));
      return std::intptr_t{0};
    });
  }

  // Clearing `rows_` first makes the result hold just this call's rows. This works only because
  // the store delivers them before `GetRowsByPage` returns.
  std::vector<WhoisResult> Page(int page) {
    rows_.clear();
    store_.GetRowsByPage(page);
    return rows_;
  }

  std::vector<std::u16string> PageNames(int page) {
    std::vector<std::u16string> names;
    for (const WhoisResult& row : Page(page)) names.push_back(row.domain);
    return names;
  }

  // `EXPECT_TRUE` is used rather than `ASSERT_TRUE`, which cannot stand in a function that returns
  // a value. `row_id` stays 0 when the store does not set it.
  int Insert(const WhoisResult& record) {
    int row_id = 0;
    EXPECT_TRUE(store_.InsertToOther(record, &row_id));
    return row_id;
  }

  // Members are built in declaration order, so the program directory exists before the sink and
  // before the store instance is fetched; they are destroyed in reverse.
  TempProgramDir dir_{Delivered()};
  test::RecordingMessageSink sink_;
  OtherDomainStore& store_ = OtherDomainStore::Instance();
  std::vector<WhoisResult> rows_;
};

TEST_F(OtherDomainStoreTest, RecordRoundTripsWithQuotesAndChineseText) {
  WhoisResult record = Followed(u"例子.中国", u"2030-01-01");
  record.registrant_name = u"O'Brien 王小明";
  record.registrant_organization = u"'';--";
  record.whois_server = u"not stored";
  const int row_id = Insert(record);
  ASSERT_GT(row_id, 0);

  WhoisResult read;
  store_.GetInfoByRowID(&read, row_id);
  // The store reports the rowid as decimal text and does not keep `whois_server`, so the expected
  // record is adjusted the same way before comparing.
  record.row_id = Utf8ToUtf16(std::to_string(row_id));
  record.whois_server.clear();
  EXPECT_EQ(read, record);
  ASSERT_EQ(Page(1).size(), 1u);
  EXPECT_EQ(rows_[0], record);
  EXPECT_TRUE(sink_.Messages()[0].sent);  // delivered synchronously, during GetRowsByPage
}

TEST_F(OtherDomainStoreTest, PrefixAndSuffixComeFromTheFirstDot) {
  const struct {
    const char16_t* name;
    const char16_t* prefix;
    const char16_t* suffix;
  } kCases[] = {{u"example.com", u"example", u".com"},
                {u"example.com.cn", u"example", u".com.cn"},
                {u"localhost", u"localhost", u""},
                {u"中文.公司", u"中文", u".公司"}};
  // The prefix is the text before the first dot and the suffix runs from that dot on, dot
  // included. `example.com.cn` gives `example` and `.com.cn`; a name without a dot has an empty
  // suffix.
  for (const auto& c : kCases) {
    const int row_id = Insert(Followed(c.name));
    const std::u16string where =
        u" FROM other WHERE rowid = " + Utf8ToUtf16(std::to_string(row_id));
    EXPECT_EQ(ScalarOf(u"SELECT prefix" + where), c.prefix);
    EXPECT_EQ(ScalarOf(u"SELECT suffix" + where), c.suffix);
  }
}

// The update carries another domain name, yet only the WHOIS fields change. The last check
// confirms that the stored `prefix || suffix` still spells `keep.net`.
TEST_F(OtherDomainStoreTest, UpdateRewritesWhoisFieldsButNeverTheName) {
  const int row_id = Insert(Followed(u"keep.net", u"2020-01-01"));
  WhoisResult update = Followed(u"other.org", u"2031-05-06");
  update.row_id = Utf8ToUtf16(std::to_string(row_id));
  update.registrant_name = u"New Owner's";
  ASSERT_TRUE(store_.UpdateOther(update));
  WhoisResult read;
  store_.GetInfoByRowID(&read, row_id);
  EXPECT_EQ(read.domain, u"keep.net");
  EXPECT_EQ(read.expiration_date, u"2031-05-06");
  EXPECT_EQ(read.registrant_name, u"New Owner's");
  EXPECT_EQ(ScalarOf(u"SELECT prefix || suffix FROM other;"), u"keep.net");
}

// The rowid stands unquoted in the statement: anything but a number is refused.
TEST_F(OtherDomainStoreTest, UpdateRefusesARowIdThatIsNotANumber) {
  Insert(Followed(u"a.com"));
  for (const char16_t* row_id : {u"", u"1 OR 1=1", u"1;DELETE FROM other"}) {
    WhoisResult update = Followed(u"a.com");
    update.row_id = row_id;
    update.registrant_name = u"changed";
    EXPECT_FALSE(store_.UpdateOther(update)) << Utf16ToUtf8(row_id);
  }
  // The value stays the one `Followed` gave, so none of the three refused updates reached the row.
  EXPECT_EQ(ScalarOf(u"SELECT registrant_name FROM other;"), u"Name");
  EXPECT_NE(LogText().find("ERROR: UpdateOther() error! - "), std::string::npos);
}

TEST_F(OtherDomainStoreTest, MissingRowLeavesTheRecordButItsRowId) {
  WhoisResult record = Followed(u"unchanged.com");
  store_.GetInfoByRowID(&record, 42);
  EXPECT_EQ(record.row_id, u"42");
  EXPECT_EQ(record.domain, u"unchanged.com");
  EXPECT_EQ(store_.GetNameByRowID(42), u"");
}

TEST_F(OtherDomainStoreTest, PagesHoldTenThousandRowsAndPageZeroAll) {
  // One transaction around the 10,050 inserts keeps them to a single commit.
  MustExec(u"BEGIN TRANSACTION;");
  for (int i = 0; i < OtherDomainStore::kPageSize + 50; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "d%05d.com", i);
    Insert(Followed(Utf8ToUtf16(name)));
  }
  MustExec(u"COMMIT TRANSACTION;");
  EXPECT_EQ(store_.GetCount(), OtherDomainStore::kPageSize + 50);
  // With `kPageSize` at 10000, page 1 is full and page 2 holds the other 50. The zero-padded names
  // sort by domain, so page 2 starts at `d10000.com`. A page of 0 or less returns every row.
  EXPECT_EQ(Page(1).size(), 10000u);
  const std::vector<std::u16string> second = PageNames(2);
  ASSERT_EQ(second.size(), 50u);
  EXPECT_EQ(second.front(), u"d10000.com");
  EXPECT_EQ(Page(0).size(), 10050u);
  EXPECT_EQ(Page(-1).size(), 10050u);
}

// The rows are inserted as b, c, a so that insertion order cannot pass for a sort. Column 4
// follows expiration (Jan b, Feb c, Mar a), and column 7 descending follows registrant name (zed,
// max, amy). Columns 0 and 11 fall back to domain order, in the direction asked.
TEST_F(OtherDomainStoreTest, SortColumnsAndFallBacks) {
  WhoisResult a = Followed(u"a.com", u"2030-03-01");
  a.registrant_name = u"zed";
  WhoisResult b = Followed(u"b.com", u"2030-01-01");
  b.registrant_name = u"amy";
  WhoisResult c = Followed(u"c.com", u"2030-02-01");
  c.registrant_name = u"max";
  Insert(b);
  Insert(c);
  Insert(a);
  const struct {
    int column;
    bool ascending;
    std::vector<std::u16string> names;
  } kCases[] = {
      {1, true, {u"a.com", u"b.com", u"c.com"}}, {1, false, {u"c.com", u"b.com", u"a.com"}},
      {4, true, {u"b.com", u"c.com", u"a.com"}}, {7, false, {u"a.com", u"c.com", u"b.com"}},
      {0, true, {u"a.com", u"b.com", u"c.com"}}, {11, false, {u"c.com", u"b.com", u"a.com"}},
  };
  for (const auto& k : kCases) {
    store_.filter().sort_column = k.column;
    store_.filter().ascending = k.ascending;
    EXPECT_EQ(PageNames(1), k.names) << k.column << " " << k.ascending;
  }
}

// Position 0 finds the keyword anywhere, 1 at the start of the prefix and 2 at its end. Position 7
// with `.com` gives what any position limited to `.com` gives. Prefix length 3 to 5 drops `ab` (2)
// and `abcdefgh` (8).
TEST_F(OtherDomainStoreTest, FilterSelectsByKeywordLengthAndSuffix) {
  for (const char16_t* name :
       {u"abc.com", u"xabcx.net", u"xxabc.com", u"ab.com", u"abcdefgh.org"}) {
    Insert(Followed(name));
  }
  const struct {
    const char16_t* keyword;
    int position;
    int min;
    int max;
    const char16_t* suffix;
    std::vector<std::u16string> names;
  } kCases[] = {
      {u"abc", 0, 0, 0, u"", {u"abc.com", u"abcdefgh.org", u"xabcx.net", u"xxabc.com"}},
      {u"abc", 1, 0, 0, u"", {u"abc.com", u"abcdefgh.org"}},
      {u"abc", 2, 0, 0, u"", {u"abc.com", u"xxabc.com"}},
      {u"abc", 7, 0, 0, u".com", {u"abc.com", u"xxabc.com"}},
      {u"", 0, 3, 5, u"", {u"abc.com", u"xabcx.net", u"xxabc.com"}},
      {u"", 0, 0, 0, u".org", {u"abcdefgh.org"}},
  };
  for (const auto& k : kCases) {
    store_.ResetFilter();
    store_.filter().keyword = k.keyword;
    store_.filter().keyword_position = k.position;
    store_.filter().prefix_min = k.min;
    store_.filter().prefix_max = k.max;
    store_.filter().suffix = k.suffix;
    // Page 0 returns all matching rows, and `GetCount` is expected to agree with the filtered
    // list.
    EXPECT_EQ(PageNames(0), k.names) << Utf16ToUtf8(k.keyword) << k.position;
    EXPECT_EQ(store_.GetCount(), static_cast<int>(k.names.size()));
  }
  store_.ResetFilter();
  // With the suffix set to resource text 221, no row is left out: all five count.
  store_.filter().suffix = StrRes::Instance().Get(221);
  EXPECT_EQ(store_.GetCount(), 5);
  EXPECT_EQ(store_.GetTotalCount(), 5);
}

TEST_F(OtherDomainStoreTest, ExpiryWindowsCountCalendarDays) {
  LocalTime::FixNow(test::TestNow());  // 2026-03-10
  for (const char16_t* date :
       {u"2026-03-09", u"2026-03-10", u"2026-04-08", u"2026-04-09", u"2026-04-10", u""}) {
    // Each name is built from its date, and the row with no date is named `none.com`.
    Insert(Followed(Utf16ToUtf8(date).empty() ? u"none.com" : u"d" + std::u16string(date) + u".com",
                    date));
  }
  // With today fixed at 2026-03-10, only 2026-03-09 is past. 2026-04-10 falls outside every
  // window, and the row with no date never counts.
  EXPECT_EQ(store_.GetExpiredCount(), 1);
  EXPECT_EQ(store_.GetWillExpireCount(), 3);  // today to today + 30, both ends included
  EXPECT_EQ(store_.GetRemindCount(), 3);      // before today + 30, the expired one included
  std::vector<ReminderEntry> entries;
  // The list holds the three rows that `GetRemindCount` counts, earliest first. Followed rows take
  // resource text 582 as their owner.
  store_.GetWillExpireOfOther(&entries);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].domain_name, u"d2026-03-09.com");
  EXPECT_EQ(entries[0].expiration_date, u"2026-03-09");
  EXPECT_EQ(entries[0].owner, StrRes::Instance().Get(582));
  LocalTime::FixNow(0);
}

// `soon.com` (2026-03-12) would fall inside a valid window. With `remind_begin_days` set to 0, 61
// or non-numeric, both reminder windows come back empty, while the expired count still finds
// `old.com`.
TEST_F(OtherDomainStoreTest, RemindDaysOutsideTheRangeEmptyTheWindows) {
  LocalTime::FixNow(test::TestNow());
  Insert(Followed(u"old.com", u"2026-03-01"));
  Insert(Followed(u"soon.com", u"2026-03-12"));
  for (const char16_t* days : {u"0", u"61", u"abc"}) {
    ASSERT_TRUE(SetupStore::SetSetupValue(u"remind_begin_days", days));
    EXPECT_EQ(store_.GetWillExpireCount(), 0) << Utf16ToUtf8(days);
    EXPECT_EQ(store_.GetRemindCount(), 0);
    std::vector<ReminderEntry> entries;
    store_.GetWillExpireOfOther(&entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(store_.GetExpiredCount(), 1);
  }
  LocalTime::FixNow(0);
}

TEST_F(OtherDomainStoreTest, BatchWritesAndDeletes) {
  const int a = Insert(Followed(u"a.com"));
  const int b = Insert(Followed(u"b.com"));
  const int c = Insert(Followed(u"c.com"));
  // The update batch gives `bad` no rowid, so `written` counts only `good`.
  WhoisResult bad = Followed(u"x.com");  // no rowid: skipped, the batch goes on
  WhoisResult good = Followed(u"b.com", u"2040-01-01");
  good.row_id = Utf8ToUtf16(std::to_string(b));
  int written = -1;
  EXPECT_TRUE(store_.UpdateOtherList({bad, good}, &written));
  EXPECT_EQ(written, 1);
  EXPECT_EQ(ScalarOf(u"SELECT expiration_date FROM other WHERE domain_name = 'b.com';"),
            u"2040-01-01");

  // This trigger aborts the deletion of `c.com` alone. The batch still returns true and lists only
  // the rows it actually deleted.
  MustExec(
      u"CREATE TRIGGER kept BEFORE DELETE ON other WHEN OLD.domain_name = 'c.com' BEGIN "
      u"SELECT RAISE(ABORT, 'no'); END;");
  std::vector<int> deleted;
  EXPECT_TRUE(store_.DeleteFromOtherList({a, c}, &deleted));
  EXPECT_EQ(deleted, std::vector<int>{a});
  MustExec(u"DROP TRIGGER kept;");
  // A rowid with no row (999) does not make the batch fail.
  EXPECT_TRUE(store_.DeleteFromOtherList({999, c}));
  std::vector<int> row_ids;
  store_.GetAllRowIDs(&row_ids);
  EXPECT_EQ(row_ids, std::vector<int>{b});
  std::vector<std::u16string> names{u"kept"};
  // `GetAllDomainName` appends to the vector it is given, so `kept` stays first.
  store_.GetAllDomainName(&names);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"kept", u"b.com"}));
  EXPECT_TRUE(store_.DeleteAllFromOther());
  EXPECT_EQ(store_.GetTotalCount(), 0);
}

// Without the table, each failing call logs its own method name. `GetRowsByPage` also logs its SQL
// with the SQLite message; with the default filter that SQL shows `length(prefix) >= 0`, domain
// order ascending and a limit of 0, 10000.
TEST_F(OtherDomainStoreTest, FailedReadsLogTheirOwnLine) {
  MustExec(u"DROP TABLE other;");
  EXPECT_TRUE(Page(1).empty());
  EXPECT_EQ(store_.GetCount(), 0);
  EXPECT_FALSE(store_.InsertToOther(Followed(u"a.com")));
  const std::string log = LogText();
  EXPECT_NE(log.find("ERROR: GetRowsByPage() error! - "), std::string::npos);
  EXPECT_NE(log.find("ERROR: InsertToOther() error! - "), std::string::npos);
  EXPECT_NE(log.find("ERROR: SQL: SELECT rowid, * FROM other  WHERE length(prefix) >= 0  ORDER BY "
                     "domain_name ASC  limit 0, 10000 ; Sqlite3: no such table: other"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace tessaro
