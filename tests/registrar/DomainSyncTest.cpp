#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <utility>

#include "RegistrarFixture.h"
#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFormat.h"
#include "platform/FileLock.h"
#include "registrar/AccountStore.h"
#include "registrar/DomainSync.h"
#include "registrar/MalformedReply.h"
#include "store/SqliteDb.h"
#include "support/CliProcess.h"

namespace tessaro {

// Readable failures for record comparisons.
void PrintTo(const MyDomainRecord& record, std::ostream* out) {
  *out << Utf16ToUtf8(record.domain_name_id + u" " + record.domain_name + u" " + record.status +
                      u" " + record.name_remarks + u" " + record.record_update_time);
}

namespace test {
namespace {

using registrar::RegistrarServer;
using Fault = RegistrarServer::Fault;

const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }

std::u16string Scalar(const std::u16string& sql) {
  return SqliteDb::Scalar(sql, SqliteDb::Handle());
}

void Exec(const std::u16string& sql) {
  ASSERT_EQ(SqliteDb::Exec(SqliteDb::Handle(), sql), 0) << Utf16ToUtf8(sql);
}

// The main window as the synchronisation sees it: records every message and, like a user
// pressing the button again, asks the run to stop when a chosen message arrives.
class SyncSink final : public MessageSink {
 public:
  explicit SyncSink(DomainSync* sync) : sync_(sync) { MessageSink::SetMain(this); }
  ~SyncSink() override { MessageSink::SetMain(nullptr); }

  void Post(int message, std::intptr_t wparam, std::intptr_t) override {
    std::function<void()> action;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      posted_.emplace_back(message, wparam);
      if (message == stop_at_) sync_->RequestStop();
      if (message == msg::kSyncFinished) running_at_finish_ = sync_->running();
      if (message == act_at_) action = std::exchange(action_, nullptr);
      arrived_.notify_all();
    }
    if (action) action();
  }
  std::intptr_t Send(int, std::intptr_t, std::intptr_t) override { return 0; }

  void StopAt(int message) { stop_at_ = message; }
  // Runs action on the worker the first time the message arrives, as if another program did
  // something at that moment of the run.
  void At(int message, std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    act_at_ = message;
    action_ = std::move(action);
  }
  // Whether the run still counted as running when its last message was posted.
  bool RunningAtFinish() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_at_finish_;
  }
  std::vector<std::intptr_t> Params(int message) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::intptr_t> params;
    for (const auto& [number, wparam] : posted_) {
      if (number == message) params.push_back(wparam);
    }
    return params;
  }
  std::vector<int> Numbers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int> numbers;
    for (const auto& posted : posted_) numbers.push_back(posted.first);
    return numbers;
  }
  bool WaitFor(int message) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(30), [&] {
      return std::any_of(posted_.begin(), posted_.end(),
                         [&](const auto& posted) { return posted.first == message; });
    });
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.clear();
  }

 private:
  DomainSync* sync_;
  bool running_at_finish_ = false;
  int stop_at_ = 0;
  int act_at_ = 0;
  std::function<void()> action_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::pair<int, std::intptr_t>> posted_;
};

class DomainSyncTest : public RegistrarFixture {
 protected:
  // Gives the test account domains numbered first to first + count - 1.
  void SeedDomains(int first, int count) {
    Json::Value seed;
    Json::Value& account = seed["accounts"][0];
    account["varnelId"] = kAccount;
    account["password"] = kPassword;
    for (int number = first; number < first + count; ++number) {
      account["domains"].append(Domain(number));
    }
    std::string error;
    ASSERT_TRUE(server_.Seed(seed, &error)) << error;
  }

  void Bind(const std::string& account, const std::string& password) {
    ASSERT_TRUE(AccountStore::Add(Utf8ToUtf16(account), Utf8ToUtf16(password)));
  }

  // Changes the registrar's record of a domain as a user of its web site would.
  void ChangeDomain(int number) {
    Json::Value record = Domain(number);
    record["Remark"] = "changed " + std::to_string(number);
    record["DomainMyStatus"] = "2";
    server_.PutDomain(kAccount, record);
  }

  // my_domain_name, or the rows of one account, as records keyed by domain id (rowid, prefix and
  // suffix left out).
  static std::map<std::u16string, MyDomainRecord> LocalRows(const std::string& account = "") {
    std::map<std::u16string, MyDomainRecord> rows;
    const std::u16string where =
        account.empty() ? u"" : u" WHERE varnel_id = '" + Utf8ToUtf16(account) + u"'";
    SqliteDb::Query(
        &rows, u"SELECT * FROM my_domain_name" + where + u";", SqliteDb::Handle(),
        [](void* user, const RowMap* row) {
          MyDomainRecord record;
          record.domain_name_id = row->Get(u"domain_name_id");
          record.domain_name = row->Get(u"domain_name");
          record.status = row->Get(u"status");
          record.registrant_organization = row->Get(u"registrant_organization");
          record.registrant_name = row->Get(u"registrant_name");
          record.registration_date = row->Get(u"registration_date");
          record.expiration_date = row->Get(u"expiration_date");
          record.template_name = row->Get(u"template");
          record.my_group = row->Get(u"my_group");
          record.name_server = row->Get(u"name_server");
          record.is_regist_remind = row->Get(u"is_regist_remind");
          record.is_auto_renew = row->Get(u"is_auto_renew");
          record.name_remarks = row->Get(u"name_remarks");
          record.varnel_id = row->Get(u"varnel_id");
          record.record_update_time = row->Get(u"record_update_time");
          (*static_cast<std::map<std::u16string, MyDomainRecord>*>(user))[record.domain_name_id] =
              record;
          return 0;
        });
    return rows;
  }

  // What the table should hold for an account: the registrar's records.
  std::map<std::u16string, MyDomainRecord> ServerRows(const std::string& account = kAccount) {
    std::map<std::u16string, MyDomainRecord> rows;
    for (const Json::Value& item : server_.Domains(account)) {
      const MyDomainRecord record = DomainSync::ToRecord(item, Utf8ToUtf16(account));
      rows[record.domain_name_id] = record;
    }
    return rows;
  }

  static std::u16string StoredUpdateTime() {
    return Scalar(u"SELECT update_time FROM account_info WHERE varnel_id = '" +
                  Utf8ToUtf16(kAccount) + u"';");
  }

  // How many requests of that endpoint came since the last call, and the ids each detail
  // request asked for.
  std::vector<std::string> NewRequests() {
    const std::vector<std::string> all = server_.Requests();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }
  static int CountOf(const std::vector<std::string>& requests, const std::string& endpoint) {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const auto& r) {
      return r.find("/clientapi/" + endpoint + "?") == 0;
    }));
  }
  static std::vector<size_t> DetailBatches(const std::vector<std::string>& requests) {
    std::vector<size_t> batches;
    for (const std::string& request : requests) {
      if (request.find("/clientapi/getDomainInfoByvarnelId?not=not&domainId=") != 0) continue;
      batches.push_back(std::count(request.begin(), request.end(), ',') + 1);
    }
    return batches;
  }

  DomainSync sync_;
  SyncSink sink_{&sync_};
  size_t seen_ = 0;
};

TEST_F(DomainSyncTest, FirstRunDownloadsEveryPageOnTheWorker) {
  SeedDomains(1, 1234);
  Bind(kAccount, kPassword);
  ASSERT_TRUE(sync_.Start());
  ASSERT_TRUE(sink_.WaitFor(msg::kSyncFinished));
  sync_.Join();  // the flag goes down just after the last message
  EXPECT_TRUE(sink_.RunningAtFinish());
  EXPECT_FALSE(sync_.running());

  EXPECT_EQ(LocalRows(), ServerRows());
  EXPECT_EQ(LocalRows().size(), 1234u);
  EXPECT_EQ(sync_.incomplete_accounts(), 0);
  const std::vector<std::string> requests = NewRequests();
  EXPECT_EQ(CountOf(requests, "getDomainListByvarnelId"), 3);
  EXPECT_EQ(sink_.Params(msg::kSyncAccountBegins), std::vector<std::intptr_t>{0});
  EXPECT_EQ(sink_.Params(msg::kSyncFullBegins), std::vector<std::intptr_t>{1234});
  const std::vector<std::intptr_t> received = sink_.Params(msg::kSyncRecordsReceived);
  ASSERT_EQ(received.size(), 123u);
  EXPECT_EQ(received.front(), 10);
  EXPECT_EQ(received.back(), 1230);
  EXPECT_EQ(sink_.Numbers().back(), msg::kSyncFinished);
  EXPECT_EQ(sync_.log(), Utf8ToUtf16(kAccount) + Text(449) + u"\r\n" + Text(437) + u"\r\n" +
                             FormatText(Text(444), {std::int64_t{1234}}) + u"\r\n\r\n");
  EXPECT_FALSE(StoredUpdateTime().empty());
  EXPECT_EQ(AccountStore::Get(0, false)->update_time, StoredUpdateTime());
  EXPECT_FALSE(AccountStore::Get(0, false)->synchronization_time.empty());
}

TEST_F(DomainSyncTest, AnUnchangedAccountWritesNothing) {
  SeedDomains(1, 30);
  Bind(kAccount, kPassword);
  sync_.SyncAll();
  Exec(u"UPDATE account_info SET synchronization_time = 'earlier';");
  ASSERT_TRUE(AccountStore::Load());
  NewRequests();
  sync_.SyncAll();
  EXPECT_EQ(sync_.log(), Utf8ToUtf16(kAccount) + Text(449) + u"\r\n" + Text(445) + u"\r\n\r\n");
  EXPECT_EQ(NewRequests().size(), 3u);  // password key, password check, count
  EXPECT_EQ(Scalar(u"SELECT synchronization_time FROM account_info;"), u"earlier");
  EXPECT_EQ(LocalRows(), ServerRows());
  EXPECT_EQ(sync_.incomplete_accounts(), 0);
}

TEST_F(DomainSyncTest, AComparisonFetchesExactlyWhatChanged) {
  SeedDomains(1, 600);
  Bind(kAccount, kPassword);
  sync_.SyncAll();
  const std::u16string first_time = StoredUpdateTime();
  for (int number = 101; number <= 145; ++number) ChangeDomain(number);
  SeedDomains(1001, 7);
  ASSERT_TRUE(server_.RemoveDomain(5));
  ASSERT_TRUE(server_.RemoveDomain(6));
  NewRequests();
  sink_.Clear();

  sync_.SyncAll();
  const std::vector<std::string> requests = NewRequests();
  EXPECT_EQ(DetailBatches(requests), (std::vector<size_t>{20, 20, 5, 7}));
  EXPECT_EQ(CountOf(requests, "getTessaroListByvarnelId"), 2);  // pages of 1000 for 2 of 500
  EXPECT_EQ(CountOf(requests, "getDomainListByvarnelId"), 0);
  EXPECT_EQ(LocalRows(), ServerRows());
  EXPECT_NE(StoredUpdateTime(), first_time);
  EXPECT_EQ(sink_.Params(msg::kSyncCompareBegins), std::vector<std::intptr_t>{605});
  EXPECT_EQ(sink_.Params(msg::kSyncEntriesReceived).size(), 60u);
  const std::vector<int> numbers = sink_.Numbers();
  const std::vector<int> tail(numbers.end() - 4, numbers.end());
  EXPECT_EQ(tail, (std::vector<int>{msg::kSyncFetchChanged, msg::kSyncFetchNew,
                                    msg::kSyncListRemoved, msg::kSyncWriteChanges}));
  const std::u16string log = sync_.log();
  EXPECT_NE(log.find(Text(436) + u"\r\n" + Text(441) + u"\r\nname101.com\r\n"),
            std::u16string::npos);
  EXPECT_NE(log.find(Text(442) + u"\r\nname1001.com\r\n"), std::u16string::npos);
  EXPECT_NE(log.find(Text(443) + u"\r\nname5.com\r\nname6.com\r\n"), std::u16string::npos);
}

TEST_F(DomainSyncTest, NoPagesAtTheRegistrarRemovesEveryLocalRow) {
  SeedDomains(1, 3);
  Bind(kAccount, kPassword);
  sync_.SyncAll();
  for (int id = 1; id <= 3; ++id) ASSERT_TRUE(server_.RemoveDomain(id));
  sync_.SyncAll();
  EXPECT_TRUE(LocalRows().empty());
  EXPECT_NE(sync_.log().find(Text(443)), std::u16string::npos);
}

TEST_F(DomainSyncTest, AFailingAccountIsSkippedAndTheNextOneSynchronised) {
  server_.AddAccount("second", "pw2");
  SeedDomains(1, 12);
  Bind("second", "wrong");
  Bind(kAccount, kPassword);
  sync_.SyncAll();
  EXPECT_EQ(LocalRows(), ServerRows());
  EXPECT_EQ(sync_.log().find(u"second" + Text(435) + u"\r\n禾鸥ID或密码错误。\r\n\r\n" +
                             Utf8ToUtf16(kAccount) + Text(449)),
            0u)
      << Utf16ToUtf8(sync_.log());
  EXPECT_EQ(sink_.Params(msg::kSyncAccountBegins).size(), 2u);
  EXPECT_EQ(sync_.incomplete_accounts(), 1);
}

TEST_F(DomainSyncTest, AStopDuringTheNameListLeavesTheAccountUnchanged) {
  SeedDomains(1, 40);
  Bind(kAccount, kPassword);
  sync_.SyncAll();
  const std::map<std::u16string, MyDomainRecord> before = LocalRows();
  const std::u16string time_before = StoredUpdateTime();
  for (int number = 1; number <= 5; ++number) ChangeDomain(number);
  sink_.StopAt(msg::kSyncEntriesReceived);
  sync_.SyncAll();
  EXPECT_EQ(LocalRows(), before);
  EXPECT_EQ(StoredUpdateTime(), time_before);
  EXPECT_EQ(AccountStore::Get(0, false)->update_time, time_before);
  EXPECT_TRUE(DetailBatches(NewRequests()).empty());
  EXPECT_EQ(sync_.incomplete_accounts(), 1);
}

// The connection drops in the middle of a full download: nothing of the account is written,
// and the next run completes it.
TEST_F(DomainSyncTest, ADroppedConnectionWritesNothingAndTheNextRunCompletes) {
  SeedDomains(1, 1100);
  Bind(kAccount, kPassword);
  server_.SetFaultPlan([](const std::string& target) {
    return target.find("getDomainListByvarnelId?pageNum=2&") != std::string::npos
               ? Fault::kCutHalfway
               : Fault::kNone;
  });
  sync_.SyncAll();
  EXPECT_TRUE(LocalRows().empty());
  EXPECT_EQ(StoredUpdateTime(), u"");
  EXPECT_NE(sync_.log().find(Text(446) + u"\r\n\r\n"), std::u16string::npos);
  EXPECT_NE(LogText().find("GetWebPage() - InternetReadFile() error : 18"), std::string::npos);
  EXPECT_EQ(sync_.incomplete_accounts(), 1);

  server_.SetFaultPlan(nullptr);
  sync_.SyncAll();
  EXPECT_EQ(LocalRows(), ServerRows());
  EXPECT_EQ(LocalRows().size(), 1100u);
  EXPECT_EQ(sync_.incomplete_accounts(), 0);
}

// Sound behaviour: a write that fails inside the account's transaction rolls the account back
// and keeps its old update time, so the next run fetches the same changes again.
TEST_F(DomainSyncTest, AFailedWriteRollsTheAccountBackForTheNextRun) {
  SeedDomains(1, 30);
  Bind(kAccount, kPassword);
  sync_.SyncAll();
  const std::map<std::u16string, MyDomainRecord> before = LocalRows();
  const std::u16string time_before = StoredUpdateTime();
  for (int number = 1; number <= 5; ++number) ChangeDomain(number);
  SeedDomains(101, 3);
  Exec(
      u"CREATE TRIGGER refuse BEFORE INSERT ON my_domain_name BEGIN SELECT RAISE(ABORT, 'full'); "
      u"END;");
  sync_.SyncAll();
  EXPECT_EQ(LocalRows(), before);
  EXPECT_EQ(StoredUpdateTime(), time_before);
  EXPECT_EQ(AccountStore::Get(0, false)->update_time, time_before);
  EXPECT_NE(sync_.log().find(Text(447)), std::u16string::npos);
  EXPECT_EQ(sync_.incomplete_accounts(), 1);

  Exec(u"DROP TRIGGER refuse;");
  sync_.SyncAll();
  EXPECT_EQ(LocalRows(), ServerRows());
  EXPECT_NE(StoredUpdateTime(), time_before);
}

// Sound behaviour: when a details request fails, what came is written but the old update time
// stays, so the next run fetches the rest instead of calling the account unchanged.
TEST_F(DomainSyncTest, MissingDetailsKeepTheOldUpdateTime) {
  SeedDomains(1, 30);
  Bind(kAccount, kPassword);
  sync_.SyncAll();
  const std::u16string time_before = StoredUpdateTime();
  for (int number = 1; number <= 25; ++number) ChangeDomain(number);
  int detail_requests = 0;
  server_.SetFaultPlan([&](const std::string& target) {
    const bool details = target.find("getDomainInfoByvarnelId") != std::string::npos;
    return details && ++detail_requests > 1 ? Fault::kEmptyBody : Fault::kNone;
  });
  sync_.SyncAll();
  EXPECT_EQ(StoredUpdateTime(), time_before);
  const std::map<std::u16string, MyDomainRecord> local = LocalRows();
  const std::map<std::u16string, MyDomainRecord> remote = ServerRows();
  const int current =
      static_cast<int>(std::count_if(local.begin(), local.end(), [&](const auto& row) {
        return remote.at(row.first) == row.second;
      }));
  EXPECT_EQ(current, 25);  // the 5 untouched and the first batch of 20
  EXPECT_EQ(sync_.incomplete_accounts(), 1);

  server_.SetFaultPlan(nullptr);
  NewRequests();
  sync_.SyncAll();
  EXPECT_EQ(DetailBatches(NewRequests()), std::vector<size_t>{5});
  EXPECT_EQ(LocalRows(), ServerRows());
  EXPECT_NE(StoredUpdateTime(), time_before);
}

// Sound behaviour: a count without the account's update time is malformed; taking it as empty
// would download and insert every domain again on each run.
TEST_F(DomainSyncTest, ACountWithoutUpdateTimeIsAMalformedReply) {
  SeedDomains(1, 12);
  Bind(kAccount, kPassword);
  server_.SetFaultPlan([](const std::string& target) {
    return target.find("getDomainCountByvarnelId") != std::string::npos ? Fault::kNoUpdateTime
                                                                        : Fault::kNone;
  });
  sync_.SyncAll();
  sync_.SyncAll();
  EXPECT_TRUE(LocalRows().empty());
  EXPECT_NE(sync_.log().find(Text(433) + u"\r\n\r\n"), std::u16string::npos);
  EXPECT_EQ(sync_.incomplete_accounts(), 1);
}

TEST_F(DomainSyncTest, AnObjectPayloadIsAMalformedReply) {
  SeedDomains(1, 12);
  Bind(kAccount, kPassword);
  server_.SetFaultPlan([](const std::string& target) {
    return target.find("getDomainListByvarnelId") != std::string::npos ? Fault::kObjectPayload
                                                                       : Fault::kNone;
  });
  sync_.SyncAll();
  EXPECT_TRUE(LocalRows().empty());
  EXPECT_NE(sync_.log().find(Text(433) + u"\r\n\r\n"), std::u16string::npos);
  EXPECT_NE(LogText().find("ERROR: __SynUpdate() error! "), std::string::npos);
  EXPECT_EQ(sync_.incomplete_accounts(), 1);
}

// Sound behaviour: two runs at once stored every domain twice, and the next change then deleted
// both copies. One run holds sync.lock; a second, in this process or another, does nothing.
TEST_F(DomainSyncTest, ASecondRunWhileOneHoldsTheLockDoesNothing) {
  SeedDomains(1, 30);
  Bind(kAccount, kPassword);
  {
    const FileLock other_run("sync.lock");
    ASSERT_TRUE(other_run.held());
    sync_.SyncAll();
    EXPECT_TRUE(sync_.another_run());
    EXPECT_EQ(sync_.incomplete_accounts(), 1);
    EXPECT_EQ(sync_.log(), Text(438) + u"\r\n\r\n");
    EXPECT_TRUE(LocalRows().empty());
    EXPECT_TRUE(NewRequests().empty());
  }
  sync_.SyncAll();
  EXPECT_FALSE(sync_.another_run());
  EXPECT_EQ(LocalRows(), ServerRows());
}

// Rows an account had before its first complete download (an older program, a run cut short)
// are replaced by what the registrar holds, never added to.
TEST_F(DomainSyncTest, AFullDownloadReplacesWhatTheAccountHad) {
  SeedDomains(1, 700);
  Bind(kAccount, kPassword);
  Exec(u"DROP INDEX my_domain_name_account_id;");
  Exec(
      u"INSERT INTO my_domain_name(domain_name_id, domain_name, varnel_id) VALUES "
      u"(5, 'stale.com', 'tester01'), (5, 'stale.com', 'tester01'), (99999, 'gone.com', "
      u"'tester01'), (5, 'kept.com', 'someone else');");
  sync_.SyncAll();
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM my_domain_name WHERE varnel_id = 'tester01';"), u"700");
  EXPECT_EQ(Scalar(u"SELECT domain_name FROM my_domain_name WHERE varnel_id = 'someone else';"),
            u"kept.com");
  EXPECT_EQ(LocalRows(kAccount), ServerRows());
  EXPECT_EQ(sync_.incomplete_accounts(), 0);
}

// Sound behaviour: a table holding each domain twice lost every domain at the next change, as
// the second copy counted as removed and the delete by id took both.
TEST_F(DomainSyncTest, RepeatedRowsOfAnOlderDatabaseLoseNoDomain) {
  SeedDomains(1, 40);
  Bind(kAccount, kPassword);
  sync_.SyncAll();
  Exec(u"DROP INDEX my_domain_name_account_id;");
  Exec(u"INSERT INTO my_domain_name SELECT * FROM my_domain_name;");
  ChangeDomain(3);
  sync_.SyncAll();
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM my_domain_name;"), u"40");
  EXPECT_EQ(LocalRows(), ServerRows());
  EXPECT_EQ(sync_.incomplete_accounts(), 0);
}

// Sound behaviour: a domain that moved from one bound account to another disappeared, as the
// old owner's run deleted it by its id alone after the new owner's run had added it.
TEST_F(DomainSyncTest, ADomainMovedToAnotherBoundAccountStaysWithItsNewOwner) {
  server_.AddAccount("buyer", "pw2");
  SeedDomains(1, 12);
  Bind("buyer", "pw2");  // synchronised first, so its run adds the domain before the seller's
  Bind(kAccount, kPassword);
  sync_.SyncAll();
  server_.PutDomain("buyer", Domain(7));
  sync_.SyncAll();
  EXPECT_EQ(sync_.incomplete_accounts(), 0) << Utf16ToUtf8(sync_.log());
  EXPECT_EQ(Scalar(u"SELECT group_concat(varnel_id) FROM my_domain_name WHERE domain_name_id = 7;"),
            u"buyer");
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM my_domain_name;"), u"12");
  EXPECT_EQ(LocalRows(kAccount), ServerRows(kAccount));
  EXPECT_EQ(LocalRows("buyer"), ServerRows("buyer"));
}

// Sound behaviour: removing the account while its synchronisation ran left its rows behind for
// good. The commit finds the account gone and writes nothing.
TEST_F(DomainSyncTest, AnAccountRemovedByAnotherProcessDuringItsRunGetsNothingWritten) {
  SeedDomains(1, 30);
  Bind(kAccount, kPassword);
  CliResult removal{-1, "", ""};
  sink_.At(msg::kSyncRecordsReceived, [&] {
    removal = RunCli({"--home", dir_.path().string(), "accounts", "remove", kAccount});
  });
  sync_.SyncAll();
  EXPECT_EQ(removal.exit_code, 0) << removal.err;
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM my_domain_name;"), u"0");
  EXPECT_EQ(Scalar(u"SELECT count(*) FROM account_info;"), u"0");
  EXPECT_NE(sync_.log().find(Utf8ToUtf16(kAccount) + Text(439)), std::u16string::npos)
      << Utf16ToUtf8(sync_.log());
  EXPECT_EQ(sync_.incomplete_accounts(), 1);

  // The list of this process still names the account; its next run finds the row gone at once.
  NewRequests();
  sync_.SyncAll();
  EXPECT_TRUE(NewRequests().empty());
  EXPECT_EQ(sync_.incomplete_accounts(), 1);
}

// A run of another process that synchronised the account meanwhile wins; this run's view is
// older and is not written over it.
TEST_F(DomainSyncTest, AnAccountSynchronisedElsewhereMeanwhileIsNotWrittenOver) {
  SeedDomains(1, 30);
  Bind(kAccount, kPassword);
  sink_.At(msg::kSyncRecordsReceived,
           [] { Exec(u"UPDATE account_info SET update_time = '2001-01-01 00:00:00';"); });
  sync_.SyncAll();
  EXPECT_TRUE(LocalRows().empty());
  EXPECT_EQ(StoredUpdateTime(), u"2001-01-01 00:00:00");
  EXPECT_EQ(sync_.incomplete_accounts(), 1);
}

// A reply fault at one endpoint and a part of the reason the run gives for refusing it.
struct ReplyFault {
  const char* endpoint;
  Fault fault;
  const char* reason;
};

// Sound behaviour: the registrar's replies were trusted. A 1.5 GB body grew the program to
// 2.1 GB, a million empty records became a million empty rows, a page count of 2147483647 asked
// for ever, and overlapping pages stored one domain twice and lost another. Each is refused:
// the account keeps its rows and update time, the run says why and counts the account failed.
TEST_F(DomainSyncTest, AFirstDownloadRefusesRepliesThatCannotBeTrue) {
  SeedDomains(1, 1000);  // two full pages: a shifted page 2 leaves the last record out
  Bind(kAccount, kPassword);
  const ReplyFault cases[] = {
      {"getDomainListByvarnelId", Fault::kPagesOverlap, "999 distinct domains after page 2"},
      {"getDomainListByvarnelId", Fault::kPageOneForEveryPage, "cannot reach the 1000"},
      {"getDomainListByvarnelId", Fault::kEmptyRecords, "more than 100000 values"},
      {"getDomainListByvarnelId", Fault::kEndlessBody, "longer than 4194304 bytes"},
      {"getDomainCountByvarnelId", Fault::kHugePageCount, "in 2147483647 pages of 500, not 2"},
  };
  for (const ReplyFault& c : cases) {
    server_.SetFaultPlan([&c](const std::string& target) {
      return target.find(c.endpoint) != std::string::npos ? c.fault : Fault::kNone;
    });
    sync_.SyncAll();
    EXPECT_TRUE(LocalRows().empty()) << c.reason;
    EXPECT_EQ(StoredUpdateTime(), u"") << c.reason;
    EXPECT_EQ(sync_.incomplete_accounts(), 1) << c.reason;
    EXPECT_NE(sync_.log().find(Text(433)), std::u16string::npos) << c.reason;
    ASSERT_EQ(sync_.failures().size(), 1u) << c.reason;
    EXPECT_NE(sync_.failures()[0].find(c.reason), std::string::npos) << sync_.failures()[0];
    EXPECT_NE(LogText().find(c.reason), std::string::npos) << c.reason;
  }
  // A refused reply is not asked for again, and the count that did not fit its pages was refused
  // before any page was asked for.
  EXPECT_EQ(CountOf(NewRequests(), "getDomainListByvarnelId"), 2 + 2 + 1 + 1);

  server_.SetFaultPlan(nullptr);
  sync_.SyncAll();
  EXPECT_EQ(LocalRows(), ServerRows());
  EXPECT_TRUE(sync_.failures().empty());
}

// Sound behaviour: a registrar answering every name-list page with page 1 made the comparison
// delete every domain beyond the first page and store the new update time.
TEST_F(DomainSyncTest, AComparisonRefusesRepliesThatCannotBeTrue) {
  SeedDomains(1, 2600);
  Bind(kAccount, kPassword);
  sync_.SyncAll();
  ASSERT_EQ(LocalRows().size(), 2600u);
  const std::map<std::u16string, MyDomainRecord> before = LocalRows();
  const std::u16string time_before = StoredUpdateTime();
  for (int number = 1; number <= 30; ++number) ChangeDomain(number);
  SeedDomains(5001, 3);
  const ReplyFault cases[] = {
      {"getTessaroListByvarnelId", Fault::kPageOneForEveryPage, "cannot reach the 2603"},
      {"getDomainInfoByvarnelId", Fault::kForeignDetail, "domain id 987654321, not asked"},
  };
  for (const ReplyFault& c : cases) {
    server_.SetFaultPlan([&c](const std::string& target) {
      return target.find(c.endpoint) != std::string::npos ? c.fault : Fault::kNone;
    });
    sync_.SyncAll();
    EXPECT_EQ(LocalRows(), before) << c.reason;
    EXPECT_EQ(StoredUpdateTime(), time_before) << c.reason;
    EXPECT_EQ(sync_.incomplete_accounts(), 1) << c.reason;
    ASSERT_EQ(sync_.failures().size(), 1u) << c.reason;
    EXPECT_NE(sync_.failures()[0].find(c.reason), std::string::npos) << sync_.failures()[0];
  }

  // A record without a name is no domain to store.
  server_.SetFaultPlan(nullptr);
  Json::Value nameless = Domain(6000);
  nameless.removeMember("Tessaro");
  server_.PutDomain(kAccount, nameless);
  sync_.SyncAll();
  EXPECT_EQ(LocalRows(), before);
  ASSERT_EQ(sync_.failures().size(), 1u);
  EXPECT_NE(sync_.failures()[0].find("6000 has no domain name"), std::string::npos)
      << sync_.failures()[0];

  ASSERT_TRUE(server_.RemoveDomain(6000));
  sync_.SyncAll();
  EXPECT_EQ(LocalRows(), ServerRows());
  EXPECT_NE(StoredUpdateTime(), time_before);
}

TEST(DomainRecordTest, MembersMapOntoTheRow) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  Json::Value item;
  item["DomainId"] = "77";
  item["Tessaro"] = "例子.中国";
  item["AutoRenew"] = "0";
  item["Tooltip"] = "1";
  item["DnsType"] = "3";
  item["domain_dns"] = "ns1.a.cn,ns2.a.cn";
  item["DomainMyStatus"] = " 2x";
  const MyDomainRecord record = DomainSync::ToRecord(item, u"acct");
  EXPECT_EQ(record.domain_name_id, u"77");
  EXPECT_EQ(record.domain_name, u"例子.中国");
  EXPECT_EQ(record.is_auto_renew, Text(501));
  EXPECT_EQ(record.is_regist_remind, Text(500));
  EXPECT_EQ(record.name_server, u"ns1.a.cn,ns2.a.cn");
  EXPECT_EQ(record.status, Text(302));
  EXPECT_EQ(record.varnel_id, u"acct");
  EXPECT_EQ(record.registrant_name, u"");

  const struct {
    const char* dns_type;
    std::u16string name_server;
  } dns_cases[] = {{"0", Text(452)}, {"1", u""}, {"3", u"ns1.a.cn,ns2.a.cn"}};
  for (const auto& c : dns_cases) {
    item["DnsType"] = c.dns_type;
    EXPECT_EQ(DomainSync::ToRecord(item, u"acct").name_server, c.name_server) << c.dns_type;
  }
  item.removeMember("DomainMyStatus");
  item["AutoRenew"] = 0;  // a number is not the text "0"
  const MyDomainRecord defaults = DomainSync::ToRecord(item, u"acct");
  EXPECT_EQ(defaults.status, Text(300));
  EXPECT_EQ(defaults.is_auto_renew, Text(500));
  item["Remark"] = 5;
  EXPECT_THROW(DomainSync::ToRecord(item, u"acct"), MalformedReply);
}

}  // namespace
}  // namespace test
}  // namespace tessaro
