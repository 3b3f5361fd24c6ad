/*
 * Exercises SqliteDb, the layer under the stores: opening or creating the database file
 * sqlite.dll, refusing damaged or foreign files, and running statements whose rows reach a C-style
 * callback as RowMap values. The callbacks below take a user pointer to the test's own state and
 * return nonzero to stop a statement. ExpectDeliveredContent fixes what a delivered or newly
 * created database must hold, so the creation tests compare against the same content. Errors are
 * checked through LogText, where each failed statement leaves an ERROR line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "base/Text.h"
#include "store/DeliveredSchema.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "store/SetupStore.h"
#include "store/SqliteDb.h"
#include "store/StoreTestSupport.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using test::Delivered;
using test::LogText;
using test::MustExec;
using test::ScalarOf;
using test::TempProgramDir;

// Counts rows through the int the caller passes as user; returning 0 lets the statement go on.
int CountRows(void* user, const RowMap*) {
  ++*static_cast<int*>(user);
  return 0;
}

// Counts the row and returns 1, which makes Query stop and return SQLITE_ABORT, as the abort test
// shows.
int StopAtFirstRow(void* user, const RowMap*) {
  ++*static_cast<int*>(user);
  return 1;
}

// Keeps only the last row seen, copying it over the RowMap the caller passes.
int CopyRow(void* user, const RowMap* row) {
  *static_cast<RowMap*>(user) = *row;
  return 0;
}

// Counts overlapping matches too, since each search restarts one past the last hit; "aaa" and "aa"
// give 2.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Shared by the delivered, missing-file and empty-file cases, so all three must end with identical
// content.
void ExpectDeliveredContent() {
  EXPECT_EQ(ScalarOf(u"SELECT count(*) FROM sqlite_master WHERE type = 'table';"), u"6");
  EXPECT_EQ(ScalarOf(u"SELECT count(*) FROM system_setup;"), u"6");
  EXPECT_EQ(ScalarOf(u"SELECT count(*) FROM statistics_use_info WHERE times = 0;"), u"15");
  EXPECT_EQ(
      ScalarOf(u"SELECT setup_value FROM system_setup WHERE setup_key = 'remind_begin_days';"),
      u"30");
}

TEST(SqliteDbTest, DeliveredDatabaseHoldsTheTablesSettingsAndCounters) {
  TempProgramDir dir(Delivered());
  // The relative name sqlite.dll is the database file inside the temporary directory.
  ASSERT_TRUE(std::filesystem::exists("sqlite.dll"));
  ExpectDeliveredContent();
  // The stores address rows by the implicit rowid: no column may alias it.
  EXPECT_EQ(ScalarOf(u"SELECT count(*) FROM sqlite_master WHERE sql LIKE '%PRIMARY KEY%';"), u"0");
}

TEST(SqliteDbTest, MissingDatabaseFileIsCreatedWithTheDeliveredContent) {
  // With no database file present, the first use must create it and fill it with the delivered
  // content.
  TempProgramDir dir;  // no sqlite.dll
  ExpectDeliveredContent();
  EXPECT_TRUE(std::filesystem::exists("sqlite.dll"));
}

TEST(SqliteDbTest, EmptyDatabaseFileIsGivenTheDeliveredContent) {
  TempProgramDir dir;
  // A zero-length file counts as a new database, unlike the six-byte file that is refused below as
  // shorter than a header.
  dir.WriteFile("sqlite.dll", "");
  ExpectDeliveredContent();
}

void WriteDatabaseBytes(const std::string& bytes) {
  // An ASSERT in a void helper returns only from the helper, so a failed write still lets the
  // calling case run on.
  ASSERT_TRUE(WriteFileBytes("sqlite.dll", bytes));
}

// Sound behaviour: a damaged file or another program's SQLite file read as an empty store (and
// got our journal mode written into it). It is refused at the opening with what is wrong, every
// store operation fails, and not one byte of the file changes.
TEST(SqliteDbTest, DamagedOrForeignFilesAreRefusedAndLeftAsTheyWere) {
  // Page size used to cut and garble the file; two pages give the 8192 bytes named in the
  // truncation reason.
  constexpr size_t kPage = 4096;
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string reason;
  };
  const Case cases[] = {
      {"another program's data",
       [] { WriteDatabaseBytes(std::string(300, 'x') + "somebody's notes"); },
       "no SQLite database"},
      {"a few bytes", [] { WriteDatabaseBytes("SQLite"); }, "shorter than a database header"},
      {"cut short by a full disk",
       [] { WriteDatabaseBytes(test::DatabaseBytes().substr(0, 2 * kPage)); },
       "cut short: 8192 of "},
      {"a garbled first page",
       [] {
         std::string bytes = test::DatabaseBytes();
         // Bytes from 100 to the end of page one are overwritten, keeping the 100-byte SQLite
         // header so the file still looks like a database.
         std::fill(bytes.begin() + 100, bytes.begin() + kPage, '\xFF');
         WriteDatabaseBytes(bytes);
       },
       "database disk image is malformed"},
      {"another program's SQLite file", [] { test::WriteForeignDatabase(); },
       "another program's SQLite database, without the table \"other\""},
  };
  for (const Case& c : cases) {
    TempProgramDir dir(Delivered());
    c.damage();
    // The bytes are taken after the damage, so the final comparison shows that the refused open
    // itself wrote nothing.
    const std::string before = test::DatabaseBytes();
    try {
      // Handle throws DamagedDatabase, whose what() is the file path and reason() the cause;
      // reasons are matched by prefix because the truncation reason goes on with the full size.
      SqliteDb::Handle();
      ADD_FAILURE() << c.what << " was opened";
    } catch (const SqliteDb::DamagedDatabase& damaged) {
      EXPECT_EQ(std::filesystem::path(damaged.what()), dir.path() / "sqlite.dll") << c.what;
      EXPECT_TRUE(damaged.reason().starts_with(c.reason)) << c.what << ": " << damaged.reason();
    }
    // After the refusal TryHandle returns null instead of throwing, and store writes return false.
    EXPECT_EQ(SqliteDb::TryHandle(), nullptr) << c.what;
    EXPECT_FALSE(SetupStore::SetSetupValue(u"auto_run", u"1")) << c.what;
    EXPECT_FALSE(OtherDomainStore::Instance().InsertToOther(test::Followed(u"a.com"))) << c.what;
    EXPECT_TRUE(test::DatabaseBytes() == before) << c.what;
    EXPECT_FALSE(std::filesystem::exists("sqlite.dll-wal")) << c.what;
  }
  EXPECT_FALSE(SqliteDb::DamageSeen());  // said by the refusal, not by a statement
}

TEST(SqliteDbTest, FailedOpenThrowsAndTheNextUseTriesAgain) {
  TempProgramDir dir;
  // A directory at the file's path makes the open throw; removing it must let the next Handle
  // succeed, so a failed open is not remembered.
  std::filesystem::create_directory("sqlite.dll");
  EXPECT_THROW(SqliteDb::Handle(), std::runtime_error);
  std::filesystem::remove("sqlite.dll");
  EXPECT_NE(SqliteDb::Handle(), nullptr);
  ExpectDeliveredContent();
}

// No store operation may end the program when the database cannot be opened: each one fails
// like a statement, with its log line, and works once the file can be opened.
TEST(SqliteDbTest, StoresFailInOrderWhileTheDatabaseCannotBeOpened) {
  TempProgramDir dir(Delivered());
  std::filesystem::remove("sqlite.dll");
  // The database file is replaced by a directory, so every open fails for as long as it stays.
  std::filesystem::create_directory("sqlite.dll");
  EXPECT_EQ(SqliteDb::TryHandle(), nullptr);
  EXPECT_EQ(SetupStore::GetSetupValue(u"auto_run"), u"");
  EXPECT_FALSE(SetupStore::SetSetupValue(u"auto_run", u"1"));
  EXPECT_FALSE(OtherDomainStore::Instance().InsertToOther(test::Followed(u"a.com")));
  EXPECT_EQ(OtherDomainStore::Instance().GetTotalCount(), 0);
  EXPECT_EQ(MyDomainStore::Instance().GetExpiredCount(), 0);
  // The failing count is logged as an ordinary statement error carrying SQLite's open message.
  EXPECT_NE(LogText().find("ERROR: SQL: SELECT count(*) FROM other; Sqlite3: unable to open "
                           "database file - "),
            std::string::npos)
      << LogText();
  // Once the directory is gone, the same store call opens and creates the database, and the insert
  // lands.
  std::filesystem::remove("sqlite.dll");
  EXPECT_TRUE(OtherDomainStore::Instance().InsertToOther(test::Followed(u"a.com")));
  EXPECT_EQ(OtherDomainStore::Instance().GetTotalCount(), 1);
}

TEST(SqliteDbTest, StatementWithoutRowsNeverCallsTheCallback) {
  TempProgramDir dir(Delivered());
  int rows = 0;
  // The delivered table other is empty, so Query succeeds without reaching the callback.
  EXPECT_EQ(SqliteDb::Query(&rows, u"SELECT * FROM other;", SqliteDb::Handle(), CountRows), 0);
  EXPECT_EQ(rows, 0);
  // ScalarOf gives empty text when there is no row, the same as for NULL below.
  EXPECT_EQ(ScalarOf(u"SELECT domain_name FROM other;"), u"");
}

TEST(SqliteDbTest, NullReachesCallersAsEmptyText) {
  TempProgramDir dir(Delivered());
  RowMap row;
  ASSERT_EQ(
      SqliteDb::Query(&row, u"SELECT NULL AS a, 'x' AS b, 'y' AS b;", SqliteDb::Handle(), CopyRow),
      SQLITE_OK);
  // Get returns empty text both for NULL and for an absent column, so only Has tells them apart.
  EXPECT_TRUE(row.Has(u"a"));
  EXPECT_EQ(row.Get(u"a"), u"");
  EXPECT_EQ(row.Get(u"b"), u"x");  // the first of two equal names wins
  EXPECT_EQ(row.Get(u"missing"), u"");
  EXPECT_EQ(ScalarOf(u"SELECT NULL;"), u"");
}

int KeepRow(void* user, const RowMap* row) {
  static_cast<std::vector<RowMap>*>(user)->push_back(*row);
  return 0;
}

TEST(SqliteDbTest, EachStatementOfAQueryNamesItsRowsByItsOwnColumns) {
  TempProgramDir dir(Delivered());
  std::vector<RowMap> rows;
  // Two statements in one text: each row carries only its own statement's columns, so nothing of
  // the first leaks into the second.
  ASSERT_EQ(SqliteDb::Query(&rows, u"SELECT 1 AS a; SELECT 2 AS b, 3 AS c, NULL AS d;",
                            SqliteDb::Handle(), KeepRow),
            SQLITE_OK);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].size(), 1u);
  EXPECT_EQ(rows[0].Get(u"a"), u"1");
  EXPECT_EQ(rows[1].size(), 3u);
  EXPECT_FALSE(rows[1].Has(u"a"));
  EXPECT_EQ(rows[1].Get(u"b"), u"2");
  EXPECT_EQ(rows[1].Get(u"c"), u"3");
  EXPECT_TRUE(rows[1].Has(u"d"));
}

TEST(SqliteDbTest, AFailingStatementAfterOthersIsLoggedWithTheWholeText) {
  TempProgramDir dir(Delivered());
  std::vector<RowMap> rows;
  const std::u16string sql = u"SELECT 1 AS a; SELECT * FROM nowhere; SELECT 2 AS b;";
  // The first statement's row is delivered before the second fails, and the third never runs; the
  // log repeats the whole text, not just the failing part.
  EXPECT_NE(SqliteDb::Query(&rows, sql, SqliteDb::Handle(), KeepRow), SQLITE_OK);
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_NE(LogText().find("ERROR: SQL: SELECT 1 AS a; SELECT * FROM nowhere; SELECT 2 AS b; "
                           "Sqlite3: no such table: nowhere - "),
            std::string::npos)
      << LogText();
}

TEST(SqliteDbTest, FailedStatementWritesExactlyOneLine) {
  TempProgramDir dir(Delivered());
  // Non-ASCII text checks that the SQL reaches the log as UTF-8 on one line.
  const std::u16string sql = u"INSERT INTO nowhere VALUES('数据');";
  EXPECT_NE(SqliteDb::Exec(SqliteDb::Handle(), sql), SQLITE_OK);
  const std::string log = LogText();
  // Exactly one newline means the SQL and the SQLite error share a single log line.
  EXPECT_EQ(Occurrences(log, "\n"), 1u) << log;
  EXPECT_EQ(
      log.rfind("ERROR: SQL: INSERT INTO nowhere VALUES('数据'); Sqlite3: no such table: nowhere"
                " - ",
                0),
      0u)
      << log;
}

TEST(SqliteDbTest, CallbackThatAbortsStopsTheStatement) {
  TempProgramDir dir(Delivered());
  int rows = 0;
  EXPECT_EQ(SqliteDb::Query(&rows, u"SELECT item FROM statistics_use_info;", SqliteDb::Handle(),
                            StopAtFirstRow),
            SQLITE_ABORT);
  EXPECT_EQ(rows, 1);
  EXPECT_NE(LogText().find("SQL: SELECT item FROM statistics_use_info; Sqlite3: "),
            std::string::npos);
}

TEST(SqliteDbTest, ChineseTextSurvivesAndIsStoredAsUtf8) {
  TempProgramDir dir(Delivered());
  const std::u16string name = u"北京数据科技有限公司";
  MustExec(u"INSERT INTO other(domain_name, registrant_name) VALUES('中文.中国', '" + name +
           u"');");
  EXPECT_EQ(ScalarOf(u"SELECT registrant_name FROM other;"), name);
  // Hex of the UTF-8 bytes, two upper-case digits per byte as SQLite's hex() writes them, shows
  // the column holds UTF-8 and not UTF-16.
  std::string expected_hex;
  for (unsigned char byte : Utf16ToUtf8(name)) {
    static const char kDigits[] = "0123456789ABCDEF";
    expected_hex += kDigits[byte >> 4];
    expected_hex += kDigits[byte & 15];
  }
  EXPECT_EQ(ScalarOf(u"SELECT hex(registrant_name) FROM other;"), Utf8ToUtf16(expected_hex));
}

TEST(SqliteDbTest, PreparedStatementReportsWriteTheirLines) {
  TempProgramDir dir(Delivered());
  // ReportPrepareError and CheckStep pass their code back unchanged; CheckStep logs BUSY but not
  // ROW, so exactly one Step() line is expected.
  EXPECT_EQ(SqliteDb::ReportPrepareError("SELECT x FROM y;", 1), 1);
  SqliteDb::ReportBindBlobError();
  EXPECT_EQ(SqliteDb::CheckStep(SQLITE_ROW), SQLITE_ROW);  // a row is no failure
  EXPECT_EQ(SqliteDb::CheckStep(SQLITE_BUSY), SQLITE_BUSY);
  SqliteDb::ReportFinalizeError();
  const std::string log = LogText();
  EXPECT_NE(log.find("ERROR: SQL: SELECT x FROM y; Sqlite3 return: 1 - "), std::string::npos);
  EXPECT_NE(log.find("ERROR: Bind_blob() error! - "), std::string::npos);
  EXPECT_EQ(Occurrences(log, "Step() error!"), 1u);
  EXPECT_NE(log.find("ERROR: finalize() error! - "), std::string::npos);
}

}  // namespace
}  // namespace tessaro
