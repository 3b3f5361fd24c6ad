#include "query/QueryEngine.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "base/Log.h"
#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "query/DomainName.h"
#include "query/WhoisClient.h"
#include "query/WhoisState.h"

namespace tessaro {
namespace {

constexpr int kFailedText = 182;
constexpr int kBeingQueriedText = 183;

const std::u16string& FailedText() { return StrRes::Instance().Get(kFailedText); }

std::u16string BeingQueriedText(int attempt) {
  return StrRes::Instance().Get(kBeingQueriedText) + Utf8ToUtf16(std::to_string(attempt));
}

void Post(int message, int index) { MessageSink::Main().Post(message, index, 0); }

}  // namespace

size_t QueryEngine::NameHash::operator()(std::uint32_t index) const {
  return std::hash<std::u16string_view>{}((*items)[index].domain);
}

bool QueryEngine::NameEqual::operator()(std::uint32_t a, std::uint32_t b) const {
  return (*items)[a].domain == (*items)[b].domain;
}

WhoisResult QueryEngine::Unpack(const QueuedName& item) {
  WhoisResult result = item.rest ? *item.rest : WhoisResult{};
  if (result.domain.empty()) result.domain = item.domain;
  return result;
}

std::u16string_view QueryEngine::FieldOf(const QueuedName& item, int field) {
  if (!item.rest) return field == 2 ? std::u16string_view(item.domain) : std::u16string_view();
  if (field == 2 && item.rest->domain.empty()) return item.domain;
  return item.rest->Field(field);
}

// Decided by the state, never by the texts, which a damaged string file may lack.
bool QueryEngine::IsPending(const QueuedName& item) {
  return !item.rest || item.rest->state == kWhoisNoOutcome ||
         item.rest->state == kWhoisNetworkError;
}

void QueryEngine::IndexNames() {
  names_ = EmptyNameSet();
  names_.reserve(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) names_.insert(static_cast<std::uint32_t>(i));
}

QueryEngine& QueryEngine::Instance() {
  // Never destroyed: detached workers may still be ending while the process exits.
  static QueryEngine* const instance = new QueryEngine;
  return *instance;
}

bool QueryEngine::Add(std::u16string_view text) {
  std::u16string name = DomainName::NormalizeQueryName(text);
  if (name.empty() || running_) return false;
  std::lock_guard lock(item_mutex_);
  items_.push_back(QueuedName{std::move(name), nullptr});
  if (names_.insert(static_cast<std::uint32_t>(items_.size() - 1)).second) return true;
  items_.pop_back();  // listed already
  return false;
}

bool QueryEngine::RemoveAt(int index) {
  if (running_) return false;
  std::lock_guard lock(item_mutex_);
  if (index < 0 || index >= static_cast<int>(items_.size())) return false;
  items_.erase(items_.begin() + index);
  IndexNames();
  return true;
}

int QueryEngine::RemoveItems(std::vector<int> indexes) {
  if (running_) return 0;
  std::sort(indexes.begin(), indexes.end());
  std::lock_guard lock(item_mutex_);
  const int count = static_cast<int>(items_.size());
  auto doomed = std::lower_bound(indexes.begin(), indexes.end(), 0);
  int kept = 0;
  for (int index = 0; index < count; ++index) {
    while (doomed != indexes.end() && *doomed < index) ++doomed;
    const bool goes = doomed != indexes.end() && *doomed == index;
    if (!goes && kept++ != index) items_[kept - 1] = std::move(items_[index]);
  }
  items_.resize(kept);
  IndexNames();
  return count - kept;
}

bool QueryEngine::Clear() {
  if (running_) return false;
  std::lock_guard lock(item_mutex_);
  items_.clear();
  items_.shrink_to_fit();  // a cleared list of many names gives its memory back
  names_ = EmptyNameSet();
  return true;
}

bool QueryEngine::Sort(int column, bool descending) {
  if (running_ || column < 1 || column > 10) return false;
  const int field = column + 1;
  std::lock_guard lock(item_mutex_);
  // Sorting the keys with their positions, then moving every record once in place, is faster
  // than swapping the thirteen-text records themselves and needs no second list.
  std::vector<std::pair<std::u16string_view, int>> keys;
  keys.reserve(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    keys.emplace_back(FieldOf(items_[i], field), static_cast<int>(i));
  }
  std::sort(keys.begin(), keys.end(), [descending](const auto& a, const auto& b) {
    return descending ? b.first < a.first : a.first < b.first;
  });
  // Place i takes the record from keys[i].second: follow each cycle of that permutation.
  std::vector<bool> placed(items_.size());
  for (size_t start = 0; start < items_.size(); ++start) {
    if (placed[start]) continue;
    QueuedName held = std::move(items_[start]);
    size_t to = start;
    for (size_t from = keys[to].second; from != start; to = from, from = keys[to].second) {
      items_[to] = std::move(items_[from]);
      placed[to] = true;
    }
    items_[to] = std::move(held);
    placed[to] = true;
  }
  IndexNames();
  sort_column_ = column;
  sort_descending_ = descending;
  return true;
}

int QueryEngine::Count() const {
  std::lock_guard lock(item_mutex_);
  return static_cast<int>(items_.size());
}

int QueryEngine::CountPending() const {
  std::lock_guard lock(item_mutex_);
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), IsPending));
}

WhoisResult QueryEngine::Item(int index) const {
  std::lock_guard lock(item_mutex_);
  if (index < 0 || index >= static_cast<int>(items_.size())) return {};
  return Unpack(items_[index]);
}

std::vector<WhoisResult> QueryEngine::Items() const {
  std::lock_guard lock(item_mutex_);
  std::vector<WhoisResult> items;
  items.reserve(items_.size());
  for (const QueuedName& item : items_) items.push_back(Unpack(item));
  return items;
}

void QueryEngine::Configure(int threads, int attempts, int delay_seconds, bool detail) {
  threads_ = threads;
  attempts_ = attempts;
  delay_seconds_ = delay_seconds;
  detail_ = detail;
}

void QueryEngine::SetAttemptPause(std::chrono::milliseconds pause) { attempt_pause_ = pause; }

bool QueryEngine::Start() {
  std::lock_guard lock(finish_mutex_);
  if (running_) return false;
  // The last run's workers have all passed FinishWorker: they are only ending.
  Join();
  running_ = true;
  finished_ = 0;
  next_ = 0;
  stop_ = false;
  const RunSettings run{attempts_, detail_, attempt_pause_ + std::chrono::seconds(delay_seconds_)};
  // The finish lock is held, so no worker can end the run before every worker is counted.
  for (run_threads_ = 0; run_threads_ < threads_; ++run_threads_) {
    try {
      workers_.emplace_back(&QueryEngine::RunWorker, this, run);
    } catch (const std::system_error& error) {
      Log::Error(std::string("QueryEngine::Start() - std::thread() return: ") + error.what());
      break;
    }
  }
  // A run whose workers could not all start ends with those that did; none at all is no run.
  if (run_threads_ == 0) running_ = false;
  return running_;
}

void QueryEngine::Join() {
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

void QueryEngine::RequestStop() {
  {
    std::lock_guard lock(stop_mutex_);
    stop_ = true;
  }
  stop_requested_.notify_all();
}

void QueryEngine::RunWorker(RunSettings run) {
  std::u16string domain;
  for (int index = next_.fetch_add(1); !stop_; index = next_.fetch_add(1)) {
    if (index >= Count()) break;
    if (TakeQueryable(index, &domain)) QueryItem(index, domain, run);
  }
  FinishWorker();
}

bool QueryEngine::TakeQueryable(int index, std::u16string* domain) {
  std::lock_guard lock(item_mutex_);
  const QueuedName& item = items_[index];
  if (item.domain.empty() || !IsPending(item)) return false;
  *domain = item.domain;
  return true;
}

void QueryEngine::QueryItem(int index, const std::u16string& domain, const RunSettings& run) {
  using Clock = ServerBackoff::Clock;
  WhoisClient client;
  client.SetDetail(run.detail);
  const std::string server = WhoisClient::RegistryServer(domain);
  WhoisResult result;
  bool final = false;
  int attempt = 1;
  SetProgress(index, BeingQueriedText(attempt), kWhoisNoOutcome, msg::kQueryItemAttempt);
  // The attempt number is raised before the limit is tested, so the last attempt's text shows
  // one more than the limit just before the item fails. A refusal for asking too often uses no
  // attempt: the server's growing pause decides when it is asked again, until it keeps refusing.
  while (!stop_ && attempt <= run.attempts) {
    WaitForServer(server);
    if (stop_) break;
    const Clock::time_point sent = Clock::now();
    const int state = client.Query(domain, &result);
    if (state == kWhoisLimitExceeded && !backoff_.Refused(server, sent, Clock::now())) {
      Pause(run.pause);
      continue;
    }
    if (state != kWhoisNetworkError) {
      if (state != kWhoisLimitExceeded) backoff_.Answered(server, sent);
      result.registrant_status = client.StateText();
      final = true;
      Pause(run.pause);
      break;
    }
    Pause(run.pause);
    ++attempt;
    SetProgress(index, BeingQueriedText(attempt), kWhoisNoOutcome, msg::kQueryItemAttempt);
  }
  if (attempt > run.attempts) {
    SetProgress(index, FailedText(), kWhoisNetworkError, msg::kQueryItemFailed);
    return;
  }
  if (!final) {
    // Stopped before a final state: back to not queried, keeping the name.
    result = WhoisResult{};
    result.domain = domain;
  }
  SetItem(index, std::move(result));
  Post(msg::kQueryItemDone, index);
}

void QueryEngine::SetProgress(int index, const std::u16string& text, int state, int message) {
  {
    std::lock_guard lock(item_mutex_);
    std::unique_ptr<WhoisResult>& rest = items_[index].rest;
    if (!rest) rest = std::make_unique<WhoisResult>();
    rest->registrant_status = text;
    rest->state = state;
  }
  Post(message, index);
}

void QueryEngine::SetItem(int index, WhoisResult result) {
  std::lock_guard lock(item_mutex_);
  QueuedName& item = items_[index];
  if (result.domain == item.domain) result.domain.clear();
  if (result == WhoisResult{}) {
    item.rest.reset();  // back to the name alone
  } else {
    item.rest = std::make_unique<WhoisResult>(std::move(result));
  }
}

void QueryEngine::Pause(std::chrono::milliseconds pause) {
  std::unique_lock lock(stop_mutex_);
  stop_requested_.wait_for(lock, pause, [this] { return stop_.load(); });
}

void QueryEngine::WaitForServer(const std::string& server) {
  for (;;) {
    const auto now = ServerBackoff::Clock::now();
    const auto turn = backoff_.TakeTurn(server, now);
    if (turn <= now || stop_) return;
    Pause(std::chrono::ceil<std::chrono::milliseconds>(turn - now));
  }
}

void QueryEngine::FinishWorker() {
  std::lock_guard lock(finish_mutex_);
  if (++finished_ < run_threads_) return;
  next_ = 0;
  // The flag goes down after the last message: once it is down, no worker of the run posts.
  Post(msg::kQueryRunFinished, 0);
  running_ = false;
}

}  // namespace tessaro
