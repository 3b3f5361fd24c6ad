/*
 * Tests MyDomainStore, the singleton table of domains owned by bound accounts, on the delivered
 * database copied into a temporary program directory. Reads arrive through the message sink:
 * GetRowsByPage sends one kMyDomainRow message per row with the record's address in wparam. The
 * fixture copies each record into rows_, and PageNames clears it before each read. The store's
 * filter stays set across reads, so each test sets every field it relies on. Owned builds a record
 * for account acc1.
 */
#include <gtest/gtest.h>

#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "store/LocalTime.h"
#include "store/MyDomainStore.h"
#include "store/SetupStore.h"
#include "store/StoreTestSupport.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using test::Delivered;
using test::LogText;
using test::MustExec;
using test::Owned;
using test::ScalarOf;
using test::TempProgramDir;

class MyDomainStoreTest : public testing::Test {
 protected:
  MyDomainStoreTest() {
    // The record is copied while its message is being handled, so rows_ holds its own copies;
    // every message is answered with 0.
    sink_.SetSendHandler([this](int message, std::intptr_t wparam, std::intptr_t) {
      if (message == msg::kMyDomainRow) {
        rows_.push_back(*reinterpret_cast<const MyDomainRecord*>(wparam));
      }
      return std::intptr_t{0};
    });
  }

  // ASSERT inside a void helper ends only the helper, so a failed insert is reported while the
  // test carries on.
  void Insert(const MyDomainRecord& record) { ASSERT_TRUE(store_.InsertToMyDomainName(record)); }

  std::vector<std::u16string> PageNames(int page) {
    rows_.clear();
    store_.GetRowsByPage(page);
    std::vector<std::u16string> names;
    for (const MyDomainRecord& row : rows_) names.push_back(row.domain_name);
    return names;
  }

  TempProgramDir dir_{Delivered()};
  test::RecordingMessageSink sink_;
  MyDomainStore& store_ = MyDomainStore::Instance();
  std::vector<MyDomainRecord> rows_;
};

// The inserts share one transaction so they commit once. With 120 rows at 50 per page, pages 1 to
// 3 hold 50, 50 and 20 rows. Page 0 returns all 120 at once.
TEST_F(MyDomainStoreTest, PagesHoldFiftyRowsAndPageZeroAll) {
  MustExec(u"BEGIN TRANSACTION;");
  for (int i = 0; i < 120; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "n%03d.com", i);
    Insert(Owned(i, Utf8ToUtf16(name)));
  }
  MustExec(u"COMMIT TRANSACTION;");
  EXPECT_EQ(PageNames(1).size(), 50u);
  EXPECT_EQ(PageNames(2).size(), 50u);
  const std::vector<std::u16string> third = PageNames(3);
  ASSERT_EQ(third.size(), 20u);
  EXPECT_EQ(third.front(), u"n100.com");
  EXPECT_EQ(PageNames(0).size(), 120u);
  EXPECT_EQ(store_.GetCount(), 120);
  EXPECT_EQ(store_.GetTotalCount(), 120);
}

// Reads leave domain_name_id empty and number row_id from 1 in this fresh table, so the expected
// record is adjusted; the quotes in the names must survive the round trip.
TEST_F(MyDomainStoreTest, RecordRoundTripsWithoutIdPrefixOrSuffix) {
  MyDomainRecord record = Owned(7001, u"数据.公司", u"2030-01-01 10:00:00");
  record.registrant_name = u"李'四";
  record.name_remarks = u"it's mine";
  Insert(record);
  PageNames(1);
  ASSERT_EQ(rows_.size(), 1u);
  MyDomainRecord expected = record;
  expected.row_id = u"1";
  expected.domain_name_id.clear();  // reads fill neither the id nor prefix and suffix
  EXPECT_EQ(rows_[0], expected);

  MyDomainRecord by_row_id;
  store_.GetInfoByRowID(&by_row_id, 1);
  EXPECT_EQ(by_row_id, expected);
  EXPECT_EQ(ScalarOf(u"SELECT domain_name_id FROM my_domain_name;"), u"7001");
}

TEST_F(MyDomainStoreTest, UpdateKeepsPrefixAndSuffixAndRefusesNonNumericIds) {
  Insert(Owned(5, u"first.com"));
  MyDomainRecord update = Owned(5, u"renamed.net");
  update.name_remarks = u"note";
  ASSERT_TRUE(store_.UpdateMyDomainName(update));
  EXPECT_EQ(ScalarOf(u"SELECT domain_name || '|' || prefix || '|' || suffix || '|' || name_remarks "
                     u"FROM my_domain_name;"),
            u"renamed.net|first|.com|note");

  // An id with SQL after the number makes both update and delete fail. The row stays in place, and
  // the update error is logged.
  update.domain_name_id = u"5 OR 1=1";
  EXPECT_FALSE(store_.UpdateMyDomainName(update));
  EXPECT_FALSE(store_.DeleteFromMyDomainName(u"5 OR 1=1", u"acc1"));
  EXPECT_EQ(store_.GetTotalCount(), 1);
  EXPECT_NE(LogText().find("ERROR: UpdateMyDomainName error! - "), std::string::npos);
  EXPECT_TRUE(store_.DeleteFromMyDomainName(u"5", u"acc1"));
  EXPECT_EQ(store_.GetTotalCount(), 0);
}

// Sound behaviour: a domain that moved from one bound account to another was lost, because the
// old owner's synchronisation deleted it by its id alone.
TEST_F(MyDomainStoreTest, WritesTouchOnlyTheNamedAccountsRow) {
  // Both rows share id 9 and the name and differ only in account, so each write must match the
  // account as well.
  MyDomainRecord old_owner = Owned(9, u"moved.com");
  MyDomainRecord new_owner = Owned(9, u"moved.com");
  new_owner.varnel_id = u"acc2";
  Insert(old_owner);
  Insert(new_owner);
  new_owner.name_remarks = u"new owner's";
  ASSERT_TRUE(store_.UpdateMyDomainName(new_owner)) << LogText();
  ASSERT_TRUE(store_.DeleteFromMyDomainName(u"9", u"acc1"));
  EXPECT_EQ(ScalarOf(u"SELECT group_concat(varnel_id || ':' || name_remarks) FROM my_domain_name;"),
            u"acc2:new owner's");
  Insert(Owned(10, u"other.com"));
  ASSERT_TRUE(store_.DeleteAllOfAccount(u"acc2"));
  EXPECT_EQ(ScalarOf(u"SELECT group_concat(domain_name) FROM my_domain_name;"), u"other.com");
}

// An account holds a domain once: the delivered database refuses a second row, and a database
// from before that rule loses its extra copies once and then refuses them too.
TEST_F(MyDomainStoreTest, OneRowPerAccountAndDomain) {
  // The unique index refuses the second identical insert. Once my_domain_name_account_id is
  // dropped, three copies of b.com and another a.com get in: 2 + 3 + 1 = 6 rows.
  Insert(Owned(1, u"a.com"));
  EXPECT_FALSE(store_.InsertToMyDomainName(Owned(1, u"a.com")));
  MyDomainRecord elsewhere = Owned(1, u"a.com");
  elsewhere.varnel_id = u"acc2";
  Insert(elsewhere);

  MustExec(u"DROP INDEX my_domain_name_account_id;");
  for (int copy = 0; copy < 3; ++copy) Insert(Owned(2, u"b.com"));
  Insert(Owned(1, u"a.com"));
  ASSERT_EQ(store_.GetTotalCount(), 6);
  // Keeps the first row by rowid of each account and id pair, removing two b.com copies and one
  // a.com copy, the 3 in the log. Later duplicates are then refused, and a second call still
  // returns true.
  ASSERT_TRUE(store_.EnsureOneRowPerDomain());
  EXPECT_EQ(ScalarOf(u"SELECT group_concat(varnel_id || ':' || domain_name_id, ' ') FROM "
                     u"(SELECT * FROM my_domain_name ORDER BY rowid);"),
            u"acc1:1 acc2:1 acc1:2");
  EXPECT_FALSE(store_.InsertToMyDomainName(Owned(2, u"b.com")));
  EXPECT_TRUE(store_.EnsureOneRowPerDomain());
  EXPECT_NE(LogText().find("removed 3 repeated rows"), std::string::npos) << LogText();
}

TEST_F(MyDomainStoreTest, StatusGroupAndTemplateFilters) {
  // Resources 300, 400 and 403 give all three rows, so they act as no criterion, while 401 picks
  // only b.com, the row with no group.
  const StrRes& strings = StrRes::Instance();
  MyDomainRecord a = Owned(1, u"a.com");
  a.my_group = u"g1";
  MyDomainRecord b = Owned(2, u"b.com");
  b.status = u"锁定";
  MyDomainRecord c = Owned(3, u"c.com");
  c.my_group = u"g2";
  c.template_name = u"t2";
  for (const auto& record : {a, b, c}) Insert(record);
  const struct {
    std::u16string status;
    std::u16string group;
    std::u16string template_name;
    std::vector<std::u16string> names;
  } kCases[] = {
      {u"", u"", u"", {u"a.com", u"b.com", u"c.com"}},
      {strings.Get(300), strings.Get(400), strings.Get(403), {u"a.com", u"b.com", u"c.com"}},
      {u"", strings.Get(401), u"", {u"b.com"}},
      {u"", u"g1", u"", {u"a.com"}},
      {u"正常", u"", u"", {u"a.com", u"c.com"}},
      {u"", u"", u"t2", {u"c.com"}},
      {u"锁定", u"g1", u"", {}},
  };
  // All three criteria are rewritten on each pass, so nothing from an earlier case is left over;
  // GetCount must agree with the rows read.
  for (const auto& k : kCases) {
    store_.filter().status = k.status;
    store_.filter().group = k.group;
    store_.filter().template_name = k.template_name;
    EXPECT_EQ(PageNames(0), k.names) << Utf16ToUtf8(k.group);
    EXPECT_EQ(store_.GetCount(), static_cast<int>(k.names.size()));
  }
}

// Owned domains carry the time of day; a range ending on a day holds that whole day, and one
// starting on a day holds it from midnight.
TEST_F(MyDomainStoreTest, DateRangesHoldTheirEndDaysWhateverTheTime) {
  // Rows one second before the first day and at midnight after the last day bound the range; the
  // row without a date falls outside it.
  Insert(Owned(1, u"before.com", u"2024-01-09 23:59:59"));
  Insert(Owned(2, u"first-day.com", u"2024-01-10 00:00:00"));
  Insert(Owned(3, u"last-day.com", u"2024-01-31 18:30:00"));
  Insert(Owned(4, u"after.com", u"2024-02-01 00:00:00"));
  Insert(Owned(5, u"no-date.com", u""));
  store_.filter().expiration_from = u"2024-01-10";
  store_.filter().expiration_to = u"2024-01-31";
  EXPECT_EQ(PageNames(0), (std::vector<std::u16string>{u"first-day.com", u"last-day.com"}));
  EXPECT_EQ(store_.GetCount(), 2);
}

// Records are inserted as b, c, a and given accounts and remarks in different orders. Column 11
// then orders by account (acc1, acc2, acc3), and column 10 descending by remarks (z, m, a). Column
// -1 falls back to the same order as column 0.
TEST_F(MyDomainStoreTest, SortColumnsAndFallBack) {
  MyDomainRecord a = Owned(1, u"a.com");
  a.varnel_id = u"acc3";
  a.name_remarks = u"m";
  MyDomainRecord b = Owned(2, u"b.com");
  b.varnel_id = u"acc1";
  b.name_remarks = u"z";
  MyDomainRecord c = Owned(3, u"c.com");
  c.varnel_id = u"acc2";
  c.name_remarks = u"a";
  for (const auto& record : {b, c, a}) Insert(record);
  const struct {
    int column;
    bool ascending;
    std::vector<std::u16string> names;
  } kCases[] = {
      {0, true, {u"a.com", u"b.com", u"c.com"}},   {11, true, {u"b.com", u"c.com", u"a.com"}},
      {10, false, {u"b.com", u"a.com", u"c.com"}}, {12, false, {u"c.com", u"b.com", u"a.com"}},
      {-1, true, {u"a.com", u"b.com", u"c.com"}},
  };
  for (const auto& k : kCases) {
    store_.filter().sort_column = k.column;
    store_.filter().ascending = k.ascending;
    EXPECT_EQ(PageNames(1), k.names) << k.column;
  }
}

TEST_F(MyDomainStoreTest, ExpiryWindowsCountToTheSecond) {
  // The clock is fixed so the windows are exact to the second, and FixNow(0) at the end undoes it.
  LocalTime::FixNow(test::TestNow());  // 2026-03-10 12:00:00
  int id = 0;
  // Expirations fall one second before now, at now, at exactly now plus 30 days and one second
  // later, plus one row with no date.
  for (const char16_t* expiration : {u"2026-03-10 11:59:59", u"2026-03-10 12:00:00",
                                     u"2026-04-09 12:00:00", u"2026-04-09 12:00:01", u""}) {
    ++id;
    Insert(Owned(id, u"d" + Utf8ToUtf16(std::to_string(id)) + u".com", expiration));
  }
  EXPECT_EQ(store_.GetExpiredCount(), 1);     // the row at now is expiring, not expired
  EXPECT_EQ(store_.GetWillExpireCount(), 2);  // now to now + 30 days, both ends included
  EXPECT_EQ(store_.GetRemindCount(), 2);      // before now + 30 days, the expired one included
  std::vector<ReminderEntry> entries;
  store_.GetWillExpireOfMine(&entries);
  EXPECT_EQ(entries, (std::vector<ReminderEntry>{{u"d1.com", u"2026-03-10 11:59:59", u"acc1"},
                                                 {u"d2.com", u"2026-03-10 12:00:00", u"acc1"}}));

  // Remind-days values of 0, 61 or a non-number all leave the reminder window empty, while the
  // expired count stays at 1.
  for (const char16_t* days : {u"0", u"61", u"x"}) {
    ASSERT_TRUE(SetupStore::SetSetupValue(u"remind_begin_days", days));
    EXPECT_EQ(store_.GetWillExpireCount(), 0);
    EXPECT_EQ(store_.GetRemindCount(), 0);
    std::vector<ReminderEntry> none;
    store_.GetWillExpireOfMine(&none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(store_.GetExpiredCount(), 1);
  }
  LocalTime::FixNow(0);
}

TEST_F(MyDomainStoreTest, GroupAndTemplateListsIncludeTheEmptyEntry) {
  MyDomainRecord a = Owned(1, u"a.com");
  a.my_group = u"g1";
  MyDomainRecord b = Owned(2, u"b.com");
  MyDomainRecord c = Owned(3, u"c.com");
  c.my_group = u"g1";
  c.template_name = u"";
  for (const auto& record : {a, b, c}) Insert(record);
  // Each list starts with the empty entry: b.com supplies the empty group, and c.com's cleared
  // template the empty template.
  ASSERT_TRUE(store_.LoadGroup());
  EXPECT_EQ(store_.groups(), (std::vector<std::u16string>{u"", u"g1"}));
  ASSERT_TRUE(store_.LoadTemplate());
  EXPECT_EQ(store_.templates(), (std::vector<std::u16string>{u"", u"default"}));
  ASSERT_TRUE(store_.LoadGroup());  // refilled, not appended
  EXPECT_EQ(store_.groups().size(), 2u);

  // Row ids and names come back in insertion order for this fresh table.
  std::vector<int> row_ids;
  store_.GetAllRowIDs(&row_ids);
  EXPECT_EQ(row_ids, (std::vector<int>{1, 2, 3}));
  std::vector<std::u16string> names;
  store_.GetAllDomainName(&names);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"a.com", u"b.com", u"c.com"}));
}

}  // namespace
}  // namespace tessaro
