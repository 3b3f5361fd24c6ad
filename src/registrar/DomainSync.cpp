/*
 * Synchronises the domains of each bound registrar account into my_domain_name on a worker thread;
 * Run calls SyncAll and then posts kSyncFinished. SyncAll holds a file lock so that one process
 * runs at a time, and for each account SyncAccount rereads the stored times, signs in and asks for
 * the registrar's domain count and update time. An account with no update time gets FullDownload,
 * which fetches every record page; one whose update time differs gets CompareRun, which fetches
 * the id-and-time name list, compares it with the stored rows and fetches details of changed and
 * new ids in batches. Both end in Commit, which writes the account in one transaction only while
 * its stored update time still equals what was read. log_, failures_ and current_account_ are read
 * from other threads under mutex_, and the per-account working sets are cleared after each
 * account.
 */
#include "registrar/DomainSync.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <set>

#include "base/DataDir.h"
#include "base/Log.h"
#include "base/MessageSink.h"
#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFormat.h"
#include "platform/FileLock.h"
#include "registrar/AccountStore.h"
#include "registrar/MalformedReply.h"
#include "registrar/RegistrarApi.h"
#include "registrar/SyncReplyChecks.h"
#include "store/MyDomainStore.h"
#include "store/SqlText.h"
#include "store/SqliteDb.h"
#include "store/StoreSql.h"

namespace tessaro {
namespace {

// received counts across all pages and travels as wparam: with 25 records, posts happen at 10 and
// 20.
constexpr int kProgressStep = 10;  // progress is posted after every 10th record or entry
constexpr int kMalformedText = 433;
constexpr int kUnknownErrorText = 434;
constexpr int kSignInFailedText = 435;
constexpr int kAnotherRunText = 438;
constexpr int kAccountChangedText = 439;
constexpr int kCompareBeginsText = 436;
constexpr int kFullBeginsText = 437;
constexpr int kCompareFailedText = 440;
constexpr int kChangedHeader = 441;
constexpr int kNewHeader = 442;
constexpr int kRemovedHeader = 443;
constexpr int kDownloadedText = 444;
constexpr int kUnchangedText = 445;
constexpr int kWriteFailedText = 447;
constexpr int kSignedInText = 449;
constexpr int kDefaultDnsText = 452;
// Status n shows text 300 + n; for example, status 5 shows text 305.
constexpr int kStatusTextBase = 300;
constexpr int kYesText = 500;
constexpr int kNoText = 501;

// Held by the running synchronisation of this program directory, whichever process runs it.
constexpr char kLockFile[] = "sync.lock";

const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }

// The lparam is always 0.
void Post(int message, std::int64_t wparam = 0) {
  MessageSink::Main().Post(message, static_cast<std::intptr_t>(wparam), 0);
}

std::u16string Member(const Json::Value& item, const char* name) {
  return Utf8ToUtf16(RegistrarApi::JsonText(item[name]));
}

// The registrar's "0" flag (a JSON text) is "no"; anything else is "yes".
std::u16string FlagText(const Json::Value& flag) {
  return Text(flag == Json::Value("0") ? kNoText : kYesText);
}

// DnsType "0" gives the default-DNS text and "3" the record's domain_dns as sent; any other type
// leaves name_server empty.
std::u16string NameServers(const Json::Value& item) {
  const std::u16string dns_type = Member(item, "DnsType");
  if (dns_type == u"0") return Text(kDefaultDnsText);
  if (dns_type == u"3") return Member(item, "domain_dns");
  return u"";
}

std::u16string StatusText(const Json::Value& item) {
  // Only values 0 to 299 map to a text; anything else leaves the status empty.
  const int status = SqlText::ParseDecimal(Member(item, "DomainMyStatus"));
  return status >= 0 && status < kStatusTextBase ? Text(kStatusTextBase + status) : u"";
}

}  // namespace

DomainSync& DomainSync::Instance() {
  static DomainSync* sync = new DomainSync();  // lives until the process ends, like its worker
  return *sync;
}

bool DomainSync::Start() {
  return run_.Start([this] { Run(); }, [this] { stop_ = false; });
}

// Each accessor copies under mutex_, so the UI gets a consistent value while the worker writes.
std::u16string DomainSync::current_account() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_account_;
}

std::vector<std::string> DomainSync::failures() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failures_;
}

std::u16string DomainSync::log() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

// kSyncFinished is posted through run_.End after every run, however SyncAll ended.
void DomainSync::Run() {
  SyncAll();
  run_.End([] { Post(msg::kSyncFinished); });
}

// The log and failures belong to this run only; readers see them emptied at the start.
void DomainSync::SyncAll() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
  }
  incomplete_accounts_ = 0;
  another_run_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.clear();
  }
  // Two runs at once would each write the same accounts from what they saw at their start.
  const FileLock lock(DataDir::Path() / kLockFile);
  // Opened but not held means another process holds the lock and gets the another-run text; not
  // opened gets the write-failure text. Either way, every account counts as incomplete.
  if (!lock.held()) {
    another_run_ = lock.opened();
    Log::Error(lock.opened() ? "SyncAll() - another synchronisation is running"
                             : "SyncAll() - cannot open sync.lock");
    AppendLog(Text(another_run_ ? kAnotherRunText : kWriteFailedText) + u"\r\n\r\n");
    incomplete_accounts_ = AccountStore::Count();
    return;
  }
  if (!MyDomainStore::Instance().EnsureOneRowPerDomain()) {
    AppendLog(Text(kWriteFailedText) + u"\r\n\r\n");
    incomplete_accounts_ = AccountStore::Count();
    return;
  }
  // Count is read again each turn, and a Get that finds nothing because the list shrank ends the
  // loop.
  for (int i = 0; i < AccountStore::Count(); ++i) {
    const std::optional<AccountEntry> account = AccountStore::Get(i, true);
    if (!account) break;
    // Once stop_ is set, the remaining accounts are only counted, without contacting the
    // registrar.
    if (stop_) {
      ++incomplete_accounts_;
      continue;
    }
    bool complete = false;
    // An exception ends only this account. A std::exception also leaves "id: what" in failures_.
    try {
      complete = SyncAccount(*account);
    } catch (const std::exception& error) {
      AppendLog(Text(kMalformedText) + u"\r\n\r\n");
      Log::Error(u"__SynUpdate() error! " + Utf8ToUtf16(error.what()));
      std::lock_guard<std::mutex> lock(mutex_);
      failures_.push_back(Utf16ToUtf8(account->varnel_id) + ": " + error.what());
    } catch (...) {
      AppendLog(Text(kUnknownErrorText) + u"\r\n\r\n");
    }
    if (!complete) ++incomplete_accounts_;
    // Runs whether or not the account completed, so the next account starts with empty id lists
    // and records.
    ClearAccountState();
  }
}

bool DomainSync::SyncAccount(const AccountEntry& account) {
  // account_ is a copy whose times the row then overwrites; account keeps the list's times and the
  // plain password from Get.
  account_ = account;
  SetCurrentAccount(account.varnel_id);
  Post(msg::kSyncAccountBegins);
  if (stop_) return false;
  // The row decides, not the list loaded at start-up: another process may have synchronised or
  // removed the account since.
  if (!AccountStore::StoredTimes(account.varnel_id, &account_.update_time,
                                 &account_.synchronization_time)) {
    AppendLog(account.varnel_id + Text(kAccountChangedText) + u"\r\n\r\n");
    return false;
  }
  // Brings the list into line with the row just read, so Commit's rollback restores these values.
  AccountStore::RestoreTimes(Utf16ToUtf8(account_.varnel_id), Utf16ToUtf8(account_.update_time),
                             Utf16ToUtf8(account_.synchronization_time));
  std::u16string message;
  if (!AccountStore::VerifyAccount(&message, account.varnel_id, account.password)) {
    AppendLog(account.varnel_id + Text(kSignInFailedText) + u"\r\n" + message + u"\r\n\r\n");
    return false;
  }
  AppendLog(account.varnel_id + Text(kSignedInText) + u"\r\n");
  if (stop_) return false;
  Json::Value reply;
  if (!CallEndpoint(RegistrarApi::DomainCountUrl(RegistrarApi::kCountPageSize), &reply)) {
    return false;
  }
  const Json::Value& counts = reply["msg"];
  // A MalformedReply propagates up to SyncAll's catch and ends the account.
  if (!counts.isObject()) throw MalformedReply("the domain count is not an object");
  const std::int64_t pages = RegistrarApi::JsonInt(counts["PageCount"]);
  const std::int64_t count = RegistrarApi::JsonInt(counts["DomainCount"]);
  SyncReplyChecks::CheckCount(pages, count, RegistrarApi::kCountPageSize);
  const std::u16string update_time = Member(counts, "UpdateTime");
  // Without it every run would download everything again and store each domain once more.
  if (update_time.empty()) throw MalformedReply("the domain count has no update time");
  // Both fit an int once checked.
  if (account_.update_time.empty()) {
    return FullDownload(static_cast<int>(pages), static_cast<int>(count), update_time);
  }
  // A different stored time triggers a compare. An equal one fetches nothing and the account
  // counts as complete.
  if (account_.update_time != update_time) {
    return CompareRun(static_cast<int>(pages), static_cast<int>(count), update_time);
  }
  AppendLog(Text(kUnchangedText) + u"\r\n\r\n");
  return true;
}

bool DomainSync::FullDownload(int pages, int count, const std::u16string& update_time) {
  Post(msg::kSyncFullBegins, count);
  AppendLog(Text(kFullBeginsText) + u"\r\n");
  new_records_.clear();
  if (stop_) return false;
  std::int64_t received = 0;
  // Listing tracks ids across pages; AddId is false for an id already seen, so a record listed
  // twice is stored once.
  SyncReplyChecks::Listing listing(count, pages, RegistrarApi::kListPageSize);
  for (int page = 1; page <= pages; ++page) {
    Json::Value reply;
    if (!CallEndpoint(RegistrarApi::DomainListUrl(page, RegistrarApi::kListPageSize), &reply)) {
      return false;
    }
    const Json::Value& records = Records(reply);
    listing.BeginPage(page, records.size());
    for (const Json::Value& item : records) {
      MyDomainRecord record = ToRecord(item, account_.varnel_id);
      SyncReplyChecks::CheckRecord(record);
      if (listing.AddId(record.domain_name_id)) new_records_.push_back(std::move(record));
      if (++received % kProgressStep == 0) Post(msg::kSyncRecordsReceived, received);
    }
    // A stop between pages returns before Commit, so nothing fetched so far is written.
    if (stop_) return false;
    listing.EndPage(page);
  }
  listing.CheckComplete();
  // What the registrar holds replaces what is stored for the account, whatever that was.
  const bool written = Commit(update_time, true);
  // The logged number counts records kept after repeated ids were dropped.
  if (written) {
    AppendLog(FormatText(Text(kDownloadedText), {static_cast<std::int64_t>(new_records_.size())}) +
              u"\r\n\r\n");
  }
  new_records_.clear();
  return written;
}

bool DomainSync::CompareRun(int pages, int count, const std::u16string& update_time) {
  Post(msg::kSyncCompareBegins, count);
  AppendLog(Text(kCompareBeginsText) + u"\r\n");
  if (stop_) return false;
  std::int64_t received = 0;
  SyncReplyChecks::Listing listing(count, pages, RegistrarApi::kNameListPageSize);
  for (int page = 1; page <= pages; ++page) {
    Json::Value reply;
    if (!CallEndpoint(RegistrarApi::NameListUrl(page, RegistrarApi::kNameListPageSize), &reply)) {
      return false;
    }
    const Json::Value& entries = Records(reply);
    listing.BeginPage(page, entries.size());
    for (const Json::Value& item : entries) {
      if (!item.isObject()) throw MalformedReply("a name list entry is not an object");
      // The id text is the key CompareTimes looks up by the stored domain_name_id.
      const std::u16string id = Member(item, "DomainId");
      // An id that comes twice keeps its first change time.
      if (listing.AddId(id)) remote_times_.emplace(id, Member(item, "SysUpdateTime"));
      if (++received % kProgressStep == 0) Post(msg::kSyncEntriesReceived, received);
    }
    if (stop_) return false;
    listing.EndPage(page);
  }
  listing.CheckComplete();
  // CompareTimes empties remote_times_ of every stored id, so the ids left over are the new ones.
  if (!CompareTimes()) return false;
  Post(msg::kSyncFetchChanged);
  bool complete = FetchDetails(changed_ids_, &changed_records_, kChangedHeader);
  Post(msg::kSyncFetchNew);
  // FetchDetails is evaluated before && complete, so new ids are fetched even when the changed
  // ones came incomplete.
  complete = FetchDetails(new_ids_, &new_records_, kNewHeader) && complete;
  Post(msg::kSyncListRemoved);
  // Only logs the names; the rows are deleted in Commit.
  ListRemoved();
  Post(msg::kSyncWriteChanges);
  // What came is written; while anything is missing the old update time stays, so that the
  // next run compares again and fetches the rest.
  return Commit(complete ? update_time : account_.update_time, false) && complete;
}

// For each stored row of the account: an id missing remotely is removed, one with another time is
// changed, and every matched id leaves the map. Stored {A:t1, B:t2} with remote {A:t1, B:t3, C:t4}
// gives changed B, new C and none removed.
bool DomainSync::CompareTimes() {
  // The same id as account_.varnel_id, read under mutex_.
  const std::u16string account = current_account();
  auto compare = [this](const RowMap& row) {
    const std::u16string& id = row.Get(u"domain_name_id");
    const auto remote = remote_times_.find(id);
    if (remote == remote_times_.end()) {
      removed_ids_.push_back(id);
      return;
    }
    if (remote->second != row.Get(u"record_update_time")) changed_ids_.push_back(id);
    remote_times_.erase(remote);
  };
  if (!StoreSql::ForEachRow(
          u"SELECT domain_name_id, record_update_time FROM my_domain_name WHERE varnel_id = '" +
              SqlText::Quote(account) + u"';",
          &compare, "__CompareTime() error!")) {
    AppendLog(Text(kCompareFailedText) + u"\r\n\r\n");
    return false;
  }
  for (const auto& [id, time] : remote_times_) new_ids_.push_back(id);
  return true;
}

bool DomainSync::FetchDetails(const std::vector<std::u16string>& ids,
                              std::vector<MyDomainRecord>* target, int header) {
  // With no ids there is nothing to fetch, and the step counts as complete.
  if (ids.empty()) return true;
  AppendLog(Text(header) + u"\r\n");
  if (stop_) return false;
  std::u16string batch;
  // batch joins the ids with commas and drops the trailing one before the call; asked holds this
  // batch's ids.
  std::set<std::u16string> asked;
  for (size_t i = 0; i < ids.size(); ++i) {
    batch += ids[i] + u",";
    asked.insert(ids[i]);
    // A batch is sent when it holds kDetailBatchSize ids or at the last id: with a size of 50, 120
    // ids go as 50, 50 and 20.
    if (asked.size() == static_cast<size_t>(RegistrarApi::kDetailBatchSize) ||
        i + 1 == ids.size()) {
      batch.pop_back();
      Json::Value reply;
      if (!CallEndpoint(RegistrarApi::DomainInfoUrl(Utf16ToUtf8(batch)), &reply)) return false;
      TakeDetails(Records(reply), &asked, target);
      batch.clear();
      asked.clear();
    }
    // After a stop, the result is true only if the last id was just sent, that is, when everything
    // was fetched.
    if (stop_) return i + 1 == ids.size();
  }
  return true;
}

void DomainSync::TakeDetails(const Json::Value& records, std::set<std::u16string>* asked,
                             std::vector<MyDomainRecord>* target) {
  for (const Json::Value& item : records) {
    MyDomainRecord record = ToRecord(item, account_.varnel_id);
    SyncReplyChecks::CheckRecord(record);
    // Each id once: a record never asked for would add a domain the name list did not have.
    if (asked->erase(record.domain_name_id) == 0) {
      throw MalformedReply("details came for the domain id " + Utf16ToUtf8(record.domain_name_id) +
                           ", not asked for or twice");
    }
    AppendLog(record.domain_name + u"\r\n");
    target->push_back(std::move(record));
  }
}

void DomainSync::ListRemoved() {
  if (removed_ids_.empty()) return;
  AppendLog(Text(kRemovedHeader) + u"\r\n");
  for (const std::u16string& id : removed_ids_) {
    // Each name is read from the stored row of this account before Commit deletes it.
    AppendLog(SqliteDb::Scalar(u"SELECT domain_name FROM my_domain_name WHERE domain_name_id = '" +
                                   SqlText::Quote(id) + u"' AND varnel_id = '" +
                                   SqlText::Quote(account_.varnel_id) + u"';",
                               SqliteDb::TryHandle()) +
              u"\r\n");
  }
}

// A full download deletes every row of the account and then inserts new_records_. A compare run
// updates the changed rows, inserts the new ones and deletes the removed ones. A false from the
// lambda rolls everything back.
bool DomainSync::Commit(const std::u16string& update_time, bool replace_account) {
  MyDomainStore& store = MyDomainStore::Instance();
  const std::string account = Utf16ToUtf8(account_.varnel_id);
  bool account_changed = false;
  const bool written = StoreSql::InTransaction([&] {
    // Checked under the write lock: an account removed or synchronised by another process
    // since this run read it gets nothing written.
    account_changed = !AccountAsRead();
    if (account_changed) return false;
    // ok chains through every write, so the first failure skips the rest.
    bool ok = !replace_account || store.DeleteAllOfAccount(account_.varnel_id);
    for (const MyDomainRecord& record : changed_records_) {
      ok = ok && store.UpdateMyDomainName(record);
    }
    for (const MyDomainRecord& record : new_records_) ok = ok && store.InsertToMyDomainName(record);
    for (const std::u16string& id : removed_ids_) {
      ok = ok && store.DeleteFromMyDomainName(id, account_.varnel_id);
    }
    // Both times are set inside the transaction, so they change only together with the rows.
    return ok && AccountStore::SetAccountUpdateTime(Utf16ToUtf8(update_time), account) &&
           AccountStore::SetAccountSynchronizationTime(account);
  });
  if (written) return true;
  // Nothing of this account stays half-written: the rows and both times go back together.
  AccountStore::RestoreTimes(account, Utf16ToUtf8(account_.update_time),
                             Utf16ToUtf8(account_.synchronization_time));
  AppendLog(
      (account_changed ? account_.varnel_id + Text(kAccountChangedText) : Text(kWriteFailedText)) +
      u"\r\n\r\n");
  return false;
}

// Only the update time is compared, so a synchronisation time changed alone elsewhere does not
// block the write.
bool DomainSync::AccountAsRead() const {
  std::u16string update_time;
  std::u16string synchronization_time;
  return AccountStore::StoredTimes(account_.varnel_id, &update_time, &synchronization_time) &&
         update_time == account_.update_time;
}

// Every record is tied to the given account id; the two flags, name server and status are turned
// into display texts.
MyDomainRecord DomainSync::ToRecord(const Json::Value& item, const std::u16string& account) {
  if (!item.isObject()) throw MalformedReply("a domain record is not an object");
  MyDomainRecord record;
  record.domain_name_id = Member(item, "DomainId");
  record.domain_name = Member(item, "Tessaro");
  record.registration_date = Member(item, "RegDate");
  record.expiration_date = Member(item, "ExpDate");
  record.template_name = Member(item, "TempUserName");
  record.is_auto_renew = FlagText(item["AutoRenew"]);
  record.record_update_time = Member(item, "SysUpdateTime");
  record.name_remarks = Member(item, "Remark");
  record.is_regist_remind = FlagText(item["Tooltip"]);
  record.registrant_organization = Member(item, "Org");
  record.registrant_name = Member(item, "Name");
  record.my_group = Member(item, "GroupName");
  record.varnel_id = account;
  record.name_server = NameServers(item);
  record.status = StatusText(item);
  return record;
}

// The call's failure text is appended whether or not it answered; an empty one adds nothing.
bool DomainSync::CallEndpoint(const std::string& url, Json::Value* reply) {
  std::u16string failure;
  const bool answered = RegistrarApi::CallDomainEndpoint(url, reply, stop_, &failure);
  AppendLog(failure);
  return answered;
}

void DomainSync::AppendLog(const std::u16string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  log_ += text;
}

// account_ and current_account_ stay as they are, so current_account still names the last account.
void DomainSync::ClearAccountState() {
  remote_times_.clear();
  changed_ids_.clear();
  new_ids_.clear();
  removed_ids_.clear();
  new_records_.clear();
  changed_records_.clear();
}

void DomainSync::SetCurrentAccount(const std::u16string& varnel_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  current_account_ = varnel_id;
}

// A null "msg" reads as a page with no records, and any other non-array throws. The static empty
// array keeps the returned reference valid.
const Json::Value& DomainSync::Records(const Json::Value& reply) {
  static const Json::Value kNoRecords(Json::arrayValue);
  const Json::Value& records = reply["msg"];
  if (records.isNull()) return kNoRecords;
  if (!records.isArray()) throw MalformedReply("the domain records are not an array");
  return records;
}

}  // namespace tessaro
