/*
 * Tests the stored-password cipher and the account store. The store keeps an in-memory list of
 * accounts mirrored in the account_info table, and records adds (type 1), removals (type 2) and
 * sign-ins (type 3) in statistics_id_info. Helpers run SQL directly on the shared database handle
 * to read rows, or to plant rows and triggers the store did not write. Each test then checks that
 * the list, the tables and the log agree.
 */
#include <gtest/gtest.h>

#include "RegistrarFixture.h"
#include "base/Text.h"
#include "registrar/AccountStore.h"
#include "registrar/RegistrarApi.h"
#include "registrar/StoredPassword.h"
#include "store/SqliteDb.h"

namespace tessaro::test {
namespace {

// Runs a one-value query on the shared handle so expectations can compare table contents as text.
std::u16string Scalar(const std::u16string& sql) {
  return SqliteDb::Scalar(sql, SqliteDb::Handle());
}

void Exec(const std::u16string& sql) {
  // An ASSERT inside a helper ends only the helper; the failing SQL is printed with it.
  ASSERT_EQ(SqliteDb::Exec(SqliteDb::Handle(), sql), 0) << Utf16ToUtf8(sql);
}

TEST(StoredPasswordTest, BlocksOfSixteenEachEncipheredOnItsOwn) {
  // Blob sizes are the UTF-8 byte length rounded up to the next multiple of 16, with a whole extra
  // block when the length is already a multiple. So 15 bytes give 16, 16 give 32 and 40 give 48.
  // The four Chinese characters are 12 bytes and give 16, and the mixed password is 6 + 12 = 18
  // bytes and gives 32.
  const struct {
    std::string password;
    size_t blob_size;
  } cases[] = {{"a", 16},        {"fifteen-bytes!!", 16}, {"sixteen-bytes!!!", 32},
               {"中文密码", 16}, {"密码Пароль", 32},      {std::string(40, 'x'), 48}};
  for (const auto& c : cases) {
    const std::string blob = StoredPassword::Encipher(c.password);
    EXPECT_EQ(blob.size(), c.blob_size) << c.password;
    EXPECT_EQ(blob.find(c.password), std::string::npos);
    EXPECT_EQ(StoredPassword::Decipher(blob), c.password);
  }
  // ECB: the all-zero block that pads a 16-byte password enciphers like an empty password.
  EXPECT_EQ(StoredPassword::Encipher("sixteen-bytes!!!").substr(16), StoredPassword::Encipher(""));
  // A five-byte blob, short of one block, deciphers to an empty string.
  EXPECT_EQ(StoredPassword::Decipher("short"), "");
}

class AccountStoreTest : public RegistrarFixture {};

TEST_F(AccountStoreTest, AddedAccountsLiveInTheListAndTheTable) {
  ASSERT_TRUE(AccountStore::Add(u"UserA", u"fifteen-bytes!!"));
  ASSERT_TRUE(AccountStore::Add(u"o'brien", u"中文密码"));
  EXPECT_EQ(AccountStore::Count(), 2);
  EXPECT_TRUE(AccountStore::Contains(u"UserA"));
  // Ids are compared case-sensitively.
  EXPECT_FALSE(AccountStore::Contains(u"usera"));
  // The second argument of Get decides whether the password is deciphered into the returned copy;
  // false leaves it empty, and an index past the end gives no value.
  EXPECT_EQ(AccountStore::Get(0, false)->password, u"");
  EXPECT_EQ(AccountStore::Get(1, true)->password, u"中文密码");
  EXPECT_FALSE(AccountStore::Get(2, true).has_value());
  // The list keeps the password scrambled, while the table row holds the 16-byte enciphered blob;
  // each add writes one type '1' statistics row.
  EXPECT_EQ(AccountStore::Accounts()[0].password, RegistrarApi::ScrambleText("fifteen-bytes!!"));
  EXPECT_EQ(Scalar(u"SELECT length(password) FROM account_info WHERE varnel_id = 'UserA';"), u"16");
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM statistics_id_info WHERE type = '1';"), u"2");

  // What the table holds reads back the same.
  ASSERT_TRUE(AccountStore::Load());
  ASSERT_EQ(AccountStore::Count(), 2);
  const AccountEntry second = *AccountStore::Get(1, true);
  EXPECT_EQ(second.varnel_id, u"o'brien");
  EXPECT_EQ(second.password, u"中文密码");
  EXPECT_EQ(second.update_time, u"");
}

TEST_F(AccountStoreTest, TheListIsLoadedFromTheTableOnFirstUse) {
  ASSERT_TRUE(AccountStore::Add(u"first", u"pw1"));
  Exec(u"UPDATE account_info SET update_time = '2026-01-02 03:04:05';");
  // Load takes the rows as they are now, including a time written straight to the table.
  ASSERT_TRUE(AccountStore::Load());
  EXPECT_EQ(AccountStore::Get(0, true)->update_time, u"2026-01-02 03:04:05");
  EXPECT_EQ(AccountStore::Get(0, true)->password, u"pw1");
}

TEST_F(AccountStoreTest, EmptyIdOrPasswordIsRefused) {
  // Either empty field is refused, and nothing is stored.
  EXPECT_FALSE(AccountStore::Add(u"", u"pw"));
  EXPECT_FALSE(AccountStore::Add(u"id", u""));
  EXPECT_EQ(AccountStore::Count(), 0);
}

// Sound behaviour: an account whose row was not written is not kept either.
TEST_F(AccountStoreTest, AnUnwrittenRowKeepsNothing) {
  Exec(
      u"CREATE TRIGGER refuse BEFORE INSERT ON account_info BEGIN SELECT RAISE(ABORT, 'no'); END;");
  // The aborted insert leaves no statistics row either, and the step error is logged.
  EXPECT_FALSE(AccountStore::Add(u"UserA", u"pw"));
  EXPECT_EQ(AccountStore::Count(), 0);
  EXPECT_FALSE(AccountStore::Contains(u"UserA"));
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM statistics_id_info;"), u"0");
  EXPECT_NE(LogText().find("Step() error!"), std::string::npos);
}

// An id bound by another process after this one loaded its list is not bound a second time; the
// list then shows it. A table that holds an id twice (an older program) lists it once.
TEST_F(AccountStoreTest, AnIdIsBoundOnceWhoeverBoundIt) {
  ASSERT_TRUE(AccountStore::Add(u"mine", u"pw"));
  Exec(
      u"INSERT INTO account_info(varnel_id, password, update_time, synchronization_time) "
      u"VALUES('elsewhere', x'00', '', ''), ('mine', x'00', '', '');");
  // The direct insert does not reach the list, so the list does not see the row yet.
  EXPECT_FALSE(AccountStore::Contains(u"elsewhere"));
  // Add refuses an id the table already holds, and the list shows it afterwards. The doubled
  // 'mine' row counts once, and the first row, with the real blob, is kept over the planted x'00'
  // one.
  EXPECT_FALSE(AccountStore::Add(u"elsewhere", u"pw"));
  EXPECT_TRUE(AccountStore::Contains(u"elsewhere"));
  EXPECT_EQ(AccountStore::Count(), 2);
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM account_info WHERE varnel_id = 'elsewhere';"), u"1");
  EXPECT_EQ(AccountStore::Get(0, true)->password, u"pw");
}

TEST_F(AccountStoreTest, RemoveTakesTheOwnedDomainsAlong) {
  ASSERT_TRUE(AccountStore::Add(u"o'brien", u"pw1"));
  ASSERT_TRUE(AccountStore::Add(u"other", u"pw2"));
  Exec(
      u"INSERT INTO my_domain_name(domain_name_id, domain_name, varnel_id) VALUES"
      u"(1, 'a.com', 'o''brien'), (2, 'b.com', 'o''brien'), (3, 'c.com', 'other');");
  // Remove deletes the account row and every my_domain_name row of that id, matching the quoted id
  // intact, then records a type '2' statistics row.
  ASSERT_TRUE(AccountStore::Remove(u"o'brien"));
  EXPECT_EQ(AccountStore::Count(), 1);
  EXPECT_EQ(AccountStore::Get(0, false)->varnel_id, u"other");
  EXPECT_EQ(Scalar(u"SELECT group_concat(varnel_id) FROM account_info;"), u"other");
  EXPECT_EQ(Scalar(u"SELECT group_concat(domain_name) FROM my_domain_name;"), u"c.com");
  EXPECT_EQ(Scalar(u"SELECT varnel_id FROM statistics_id_info WHERE type = '2';"), u"o'brien");
}

TEST_F(AccountStoreTest, AFailingSecondDeleteChangesNeitherTable) {
  ASSERT_TRUE(AccountStore::Add(u"UserA", u"pw"));
  Exec(
      u"INSERT INTO my_domain_name(domain_name_id, domain_name, varnel_id) VALUES"
      u"(1, 'a.com', 'UserA');");
  Exec(
      u"CREATE TRIGGER refuse BEFORE DELETE ON my_domain_name BEGIN SELECT RAISE(ABORT, 'no'); "
      u"END;");
  // The second delete fails, yet the account row is still there, so both deletes are undone
  // together and no removal is recorded.
  EXPECT_FALSE(AccountStore::Remove(u"UserA"));
  EXPECT_TRUE(AccountStore::Contains(u"UserA"));
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM account_info;"), u"1");
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM my_domain_name;"), u"1");
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM statistics_id_info WHERE type = '2';"), u"0");
  EXPECT_NE(LogText().find("ERROR: DeleteFromMyDomainName() error: - "), std::string::npos);
}

TEST_F(AccountStoreTest, TimeSettersChangeListAndRowEvenWithoutAListEntry) {
  ASSERT_TRUE(AccountStore::Add(u"UserA", u"pw"));
  Exec(
      u"INSERT INTO account_info(varnel_id, password, update_time, synchronization_time) "
      u"VALUES('ghost', x'00', '', '');");
  EXPECT_TRUE(AccountStore::SetAccountUpdateTime("2026-05-06 07:08:09", "UserA"));
  // A row with no list entry is still updated, and the call still succeeds.
  EXPECT_TRUE(AccountStore::SetAccountUpdateTime("2026-05-06 07:08:10", "ghost"));
  EXPECT_TRUE(AccountStore::SetAccountSynchronizationTime("UserA"));
  EXPECT_EQ(AccountStore::Get(0, false)->update_time, u"2026-05-06 07:08:09");
  EXPECT_EQ(Scalar(u"SELECT update_time FROM account_info WHERE varnel_id = 'ghost';"),
            u"2026-05-06 07:08:10");
  const std::u16string synchronized = AccountStore::Get(0, false)->synchronization_time;
  // The store stamps the synchronization time itself as 19 characters, the length of a "YYYY-MM-DD
  // HH:MM:SS" text, and the list and the row hold the same stamp.
  EXPECT_EQ(synchronized.size(), 19u);
  EXPECT_EQ(Scalar(u"SELECT synchronization_time FROM account_info WHERE varnel_id = 'UserA';"),
            synchronized);
}

TEST_F(AccountStoreTest, VerifyAccountSignsInAndRecordsTheEvent) {
  std::u16string message;
  // A failed sign-in sets the message and records nothing; a successful one records a single type
  // '3' row holding the account id.
  EXPECT_FALSE(AccountStore::VerifyAccount(&message, Utf8ToUtf16(kAccount), u"wrong"));
  EXPECT_EQ(message, u"禾鸥ID或密码错误。");
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM statistics_id_info;"), u"0");
  EXPECT_TRUE(AccountStore::VerifyAccount(&message, Utf8ToUtf16(kAccount), Utf8ToUtf16(kPassword)));
  EXPECT_EQ(Scalar(u"SELECT type || varnel_id FROM statistics_id_info;"),
            u"3" + Utf8ToUtf16(kAccount));
}

}  // namespace
}  // namespace tessaro::test
