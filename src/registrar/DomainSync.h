#pragma once

#include <json/value.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/WorkerRun.h"
#include "registrar/AccountRecord.h"
#include "store/MyDomainRecord.h"

namespace tessaro {

// Brings my_domain_name in line with the domains the registrar holds for each bound account:
// signs in per account, then downloads everything (first time) or compares the registrar's
// change times with the stored ones and fetches only what changed. Each account's changes and
// its two times are written in one transaction; when a write fails the account is rolled back
// and keeps its old update time, so the next run fetches the same changes again. A row is one
// domain of one account, and every write names the account. One run at a time per database,
// across processes: a run holds the file lock "sync.lock" beside it while it works, and a second
// run is refused (another_run()). The commit re-reads the account under the database's write
// lock and writes nothing for an account that was removed, or synchronised elsewhere, meanwhile.
// The registrar's replies are held to SyncReplyChecks before anything of them is written.
// Progress goes to MessageSink::Main() as messages 1234-1244; a readable log collects in log().
//
// One worker thread per run. The page reads current_account() while handling a message and
// log() after msg::kSyncFinished.
class DomainSync {
 public:
  // The process-wide synchronisation state of the my-domains page.
  static DomainSync& Instance();

  DomainSync() = default;
  DomainSync(const DomainSync&) = delete;
  DomainSync& operator=(const DomainSync&) = delete;

  // Marks the run as running, clears stop and starts Run on a worker thread. False, and
  // nothing started, while a run is under way.
  bool Start();
  // Waits until the thread of the last run has ended; for the exit routine, once running() is
  // false.
  void Join() { run_.Join(); }
  // Asks the worker to stop at its next check; never waits.
  void RequestStop() { stop_ = true; }
  bool running() const { return run_.running(); }
  std::u16string current_account() const;
  std::u16string log() const;
  // The accounts of the last run that were not brought in line: sign-in, request, reply or
  // write failed, or a stop came first. Read after the run.
  int incomplete_accounts() const { return incomplete_accounts_; }
  // Whether the last run was refused because another synchronisation of the program directory
  // was running (in this process or another). Read after the run.
  bool another_run() const { return another_run_; }
  // Why accounts of the last run were given up on a reply that could not be used ("ACCOUNT:
  // reason"), as the program log has it; the run's log shows StrRes 433 for each. Read after the
  // run.
  std::vector<std::string> failures() const;

  // The worker's entry: SyncAll, then msg::kSyncFinished posted, its last message, and only then
  // the running flag lowered. Start runs it on a detached thread; the command line runs it on a
  // thread it joins.
  void Run();
  // Every bound account in list order; an error in one account is logged and the next goes on.
  void SyncAll();
  // Each is true when the account now matches the registrar.
  bool SyncAccount(const AccountEntry& account);
  bool FullDownload(int pages, int count, const std::u16string& update_time);
  bool CompareRun(int pages, int count, const std::u16string& update_time);
  // Sorts the stored and the registrar's change times into changed, new and removed ids.
  bool CompareTimes();
  // Fetches the records of the ids in batches of 20 into *target, under the header text.
  // False when a failed request or a stop cut the walk short.
  bool FetchDetails(const std::vector<std::u16string>& ids, std::vector<MyDomainRecord>* target,
                    int header);
  void ListRemoved();
  // Takes one details reply into *target; each record must be of an id of *asked, which it
  // leaves. Throws MalformedReply otherwise.
  void TakeDetails(const Json::Value& records, std::set<std::u16string>* asked,
                   std::vector<MyDomainRecord>* target);
  // Writes the collected changes and the account's times in one transaction; replace_account
  // first deletes every stored row of the account (a full download). Nothing is written when the
  // account's row is gone or holds another update time than this run read.
  bool Commit(const std::u16string& update_time, bool replace_account);

  // A domain record of a reply as the row it becomes for the account. Throws MalformedReply
  // when a member is not text.
  static MyDomainRecord ToRecord(const Json::Value& item, const std::u16string& account);

 private:
  // One domain endpoint request; its failure texts go to the log.
  bool CallEndpoint(const std::string& url, Json::Value* reply);
  void AppendLog(const std::u16string& text);
  void ClearAccountState();
  // Whether the account's row still holds the update time this run started from.
  bool AccountAsRead() const;
  void SetCurrentAccount(const std::u16string& varnel_id);
  // The payload array of a domain endpoint's reply; MalformedReply when it is anything else.
  static const Json::Value& Records(const Json::Value& reply);

  WorkerRun run_;
  std::atomic<bool> stop_{false};
  std::atomic<int> incomplete_accounts_{0};
  std::atomic<bool> another_run_{false};

  mutable std::mutex mutex_;  // guards current_account_, log_ and failures_
  std::u16string current_account_;
  std::u16string log_;
  std::vector<std::string> failures_;
  AccountEntry account_;  // the account in hand, its times as its row held them at its turn

  std::map<std::u16string, std::u16string> remote_times_;
  std::vector<std::u16string> changed_ids_;
  std::vector<std::u16string> new_ids_;
  std::vector<std::u16string> removed_ids_;
  std::vector<MyDomainRecord> new_records_;
  std::vector<MyDomainRecord> changed_records_;
};

}  // namespace tessaro
