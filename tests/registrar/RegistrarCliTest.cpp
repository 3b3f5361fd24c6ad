/*
 * Runs the command-line program as a child process on the fixture's program directory and loopback
 * registrar, then checks its exit code, standard output, standard error and the rows the test's
 * SQLite handle sees afterwards. Tests seed the registrar with AddAccount and PutDomain. They bind
 * accounts either through the program or directly with AccountStore::Add, then drive the accounts,
 * sync and followed commands. A fault plan set with SetFaultPlan runs for every request target, so
 * a test can slow the registrar to open a race window or damage one kind of reply. Concurrency
 * tests start a second process with std::async or CliChild while the first is still talking to the
 * registrar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "RegistrarFixture.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "registrar/AccountStore.h"
#include "store/SqliteDb.h"
#include "support/CliProcess.h"
#include "support/FakeWhoisServer.h"

namespace tessaro::test {
namespace {

using registrar::RegistrarServer;

// Looks up a string resource and converts it to UTF-8, so the expected messages come from the same
// resources the program prints.
std::string Text(int number) { return Utf16ToUtf8(StrRes::Instance().Get(number)); }

// An empty part always matches, since find of an empty string returns 0.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// tessaro-cli on the fixture's program directory, talking to the fixture's registrar.
class RegistrarCliTest : public RegistrarFixture {
 protected:
  // Prepends --home so that every run works on the fixture's program directory. The arguments are
  // taken by value, so the insert leaves the caller's list as it was.
  CliResult Cli(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--home", dir_.path().string()});
    return RunCli(args, input);
  }

  // Puts the domains numbered first to first+count-1 on the registrar; for example, first 600 and
  // count 1 adds only name600.com.
  void SeedDomains(const std::string& account, int first, int count) {
    for (int number = first; number < first + count; ++number) {
      server_.PutDomain(account, Domain(number));
    }
  }

  // Counts the rows of my_domain_name across all accounts and returns the count as text, so it
  // compares with string literals.
  static std::string OwnedCount() {
    return Utf16ToUtf8(
        SqliteDb::Scalar(u"SELECT count(*) FROM my_domain_name;", SqliteDb::Handle()));
  }
};

TEST_F(RegistrarCliTest, AccountsAddListAndRemove) {
  // The ID is padded with spaces and the password line ends in CR LF. The add succeeds and the
  // listing shows the bare ID.
  const CliResult added =
      Cli({"accounts", "add", std::string(" ") + kAccount + " "}, std::string(kPassword) + "\r\n");
  ASSERT_EQ(added.exit_code, 0) << added.err;
  EXPECT_TRUE(Contains(added.err, Text(294)));
  // The listing prints one JSON object per line, and an account that was never synchronised has
  // empty times.
  EXPECT_EQ(Cli({"accounts", "list"}).out, std::string(R"({"account":")") + kAccount +
                                               R"(","synchronization_time":"","update_time":""})" +
                                               "\n");

  SeedDomains(kAccount, 1, 3);
  ASSERT_EQ(Cli({"sync"}).exit_code, 0);
  EXPECT_EQ(OwnedCount(), "3");
  // Removing the account also deletes its synchronised domains, so the count goes from 3 to 0.
  const CliResult removed = Cli({"accounts", "remove", kAccount});
  EXPECT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_EQ(Cli({"accounts", "list"}).out, "");
  EXPECT_EQ(OwnedCount(), "0");
}

// The dynamic loader names each library it loads on standard error under LD_DEBUG=libs.
TEST_F(RegistrarCliTest, OnlyCommandsThatUseTheNetworkLoadTheHttpLibrary) {
  // Only the two runs started between setenv and unsetenv inherit the loader trace.
  ASSERT_EQ(setenv("LD_DEBUG", "libs", 1), 0);
  const CliResult offline = Cli({"accounts", "list"});
  // Adding an account checks the password with the registrar, so that run must load libcurl.
  // Listing uses local data only, so it must not.
  const CliResult online = Cli({"accounts", "add", kAccount}, std::string(kPassword) + "\n");
  unsetenv("LD_DEBUG");

  EXPECT_EQ(offline.exit_code, 0);
  EXPECT_FALSE(Contains(offline.err, "libcurl")) << offline.err;
  ASSERT_EQ(online.exit_code, 0);
  EXPECT_TRUE(Contains(online.err, "libcurl.so.4"));
  // The traced add still bound the account.
  EXPECT_TRUE(Contains(Cli({"accounts", "list"}).out, kAccount));
}

TEST_F(RegistrarCliTest, RefusedAccountsLeaveNothingBehind) {
  // other exists on the registrar with password right, and kAccount is already bound locally. The
  // cases below are a blank ID, an empty password, a repeated binding, a wrong password, a missing
  // ID, an unknown account and an unknown subcommand. Usage errors exit 2 and refusals exit 1.
  server_.AddAccount("other", "right");
  ASSERT_TRUE(AccountStore::Add(Utf8ToUtf16(kAccount), Utf8ToUtf16(kPassword)));
  const struct {
    std::vector<std::string> args;
    std::string input;
    int exit_code;
    std::string message;
  } cases[] = {
      {{"accounts", "add", "  "}, "pw\n", 1, Text(290)},
      {{"accounts", "add", "other"}, "\n", 1, Text(291)},
      {{"accounts", "add", kAccount}, "pw\n", 1, Text(292)},
      {{"accounts", "add", "other"}, "wrong\n", 1, "禾鸥ID或密码错误。"},
      {{"accounts", "add"}, "", 2, "accounts add: say one ID"},
      {{"accounts", "remove", "nobody"}, "", 1, "nobody is not bound"},
      {{"accounts", "rename"}, "", 2, "say add, list or remove"},
  };
  for (const auto& c : cases) {
    const CliResult result = Cli(c.args, c.input);
    // The case's last argument is printed on failure to show which case broke.
    EXPECT_EQ(result.exit_code, c.exit_code) << c.args.back() << ": " << result.err;
    EXPECT_TRUE(Contains(result.err, c.message)) << c.args.back() << ": " << result.err;
  }
  const CliResult list = Cli({"accounts", "list"});
  // Only the pre-bound kAccount is listed, so none of the refused attempts stored anything.
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << list.out;
}

TEST_F(RegistrarCliTest, SyncPrintsTheLogAndDownloadsThenCompares) {
  ASSERT_TRUE(AccountStore::Add(Utf8ToUtf16(kAccount), Utf8ToUtf16(kPassword)));
  SeedDomains(kAccount, 1, 520);
  const CliResult first = Cli({"sync"});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  // The first run prints the account line, two resource messages and a download summary that holds
  // the count of 520, then a blank line.
  EXPECT_EQ(first.out, std::string(kAccount) + Text(449) + "\n" + Text(437) + "\n" +
                           "下载完成，共520个域名。\n\n");
  EXPECT_EQ(OwnedCount(), "520");

  // Between the two runs domain 7 goes away and domain 600 appears. The comparing run lists each
  // under its own heading, and the total stays at 520 (520 - 1 + 1).
  ASSERT_TRUE(server_.RemoveDomain(7));
  SeedDomains(kAccount, 600, 1);
  const CliResult second = Cli({"sync"});
  ASSERT_EQ(second.exit_code, 0) << second.err;
  EXPECT_TRUE(Contains(second.out, Text(436))) << second.out;
  EXPECT_TRUE(Contains(second.out, Text(442) + "\nname600.com\n")) << second.out;
  EXPECT_TRUE(Contains(second.out, Text(443) + "\nname7.com\n")) << second.out;
  EXPECT_EQ(OwnedCount(), "520");
}

TEST_F(RegistrarCliTest, SyncSaysWhenAnAccountWasNotSynchronised) {
  EXPECT_EQ(Cli({"sync"}).exit_code, 1);  // nothing bound
  server_.AddAccount("second", "pw2");
  // second is bound with a wrong password, so its run fails while kAccount's run succeeds. That
  // mix gives exit 3 and a count of the failures that names the API base, and kAccount's 4 rows
  // are still stored.
  ASSERT_TRUE(AccountStore::Add(u"second", u"wrong"));
  ASSERT_TRUE(AccountStore::Add(Utf8ToUtf16(kAccount), Utf8ToUtf16(kPassword)));
  SeedDomains(kAccount, 1, 4);
  const CliResult result = Cli({"sync"});
  EXPECT_EQ(result.exit_code, 3) << result.err;
  EXPECT_TRUE(Contains(result.out, "second" + Text(435))) << result.out;
  EXPECT_TRUE(Contains(
      result.err, "1 of 2 accounts not synchronised (registrar API: " + server_.BaseUrl() + ")"))
      << result.err;
  EXPECT_EQ(OwnedCount(), "4");
}

// A reply that cannot be true ends the account's run with exit 3 and the reason on standard
// error; nothing of the account is written.
TEST_F(RegistrarCliTest, SyncNamesTheReasonARegistrarReplyWasRefused) {
  ASSERT_TRUE(AccountStore::Add(Utf8ToUtf16(kAccount), Utf8ToUtf16(kPassword)));
  SeedDomains(kAccount, 1, 1000);
  // The fault hits only the domain-list targets, so the login and the other requests go through
  // normally.
  server_.SetFaultPlan([](const std::string& target) {
    return Contains(target, "getDomainListByvarnelId") ? RegistrarServer::Fault::kEmptyRecords
                                                       : RegistrarServer::Fault::kNone;
  });
  const CliResult result = Cli({"sync"});
  EXPECT_EQ(result.exit_code, 3) << result.err;
  EXPECT_TRUE(Contains(result.out, Text(433))) << result.out;
  EXPECT_TRUE(Contains(result.err,
                       "sync: tester01: the reply holds more than 100000 values; the "
                       "reply was refused and nothing of the account was written"))
      << result.err;
  // The count is 0 although 1000 domains were seeded, so the refusal came before anything was
  // written.
  EXPECT_EQ(OwnedCount(), "0");
}

// A registrar that does not answer: the message says which address was tried, so a wrong
// TESSARO_API_BASE is found at once.
TEST_F(RegistrarCliTest, AFailedConnectionNamesTheRegistrarAddressTried) {
  // Nothing listens on this loopback port, so the connection fails.
  const std::string unreachable = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort());
  setenv("TESSARO_API_BASE", unreachable.c_str(), 1);
  const CliResult result = Cli({"accounts", "add", "someone"}, "pw\n");
  // The API base is restored at once, so later runs in this process reach the fixture's registrar
  // again.
  setenv("TESSARO_API_BASE", server_.BaseUrl().c_str(), 1);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(Contains(result.err, Text(297))) << result.err;
  EXPECT_TRUE(Contains(result.err, "registrar API tried: " + unreachable)) << result.err;
}

// The desktop program and a script, or two scripts, on one program directory: a synchronisation
// and followed adds at the same time each wait for the other's writes and lose nothing.
TEST_F(RegistrarCliTest, SyncAndFollowedAddFromTwoProcessesBothKeepEveryRow) {
  ASSERT_TRUE(AccountStore::Add(Utf8ToUtf16(kAccount), Utf8ToUtf16(kPassword)));
  SeedDomains(kAccount, 1, 4000);
  server_.SetFaultPlan([](const std::string&) {
    // 4000 domains at 40 ms a request keep the sync running while this thread adds followed names.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));  // a registrar far away
    return RegistrarServer::Fault::kNone;
  });
  std::future<CliResult> sync = std::async(std::launch::async, [this] { return Cli({"sync"}); });
  int added = 0;
  // The do-while runs at least one add even if the sync has already ended. The loop stops at the
  // first poll that finds the sync ready.
  do {
    const std::string name = "followed" + std::to_string(added) + ".com";
    const CliResult result = Cli({"followed", "add", name});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    ++added;
  } while (sync.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
  const CliResult synced = sync.get();

  EXPECT_EQ(synced.exit_code, 0) << synced.err;
  EXPECT_EQ(OwnedCount(), "4000");
  // At least two adds ran, so the adds really did overlap the sync.
  EXPECT_GT(added, 1);
  // Every add used a new name, so the distinct count equals added only if no add was lost.
  EXPECT_EQ(SqliteDb::Scalar(u"SELECT count(DISTINCT domain_name) FROM other;", SqliteDb::Handle()),
            Utf8ToUtf16(std::to_string(added)));
}

// Sound behaviour: two synchronisations at once stored every domain twice. Of two processes one
// synchronises and the other does nothing and says why; a killed run leaves no lock behind.
TEST_F(RegistrarCliTest, OneSyncAtATimeAndAKilledOneLeavesNoLock) {
  ASSERT_TRUE(AccountStore::Add(Utf8ToUtf16(kAccount), Utf8ToUtf16(kPassword)));
  // 2000 domains at 30 ms a request keep the first run busy while the second one starts.
  SeedDomains(kAccount, 1, 2000);
  server_.SetFaultPlan([](const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return RegistrarServer::Fault::kNone;
  });
  const std::string out = (dir_.path() / "first.out").string();
  const std::string err = (dir_.path() / "first.err").string();
  const auto started = [this] {
    // Polls every 5 ms, for about 5 s at most, until the registrar has seen any request.
    for (int wait = 0; wait < 1000 && server_.Requests().empty(); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  {
    CliChild first({"--home", dir_.path().string(), "sync"}, out, err);
    started();  // the lock is taken before the first request
    // The second run must give up with exit 1 while the first one finishes with 0.
    const CliResult second = Cli({"sync"});
    EXPECT_EQ(second.exit_code, 1) << second.err;
    EXPECT_TRUE(Contains(second.err, "another synchronisation")) << second.err;
    EXPECT_TRUE(Contains(second.out, Text(438))) << second.out;
    EXPECT_EQ(first.Wait(), 0);
  }
  // The count is 2000 and not 4000, so only one of the two runs wrote.
  EXPECT_EQ(OwnedCount(), "2000");

  // Removing domain 1 gives the next run a change to write.
  ASSERT_TRUE(server_.RemoveDomain(1));
  const size_t requests_before = server_.Requests().size();
  {
    CliChild killed({"--home", dir_.path().string(), "sync"}, out, err);
    // Waits until the child has made 4 requests beyond the count so far, so the kill lands
    // mid-run.
    while (server_.Requests().size() < requests_before + 4) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    killed.Signal(SIGKILL);
    // The expected exit code for a SIGKILL death is 128 plus the signal number.
    EXPECT_EQ(killed.Wait(), 128 + SIGKILL);
  }
  // A new run must succeed, which shows that no lock outlived the killed process. It then applies
  // the removal, leaving 1999 rows.
  const CliResult after = Cli({"sync"});
  EXPECT_EQ(after.exit_code, 0) << after.err;
  EXPECT_EQ(OwnedCount(), "1999");
}

// Sound behaviour: two bindings of one id at once, each with its password check under way, bound
// it twice, and every synchronisation then downloaded everything twice.
TEST_F(RegistrarCliTest, TwoBindingsOfOneIdAtOnceBindItOnce) {
  server_.SetFaultPlan([](const std::string& target) {
    // Holding each password check for one second keeps both bindings inside the check at the same
    // time.
    if (Contains(target, "/checkpassword?")) std::this_thread::sleep_for(std::chrono::seconds(1));
    return RegistrarServer::Fault::kNone;
  });
  const auto bind = [this] {
    return Cli({"accounts", "add", kAccount}, kPassword + std::string("\n"));
  };
  std::future<CliResult> first = std::async(std::launch::async, bind);
  std::future<CliResult> second = std::async(std::launch::async, bind);
  std::vector<CliResult> results = {first.get(), second.get()};
  // Sorting by exit code puts the successful binding first, whichever process it was.
  std::sort(results.begin(), results.end(),
            [](const CliResult& a, const CliResult& b) { return a.exit_code < b.exit_code; });
  EXPECT_EQ(results[0].exit_code, 0) << results[0].err;
  EXPECT_EQ(results[1].exit_code, 1) << results[1].err;
  EXPECT_TRUE(Contains(results[1].err, Text(292))) << results[1].err;
  // A single row in account_info shows that the ID was stored once.
  EXPECT_EQ(
      Utf16ToUtf8(SqliteDb::Scalar(u"SELECT count(*) FROM account_info;", SqliteDb::Handle())),
      "1");
}

}  // namespace
}  // namespace tessaro::test
