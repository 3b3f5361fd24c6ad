#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "query/ServerBackoff.h"
#include "query/WhoisResult.h"

namespace tessaro {

// The query list and the pool of workers that look its names up over WHOIS.
//
// One engine per process (Instance), alive until the process ends, so its workers can always
// reach it. An item's progress is its state: kWhoisNoOutcome (not queried, or being queried),
// kWhoisNetworkError (failed; it stays pending) or a final state; its registrant status shows it:
// empty, StrRes 183 followed by the attempt number, StrRes 182, or the state's display text. Only
// the state decides, so missing texts lose no result. Only a network failure uses up an attempt; a
// server that refuses because it was asked too often is then asked at most once per pause, a pause
// that grows while it keeps refusing (ServerBackoff), and the name is asked again, until the server
// refuses even after the longest pause and its refusal becomes the name's final state.
//
// Threads: the UI thread changes the list's structure (Add, RemoveAt, Clear, Sort) only while no
// run is going on, and the engine refuses such changes during a run. Workers write items under
// the item lock; everyone else reads copies taken under the same lock. Workers report only by
// posting to MessageSink::Main(), with the item index as wParam: msg::kQueryItemAttempt,
// msg::kQueryItemDone, msg::kQueryItemFailed; the last worker of a run posts
// msg::kQueryRunFinished exactly once, its last message, and only then lowers the running flag.
class QueryEngine {
 public:
  static constexpr int kDefaultThreads = 10;
  static constexpr int kDefaultAttempts = 10;
  // Every attempt is followed by this pause on its worker, success or not, plus the configured
  // delay seconds.
  static constexpr std::chrono::milliseconds kAttemptPause{500};

  static QueryEngine& Instance();

  // Normalises the line and appends it unless the result is empty or already listed. False when
  // nothing was added, also during a run.
  bool Add(std::u16string_view text);
  // Removes item index; later items move up. False for an index out of range or during a run.
  bool RemoveAt(int index);
  // Removes the items at these indexes in one pass (any order; repeated indexes and indexes out
  // of range are ignored); the others keep their order. Returns how many went; 0 during a run.
  int RemoveItems(std::vector<int> indexes);
  // Empties the list. False during a run.
  bool Clear();
  // Sorts by page column 1-10 (fields 2-11), comparing UTF-16 code units; not stable. Remembers
  // the column and direction. False for another column or during a run.
  bool Sort(int column, bool descending);

  int Count() const;
  // Items not queried yet or failed: what the next run will query.
  int CountPending() const;
  // A copy of item index, or an empty result for an index out of range.
  WhoisResult Item(int index) const;
  std::vector<WhoisResult> Items() const;

  int sort_column() const { return sort_column_; }  // -1 until the first Sort
  bool sort_descending() const { return sort_descending_; }

  // The settings of the next run; the caller validates them (threads 1-15, attempts 1-30, delay
  // 0-10 seconds). A run already going on keeps the settings it started with.
  void Configure(int threads, int attempts, int delay_seconds, bool detail);
  int threads() const { return threads_; }
  int attempts() const { return attempts_; }
  int delay_seconds() const { return delay_seconds_; }
  bool detail() const { return detail_; }

  // Starts the workers of a run over the pending items. False when a run is going on or no
  // worker could be started.
  bool Start();
  // Asks the workers to end after their current query; returns at once. The run still ends with
  // msg::kQueryRunFinished; items being queried go back to not queried.
  void RequestStop();
  bool IsRunning() const { return running_; }
  // Waits until the threads of the last run have ended; for the exit routine, once IsRunning()
  // is false. UI thread only.
  void Join();

  // Shortens the pause after every attempt (tests, benchmarks); applies from the next Start.
  void SetAttemptPause(std::chrono::milliseconds pause);
  // Shortens the pauses before a server that refused for being asked too often is asked again
  // (tests); applies to refusals from now on.
  void SetBackoffWaits(const ServerBackoff::Waits& waits) { backoff_.SetWaits(waits); }

  QueryEngine(const QueryEngine&) = delete;
  QueryEngine& operator=(const QueryEngine&) = delete;

 private:
  struct RunSettings {
    int attempts;
    bool detail;
    std::chrono::milliseconds pause;  // attempt pause plus delay seconds
  };

  QueryEngine() = default;

  void RunWorker(RunSettings run);
  // Looks up one name with its attempts and writes the outcome into item index.
  void QueryItem(int index, const std::u16string& domain, const RunSettings& run);
  // The domain of item index when it is queryable: in the list, named and pending.
  bool TakeQueryable(int index, std::u16string* domain);
  void SetProgress(int index, const std::u16string& text, int state, int message);
  void SetItem(int index, WhoisResult result);
  // Waits the pause unless a stop is requested first.
  void Pause(std::chrono::milliseconds pause);
  // Waits for this worker's turn to ask the server, unless a stop is requested first.
  void WaitForServer(const std::string& server);
  void FinishWorker();

  // A queued name. The other twelve fields of its result take room only once it has any (a
  // progress text or an answer), so a long list of names waiting costs little more than the
  // names.
  struct QueuedName {
    std::u16string domain;              // as queued; the duplicate set hashes it
    std::unique_ptr<WhoisResult> rest;  // the result, its domain empty when it is the queued one
  };
  // The duplicate set holds item positions and hashes and compares the items' queued names.
  struct NameHash {
    const std::vector<QueuedName>* items;
    size_t operator()(std::uint32_t index) const;
  };
  struct NameEqual {
    const std::vector<QueuedName>* items;
    bool operator()(std::uint32_t a, std::uint32_t b) const;
  };
  using NameSet = std::unordered_set<std::uint32_t, NameHash, NameEqual>;

  static WhoisResult Unpack(const QueuedName& item);
  static std::u16string_view FieldOf(const QueuedName& item, int field);
  static bool IsPending(const QueuedName& item);
  // Makes the duplicate set anew, after items moved or went.
  void IndexNames();
  NameSet EmptyNameSet() const { return NameSet(0, NameHash{&items_}, NameEqual{&items_}); }

  mutable std::mutex item_mutex_;  // the item lock
  std::vector<QueuedName> items_;
  NameSet names_ = EmptyNameSet();
  std::atomic<int> next_{0};

  // Settings of the next run; only the UI thread touches them.
  int threads_ = kDefaultThreads;
  int attempts_ = kDefaultAttempts;
  int delay_seconds_ = 0;
  bool detail_ = false;
  std::chrono::milliseconds attempt_pause_ = kAttemptPause;

  std::mutex finish_mutex_;  // the finish lock: the end of a run and the start of the next
  int finished_ = 0;
  int run_threads_ = 0;
  std::vector<std::thread> workers_;  // the last run's; only Start and Join touch them

  // Servers that refused for being asked too often, shared by the workers of every run.
  ServerBackoff backoff_;

  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::mutex stop_mutex_;  // lets RequestStop wake workers from their pause
  std::condition_variable stop_requested_;

  int sort_column_ = -1;
  bool sort_descending_ = false;
};

}  // namespace tessaro
