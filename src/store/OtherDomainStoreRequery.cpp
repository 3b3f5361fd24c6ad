#include <thread>

#include "base/Log.h"
#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "query/WhoisClient.h"
#include "query/WhoisState.h"
#include "store/OtherDomainStore.h"
#include "store/SqlText.h"

// The background re-query of followed domains: kept apart from the reads and writes because it
// alone needs the WHOIS client.
namespace tessaro {
namespace {

constexpr int kRequeryFailedText = 184;

// The answers that tell how the domain stands; the others (a refused name, an unsupported
// suffix, an unreadable reply, a rate limit) say nothing about it.
bool SaysWhatTheDomainIs(int state) {
  return state == kWhoisRegistered || state == kWhoisUnregistered || state == kWhoisInAuditing ||
         state == kWhoisReserved;
}

}  // namespace

void OtherDomainStore::QueueForRequery(int row_id) {
  std::lock_guard lock(queue_mutex_);
  queue_.push_back(row_id);
}

bool OtherDomainStore::StartRequery() {
  return run_.Start([this] { RequeryWorker(this); }, [this] { ClearStop(); });
}

int OtherDomainStore::RowIdAt(size_t position) {
  std::lock_guard lock(queue_mutex_);
  return queue_[position];
}

bool OtherDomainStore::RequeryResult(size_t index, WhoisResult* record) {
  std::lock_guard lock(queue_mutex_);
  if (index >= results_.size()) return false;
  *record = results_[index];
  return true;
}

size_t OtherDomainStore::QueueLength() {
  std::lock_guard lock(queue_mutex_);
  return queue_.size();
}

bool OtherDomainStore::RequeryOne(int row_id, const std::u16string& name) {
  WhoisResult record;
  WhoisClient client;
  if (stop_requested()) return false;
  int attempt = 1;
  int state = kWhoisNetworkError;
  while (attempt <= attempt_limit_) {
    state = client.Query(name, &record);
    std::this_thread::sleep_for(attempt_pause_);
    if (state != kWhoisNetworkError) break;
    ++attempt;
    if (stop_requested()) break;
  }
  if (stop_requested()) return false;
  const bool failed = attempt > attempt_limit_;
  if (failed || !SaysWhatTheDomainIs(state)) {
    // Nothing new came about the domain: keep what is stored and only say how the refresh went.
    record = WhoisResult();
    GetInfoByRowID(&record, row_id);
    record.registrant_status =
        failed ? StrRes::Instance().Get(kRequeryFailedText) : client.StateText();
  } else {
    record.registrant_status = client.StateText();
  }
  record.row_id = SqlText::RowIdText(row_id);
  size_t index = 0;
  {
    std::lock_guard lock(queue_mutex_);
    index = results_.size();
    results_.push_back(std::move(record));
  }
  MessageSink::Main().Post(failed ? msg::kRequeryDomainFailed : msg::kRequeryDomainDone, row_id,
                           static_cast<std::intptr_t>(index));
  return true;
}

int OtherDomainStore::RequeryWorker(OtherDomainStore* store) {
  store->position_ = 0;
  {
    std::lock_guard lock(store->queue_mutex_);
    store->results_.clear();
  }
  while (!store->stop_requested() && store->position_ < store->QueueLength()) {
    const int row_id = store->RowIdAt(store->position_);
    const std::u16string name = store->GetNameByRowID(row_id);
    if (name.empty()) {
      ++store->position_;
      continue;
    }
    if (!store->RequeryOne(row_id, name)) break;
    ++store->position_;
  }
  // Only this thread changes the results, so it reads them here without the lock.
  int written = 0;
  if (!store->UpdateOtherList(store->results_, &written)) Log::Error("UpdateOtherList() error!");
  const int unwritten = static_cast<int>(store->results_.size()) - written;
  store->unwritten_ = unwritten;
  {
    std::lock_guard lock(store->queue_mutex_);
    store->results_.clear();
    store->queue_.clear();
  }
  store->position_ = 0;
  store->run_.End([unwritten] { MessageSink::Main().Post(msg::kRequeryFinished, unwritten, 0); });
  return 0;
}

}  // namespace tessaro
