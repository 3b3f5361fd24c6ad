#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "base/WorkerRun.h"
#include "query/WhoisResult.h"
#include "store/DomainFilter.h"
#include "store/ReminderEntry.h"
#include "store/TextRows.h"

namespace tessaro {

// The followed domains: domains of others whose WHOIS data the user watches, one row each in the
// table "other", read and written as WhoisResult records (the rowid in row_id; WHOIS server and
// updated date are not stored). One process-wide instance, never destroyed (a re-query thread may
// still be ending at exit), holds the page's filter and sort and the state of the background
// re-query. Everything but RequeryWorker runs on the UI thread; each thread uses its own
// connection.
class OtherDomainStore {
 public:
  static constexpr int kPageSize = 10000;
  static constexpr int kAttemptLimit = 30;
  static constexpr std::chrono::milliseconds kAttemptPause{10};

  static OtherDomainStore& Instance();

  OtherDomainStore(const OtherDomainStore&) = delete;
  OtherDomainStore& operator=(const OtherDomainStore&) = delete;

  // Sort columns 1 to 10 are the page's list columns; anything else sorts by domain name.
  DomainFilter& filter() { return filter_; }
  const DomainFilter& filter() const { return filter_; }
  // Clears the criteria; the sort stays.
  void ResetFilter() { filter_.ResetCriteria(); }

  // Rows matching the filter.
  int GetCount();
  // Sends msg::kFollowedRow with a const WhoisResult* for every row of the 1-based page of
  // kPageSize rows (page <= 0: every matching row), filtered and sorted, before it returns.
  void GetRowsByPage(int page);
  int GetTotalCount();

  // Expiry counts over calendar days, "remind_begin_days" (N) ahead. With N outside 1 to 60 the
  // two windowed counts are 0 and the reminder list stays empty.
  int GetWillExpireCount();  // from today to today + N
  int GetExpiredCount();     // before today
  int GetRemindCount();      // before today + N
  void GetWillExpireOfOther(std::vector<ReminderEntry>* entries);

  // Stores a new row (prefix and suffix derived from the domain name); the new rowid goes to
  // new_row_id when given.
  bool InsertToOther(const WhoisResult& record, int* new_row_id = nullptr);
  // Stores the records in one transaction, in order; a failing record is logged, skipped and
  // gets the row id 0 in new_row_ids (when given; one entry per record). False, with nothing
  // stored, when the transaction cannot begin or commit.
  bool InsertToOtherList(const std::vector<WhoisResult>& records,
                         std::vector<int>* new_row_ids = nullptr);
  // Rewrites the nine WHOIS fields of the row record.row_id; name, prefix and suffix stay.
  bool UpdateOther(const WhoisResult& record);
  // One transaction; a failing record is logged and skipped. False, with nothing written, when
  // the transaction cannot begin or commit. *written (when given) receives how many records are
  // stored: 0 after a failed transaction.
  bool UpdateOtherList(const std::vector<WhoisResult>& records, int* written = nullptr);
  bool DeleteFromOther(int row_id);
  // One transaction; a failing rowid is logged and skipped. False, with nothing deleted, when
  // the transaction cannot begin or commit. *deleted (when given) receives the rowids whose
  // delete succeeded: none after a failed transaction.
  bool DeleteFromOtherList(const std::vector<int>& row_ids, std::vector<int>* deleted = nullptr);
  bool DeleteAllFromOther();

  // Sets record->row_id and, when the row exists, the ten stored fields. False when the read
  // failed (a missing row is no failure).
  bool GetInfoByRowID(WhoisResult* record, int row_id);
  // The domain name of the row, empty when the row is missing.
  std::u16string GetNameByRowID(int row_id);
  void GetAllRowIDs(std::vector<int>* row_ids);
  void GetAllDomainName(std::vector<std::u16string>* names);

  // Reads for the exports and listings, as UTF-8 text in one read (TextRows). Cells 0 to 9 are
  // the ten stored fields in record order (domain name first); ReadPage adds the rowid as cell
  // 10. False when the read failed.
  // The rows of these rowids in list order; a rowid whose row is gone is skipped.
  bool ReadRows(const std::vector<int>& row_ids, const TextRowVisit& visit);
  // The rows of the page as GetRowsByPage selects them.
  bool ReadPage(int page, const TextRowVisit& visit);
  // Only the domain name (cell 0) of the rows of the page, which the name index alone can give.
  bool ReadPageNames(int page, const TextRowVisit& visit);
  // Only the domain name (cell 0) of every row, as GetAllDomainName.
  bool ReadAllNames(const TextRowVisit& visit);

  // The re-query. The page queues rowids while none runs, then starts it; the worker queries each
  // queued row's domain anew, posts msg::kRequeryDomainDone (or kRequeryDomainFailed when every
  // attempt failed on the network) with the rowid as wParam and the index of the domain's new
  // record as lParam, writes all results in one transaction and posts msg::kRequeryFinished
  // once, with wParam the number of results the database did not store (0 when all were; also
  // requery_unwritten()). A domain that failed keeps its stored WHOIS data; only its registrant
  // status tells of the failure (StrRes 184).
  void QueueForRequery(int row_id);
  // The new record made for the index-th domain of the running re-query, as it will be stored,
  // so that a page can show each row as it is done. False once the run has written its results
  // (the page reloads then) or for an index not reached. UI thread; the worker appends meanwhile.
  bool RequeryResult(size_t index, WhoisResult* record);
  // Clears the stop flag, sets the running flag and starts RequeryWorker on a thread of its own.
  // False (and nothing started) while a re-query runs.
  bool StartRequery();
  // Waits until the thread of the last re-query has ended; for the exit routine, once running()
  // is false.
  void JoinRequery() { run_.Join(); }
  // The thread procedure; the caller has set the running flag. It lowers the flag only after
  // posting msg::kRequeryFinished, its last message. Returns 0.
  static int RequeryWorker(OtherDomainStore* store);
  bool running() const { return run_.running(); }
  // For a caller that runs RequeryWorker itself.
  void set_running(bool running) {
    if (running) {
      run_.Begin();
    } else {
      run_.End([] {});
    }
  }
  // Asks the running worker to stop: it drops the domain in hand and writes what it finished.
  void RequestStop() { stop_.store(true); }
  void ClearStop() { stop_.store(false); }
  bool stop_requested() const { return stop_.load(); }
  // How many answers of the last re-query could not be stored; read after it ended.
  int requery_unwritten() const { return unwritten_.load(); }
  // Waiting constants; tests shorten them.
  void set_attempt_limit(int limit) { attempt_limit_ = limit; }
  void set_attempt_pause(std::chrono::milliseconds pause) { attempt_pause_ = pause; }

 private:
  OtherDomainStore();

  // Queries one domain, retrying network failures. False when stopped before it finished.
  bool RequeryOne(int row_id, const std::u16string& name);
  int CountExpiringBefore(const std::u16string& limit);
  // "FROM other ..." with the filter, the sort and the page's rows.
  std::u16string PageSource(int page) const;
  int RowIdAt(size_t position);
  size_t QueueLength();

  DomainFilter filter_;
  // Guards the queue and the results: the worker appends to them while the page reads.
  std::mutex queue_mutex_;
  std::vector<int> queue_;
  std::vector<WhoisResult> results_;
  size_t position_ = 0;
  int attempt_limit_ = kAttemptLimit;
  std::chrono::milliseconds attempt_pause_ = kAttemptPause;
  WorkerRun run_;
  std::atomic<bool> stop_{false};
  std::atomic<int> unwritten_{0};
};

}  // namespace tessaro
