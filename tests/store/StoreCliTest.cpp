/*
 * Runs the command-line program through RunCli against the fixture's temporary program directory,
 * passed with --home, and checks its JSON-lines output, its stderr messages and its exit codes.
 * Exit 0 is success, 2 a bad option, 3 a refused input line, row or a name without answer, and 1 a
 * database failure or a missing input file. Whois lookups go to a FakeWhoisServer named through
 * the TESSARO_WHOIS_SERVERS variable, and some rows are put in through the stores directly before
 * the program reads them.
 */
#include <gtest/gtest.h>
#include <json/json.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <sstream>
#include <thread>

#include "base/Text.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "store/SqliteDb.h"
#include "store/StoreTestSupport.h"
#include "support/CliProcess.h"
#include "support/FakeWhoisServer.h"

namespace tessaro {
namespace {

using test::CliResult;
using test::Delivered;
using test::FakeWhoisServer;
using test::RunCli;
using test::TempProgramDir;

// Each stdout line is parsed as one JSON object, one per row, in output order.
std::vector<Json::Value> JsonLines(const std::string& out) {
  std::vector<Json::Value> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    Json::Value value;
    std::istringstream line_in(line);
    line_in >> value;
    lines.push_back(value);
  }
  return lines;
}

// Takes the domain field of each line, which most tests compare in order.
std::vector<std::string> Domains(const CliResult& result) {
  std::vector<std::string> domains;
  for (const Json::Value& line : JsonLines(result.out))
    domains.push_back(line["domain"].asString());
  return domains;
}

class StoreCliTest : public testing::Test {
 protected:
  // Puts --home and the directory in front of every command's arguments, so each run uses this
  // fixture's database; input is fed to the program's standard input.
  CliResult Cli(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--home", dir_.path().string()});
    return RunCli(args, input);
  }

  // Each test gets its own directory holding the delivered database.
  TempProgramDir dir_{Delivered()};
};

TEST_F(StoreCliTest, FollowedAddThenListWithFilterAndSort) {
  const CliResult added = Cli({"followed", "add", "Zeta.com", "www.alpha.org", "beta.com"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  EXPECT_EQ(Domains(added), (std::vector<std::string>{"zeta.com", "alpha.org", "beta.com"}));
  // The first insert into the empty table gets rowid 1; a never-queried row has a null state and
  // the name not_queried.
  EXPECT_EQ(JsonLines(added.out)[0]["rowid"].asString(), "1");
  EXPECT_TRUE(JsonLines(added.out)[0]["state"].isNull());
  EXPECT_EQ(JsonLines(added.out)[0]["state_name"].asString(), "not_queried");

  const CliResult sorted = Cli({"followed", "list", "--sort", "domain", "--desc"});
  EXPECT_EQ(Domains(sorted), (std::vector<std::string>{"zeta.com", "beta.com", "alpha.org"}));
  const CliResult filtered =
      Cli({"followed", "list", "--suffix", ".com", "--keyword", "ta", "--position", "end"});
  EXPECT_EQ(Domains(filtered), (std::vector<std::string>{"beta.com", "zeta.com"}));
  EXPECT_NE(filtered.err.find("2 of 3 followed domains match"), std::string::npos);
  // Page 2 lies past the three rows, so it lists nothing instead of failing.
  EXPECT_EQ(Domains(Cli({"followed", "list", "--page", "2"})), std::vector<std::string>{});
}

TEST_F(StoreCliTest, FollowedRequeryStoresTheAnswers) {
  FakeWhoisServer server;
  // Only alpha.org gets a reply; beta.org has none set and is stored as unregistered, state 6.
  server.SetReply("alpha.org", FakeWhoisServer::Reply::Text(
                                   "Domain Name: ALPHA.ORG\r\nRegistrar: Some Registrar\r\n"
                                   "Registry Expiry Date: 2032-07-08T00:00:00Z\r\n"));
  // Maps the .org suffix to the fake server; it stays set for the rest of this process.
  setenv("TESSARO_WHOIS_SERVERS", (".org=" + server.Address()).c_str(), 1);
  ASSERT_EQ(Cli({"followed", "add", "alpha.org", "beta.org"}).exit_code, 0);

  const CliResult requery = Cli({"followed", "requery", "--all"});
  EXPECT_EQ(requery.exit_code, 0) << requery.err;
  const std::vector<Json::Value> rows = JsonLines(requery.out);
  ASSERT_EQ(rows.size(), 2u);
  // The expiry timestamp is stored cut to its date.
  EXPECT_EQ(rows[0]["expiration_date"].asString(), "2032-07-08");
  EXPECT_EQ(rows[0]["sponsoring_registrar"].asString(), "Some Registrar");
  EXPECT_EQ(rows[1]["registrant_status"].asString(), "未注册");
  EXPECT_EQ(rows[1]["state"].asInt(), 6);
  EXPECT_EQ(rows[1]["state_name"].asString(), "unregistered");
  EXPECT_NE(requery.err.find("2 re-queried, 0 failed"), std::string::npos);

  // With --duplicates the name already followed is added again as rowid 3, and --query fills it at
  // once with the same answer.
  const CliResult queried = Cli({"followed", "add", "--query", "--duplicates", "ALPHA.org"});
  ASSERT_EQ(queried.exit_code, 0) << queried.err;
  const std::vector<Json::Value> added = JsonLines(queried.out);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]["rowid"].asString(), "3");
  EXPECT_EQ(added[0]["domain"].asString(), "alpha.org");
  EXPECT_EQ(added[0]["registrant_status"].asString(), "已注册");
  EXPECT_EQ(added[0]["expiration_date"].asString(), "2032-07-08");
}

TEST_F(StoreCliTest, MineListFiltersByGroupAndSortsByAccount) {
  // Rows are inserted through MyDomainStore in this process, into the same database the program
  // then reads.
  MyDomainStore& store = MyDomainStore::Instance();
  const struct {
    const char16_t* id;
    const char16_t* name;
    const char16_t* group;
    const char16_t* account;
  } kRows[] = {{u"1", u"a.com", u"", u"acc2"},
               {u"2", u"b.net", u"vip", u"acc1"},
               {u"3", u"c.com", u"", u"acc1"}};
  for (const auto& row : kRows) {
    MyDomainRecord record;
    record.domain_name_id = row.id;
    record.domain_name = row.name;
    record.my_group = row.group;
    record.varnel_id = row.account;
    ASSERT_TRUE(store.InsertToMyDomainName(record));
  }
  // --no-group keeps the rows with an empty my_group; sorting by account puts c.com (acc1) before
  // a.com (acc2).
  const CliResult ungrouped = Cli({"mine", "list", "--no-group", "--sort", "account"});
  ASSERT_EQ(ungrouped.exit_code, 0) << ungrouped.err;
  EXPECT_EQ(Domains(ungrouped), (std::vector<std::string>{"c.com", "a.com"}));
  EXPECT_EQ(JsonLines(ungrouped.out)[0]["account"].asString(), "acc1");
  EXPECT_EQ(Domains(Cli({"mine", "list", "--group", "vip"})), std::vector<std::string>{"b.net"});
}

// Ranges may be open at either end; the end day holds values that carry a time of that day.
TEST_F(StoreCliTest, DateFiltersAreOpenAtEitherEndAndHoldTheirEndDays) {
  MyDomainStore& store = MyDomainStore::Instance();
  const struct {
    const char16_t* id;
    const char16_t* name;
    const char16_t* expiry;
  } kRows[] = {{u"1", u"early.com", u"2024-01-09 23:59:59"},
               {u"2", u"end-day.com", u"2024-01-31 18:30:00"},
               {u"3", u"late.com", u"2024-03-01 00:00:00"},
               {u"4", u"undated.com", u""}};
  for (const auto& row : kRows) {
    MyDomainRecord record;
    record.domain_name_id = row.id;
    record.domain_name = row.name;
    record.expiration_date = row.expiry;
    ASSERT_TRUE(store.InsertToMyDomainName(record));
  }
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> domains;
  } kCases[] = {
      {{"--exp-from", "2024-01-10", "--exp-to", "2024-01-31"}, {"end-day.com"}},
      {{"--exp-to", "2024-01-31"}, {"early.com", "end-day.com"}},
      {{"--exp-from", "2024-01-31"}, {"end-day.com", "late.com"}},
      {{}, {"early.com", "end-day.com", "late.com", "undated.com"}},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args = {"mine", "list"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = Cli(args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(Domains(result), c.domains) << (c.args.empty() ? "no range" : c.args[0]);
  }
}

// A list this program exported (GB18030, CR LF) and standard input; what is followed already or
// listed twice is skipped unless --duplicates, and what is no domain name is refused by line.
TEST_F(StoreCliTest, FollowedAddReadsListsSkipsDuplicatesAndRefusesNonNames) {
  dir_.WriteFile("list.txt", Utf16ToGb18030(u"Alpha.com\r\n例子。中国\r\n-abc.com\r\n\r\n"
                                            u"alpha.com\r\nnot a name\r\nbare\r\n"));
  // The argument is printed before the file's names, and the URL is reduced to its host.
  const CliResult from_file = Cli({"followed", "add", "--input", "list.txt", "https://beta.net/"});
  // The refused lines make the run exit 3 while the good names are still stored.
  EXPECT_EQ(from_file.exit_code, 3) << from_file.err;
  EXPECT_EQ(Domains(from_file), (std::vector<std::string>{"beta.net", "alpha.com", "例子.中国"}));
  for (const char* message :
       {"list.txt:3: \"-abc.com\" is not a domain name", "list.txt:6: \"not a name\" is not",
        "list.txt:7: \"bare\" is not", "alpha.com is followed already; skipped"}) {
    EXPECT_NE(from_file.err.find(message), std::string::npos) << message << "\n" << from_file.err;
  }

  // "-" reads standard input; beta.net is followed already and skipped, leaving only gamma.org.
  const CliResult from_stdin = Cli({"followed", "add", "--input", "-"}, "beta.net\ngamma.org\n");
  EXPECT_EQ(from_stdin.exit_code, 0) << from_stdin.err;
  EXPECT_EQ(Domains(from_stdin), std::vector<std::string>{"gamma.org"});
  const CliResult again = Cli({"followed", "add", "--duplicates", "beta.net"});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(Domains(again), std::vector<std::string>{"beta.net"});
  // The listing is in domain order, not insertion order, and keeps the duplicate.
  EXPECT_EQ(
      Domains(Cli({"followed", "list"})),
      (std::vector<std::string>{"alpha.com", "beta.net", "beta.net", "gamma.org", "例子.中国"}));

  // An underscore makes the name invalid, and an argument is reported by its position.
  const CliResult refused = Cli({"followed", "add", "a_b.com"});
  EXPECT_EQ(refused.exit_code, 3);
  EXPECT_NE(refused.err.find("argument 1: \"a_b.com\" is not a domain name"), std::string::npos)
      << refused.err;
  // A missing input file is exit 1, not the 3 of a refused line.
  EXPECT_EQ(Cli({"followed", "add", "--input", "missing.txt"}).exit_code, 1);
}

// --query follows the exit table: a name that got no answer is stored as such, and the run says
// so with 3.
TEST_F(StoreCliTest, FollowedAddQueryExitsThreeWhenANameGotNoAnswer) {
  FakeWhoisServer server;
  // closed.org's connection closes at once, so it gets no answer, while free.org, with no reply
  // set, reads as unregistered.
  server.SetReply("closed.org", FakeWhoisServer::Reply::CloseAtOnce());
  setenv("TESSARO_WHOIS_SERVERS", (".org=" + server.Address()).c_str(), 1);
  const CliResult result = Cli({"followed", "add", "--query", "free.org", "closed.org"});
  // Unset right after the run so later tests in this process do not inherit the server address.
  unsetenv("TESSARO_WHOIS_SERVERS");
  EXPECT_EQ(result.exit_code, 3) << result.err;
  const std::vector<Json::Value> rows = JsonLines(result.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["state_name"].asString(), "unregistered");
  EXPECT_EQ(rows[1]["state_name"].asString(), "network_error");
  EXPECT_NE(result.err.find("followed add: closed.org: no answer (network_error)"),
            std::string::npos)
      << result.err;
}

// Sound behaviour: "3 re-queried, 0 failed" and exit 0 were printed when no answer could be
// stored. What the database refused reaches the exit status, for re-queries and removals alike.
TEST_F(StoreCliTest, WritesTheDatabaseRefusesAreErrors) {
  FakeWhoisServer server;
  setenv("TESSARO_WHOIS_SERVERS", (".org=" + server.Address()).c_str(), 1);
  ASSERT_EQ(Cli({"followed", "add", "a.org", "b.org", "c.org"}).exit_code, 0);
  // One trigger aborts every update of other, so no answer can be stored; the other aborts only
  // the deletion of b.org.
  test::MustExec(
      u"CREATE TRIGGER full BEFORE UPDATE ON other BEGIN SELECT RAISE(ABORT, 'database or disk "
      u"is full'); END; CREATE TRIGGER kept BEFORE DELETE ON other WHEN OLD.domain_name = "
      u"'b.org' BEGIN SELECT RAISE(ABORT, 'no'); END;");
  const CliResult requery = Cli({"followed", "requery", "--all"});
  unsetenv("TESSARO_WHOIS_SERVERS");
  EXPECT_EQ(requery.exit_code, 1) << requery.err;
  EXPECT_NE(requery.err.find("3 answers were not stored"), std::string::npos) << requery.err;

  // Row 1 is deleted and printed; row 2 is kept by the trigger, which makes the run exit 1.
  const CliResult removed = Cli({"followed", "remove", "1", "2"});
  EXPECT_EQ(removed.exit_code, 1) << removed.err;
  EXPECT_EQ(Domains(removed), std::vector<std::string>{"a.org"});
  EXPECT_NE(removed.err.find("refused 1 of the rows; they are still followed"), std::string::npos)
      << removed.err;
  EXPECT_EQ(Domains(Cli({"followed", "list"})), (std::vector<std::string>{"b.org", "c.org"}));
}

TEST_F(StoreCliTest, FollowedRemoveDeletesTheRowsItFindsAndPrintsThem) {
  ASSERT_EQ(Cli({"followed", "add", "a.com", "b.com", "c.com"}).exit_code, 0);
  const CliResult removed = Cli({"followed", "remove", "1", "3"});
  EXPECT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_EQ(Domains(removed), (std::vector<std::string>{"a.com", "c.com"}));
  EXPECT_EQ(Domains(Cli({"followed", "list"})), std::vector<std::string>{"b.com"});
  // Row 3 is gone, so it is reported and the run exits 3, while row 2 in the same call is still
  // removed.
  const CliResult missing = Cli({"followed", "remove", "3", "2"});
  EXPECT_EQ(missing.exit_code, 3);
  EXPECT_NE(missing.err.find("row 3 is not followed"), std::string::npos) << missing.err;
  EXPECT_EQ(Domains(missing), std::vector<std::string>{"b.com"});
  EXPECT_EQ(Domains(Cli({"followed", "list"})), std::vector<std::string>{});
}

TEST_F(StoreCliTest, BadOptionsAreClearErrors) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } kCases[] = {
      {{"followed"}, "say list, add, remove or requery"},
      {{"followed", "list", "--sort", "nope"}, "--sort must be one of domain"},
      {{"followed", "list", "--position", "middle"}, "--position must be any, start or end"},
      {{"followed", "list", "--reg-from", "2020-1-1"}, "--reg-from takes a date as YYYY-MM-DD"},
      {{"followed", "list", "--exp-to", "2023-02-29"}, "--exp-to takes a date as YYYY-MM-DD"},
      {{"mine", "list", "--exp-from", "yesterday"}, "--exp-from takes a date as YYYY-MM-DD"},
      {{"followed", "list", "--reg-from", "2020-02-01", "--reg-to", "2020-01-31"},
       "--reg-to 2020-01-31 lies before --reg-from 2020-02-01"},
      {{"followed", "remove"}, "give row ids"},
      {{"followed", "remove", "1", "x"}, "\"x\" is no row id"},
      {{"followed", "list", "--page", "-1"}, "--page must be a whole number"},
      {{"followed", "requery"}, "give row ids or --all"},
      {{"followed", "requery", "1x"}, "\"1x\" is no row id"},
      {{"followed", "add"}, "give domain names or --input FILE"},
      {{"mine", "list", "--group", "g", "--no-group"}, "exclude each other"},
  };
  // Every case must exit 2 with its message; 2023-02-29 is refused as no real date, and a --reg-to
  // before --reg-from is refused too.
  for (const auto& c : kCases) {
    const CliResult result = Cli(c.args);
    EXPECT_EQ(result.exit_code, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

// Sound behaviour: a damaged file, or another program's SQLite file, was listed as an empty store
// with exit 0. Every command that uses the database names the file, says it is damaged, exits 1
// and leaves the file as it was.
TEST_F(StoreCliTest, ADamagedOrForeignDatabaseFailsEveryStoreCommandAndStaysUntouched) {
  // The foreign file is written under another name first so its bytes can then be used as the
  // database content.
  test::WriteForeignDatabase("foreign.db");
  const std::string foreign = test::DatabaseBytes("foreign.db");
  const std::pair<const char*, std::string> files[] = {
      {"no SQLite database", std::string(200, '\0') + "somebody's data"},
      {"another program's SQLite database", foreign}};
  const std::vector<std::vector<std::string>> commands = {{"followed", "list"},
                                                          {"followed", "add", "a.com"},
                                                          {"mine", "list"},
                                                          {"accounts", "list"},
                                                          {"accounts", "remove", "1"},
                                                          {"sync"},
                                                          {"export", "followed", "out.txt"}};
  // The messages carry the full path of sqlite.dll inside the fixture directory.
  const std::string path = (dir_.path() / "sqlite.dll").string();
  for (const auto& [reason, bytes] : files) {
    ASSERT_TRUE(WriteFileBytes("sqlite.dll", bytes));
    for (const std::vector<std::string>& command : commands) {
      const CliResult result = Cli(command);
      // Every command, reading or writing, exits 1 with nothing on stdout.
      EXPECT_EQ(result.exit_code, 1) << command[0] << " " << command[1] << ": " << result.err;
      EXPECT_EQ(result.out, "") << command[0];
      EXPECT_NE(result.err.find("the database " + path + " is damaged (" + reason),
                std::string::npos)
          << result.err;
    }
    EXPECT_TRUE(test::DatabaseBytes() == bytes) << reason;
    EXPECT_FALSE(std::filesystem::exists("sqlite.dll-wal")) << reason;
    // The same damage also goes to the log, where the line begins with a capital T.
    EXPECT_NE(test::LogText().find("The database " + path + " is damaged (" + reason),
              std::string::npos);
  }
}

// Damage among the rows shows only when they are read: the command then fails instead of
// passing for a store with fewer rows.
TEST_F(StoreCliTest, DamageFoundWhileReadingFailsTheCommand) {
  ASSERT_EQ(Cli({"followed", "add", "a.com", "b.com"}).exit_code, 0);
  // The table's root page is found over a separate read-only SQLite connection, without the
  // program's own code.
  int root_page = 0;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2("sqlite.dll", &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'other';", -1,
                       &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW) root_page = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
  // Page 1 holds the header and schema, so a root above 1 means overwriting it leaves the file
  // openable and the damage shows only when other is read.
  ASSERT_GT(root_page, 1);
  std::string bytes = test::DatabaseBytes();
  constexpr size_t kPage = 4096;
  // Pages are numbered from 1, so root page r starts at byte (r - 1) * 4096; with r = 2 that is
  // 4096.
  std::fill_n(bytes.begin() + (root_page - 1) * kPage, kPage, '\xFF');
  ASSERT_TRUE(WriteFileBytes("sqlite.dll", bytes));

  const CliResult listed = Cli({"followed", "list"});
  EXPECT_EQ(listed.exit_code, 1) << listed.err;
  EXPECT_NE(listed.err.find("the database " + (dir_.path() / "sqlite.dll").string() +
                            " is damaged (SQLite found damage while reading it)"),
            std::string::npos)
      << listed.err;
  EXPECT_TRUE(test::DatabaseBytes() == bytes);
}

// Another process holds the database's write lock: the command waits for it, and when it is not
// given up within the busy time-out, says so and stores nothing.
TEST_F(StoreCliTest, FollowedAddWaitsForAnotherProcessesWriteAndFailsClearlyPastTheTimeOut) {
  // Fulfilled once the holder thread has its write lock, so the command starts only while the lock
  // is held.
  std::promise<void> holding;
  std::thread holder([&holding] {
    test::MustExec(u"BEGIN IMMEDIATE;");
    holding.set_value();
    // The lock is held for a fifth of the busy time-out, well inside it, so the waiting command
    // must succeed.
    std::this_thread::sleep_for(std::chrono::milliseconds(SqliteDb::kBusyTimeoutMs / 5));
    test::MustExec(u"COMMIT;");
  });
  holding.get_future().wait();
  const CliResult waited = Cli({"followed", "add", "waited.com"});
  holder.join();
  EXPECT_EQ(waited.exit_code, 0) << waited.err;
  EXPECT_EQ(Domains(waited), std::vector<std::string>{"waited.com"});

  // This time the lock is held in this thread until the command has ended, so the command waits
  // out the whole time-out and fails.
  test::MustExec(u"BEGIN IMMEDIATE;");
  const CliResult refused = Cli({"followed", "add", "refused.com"});
  test::MustExec(u"ROLLBACK;");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("nothing was stored"), std::string::npos) << refused.err;
  // Only waited.com is in the table, so the refused command stored nothing.
  EXPECT_EQ(OtherDomainStore::Instance().GetTotalCount(), 1);
}

}  // namespace
}  // namespace tessaro
