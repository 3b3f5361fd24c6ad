/*
 * Keeps the bound registrar accounts in two places that must agree: the account_info table and a
 * process-wide list that the first LockedList fills from it. Every read or change of the list goes
 * through LockedList, which holds the list mutex for its lifetime; Load rereads the table without
 * the lock and then swaps the result in. Add and Remove write inside a StoreSql transaction and
 * change the list only when it succeeds, while the time setters change the list first and the row
 * after. The list holds passwords scrambled, and the table holds them enciphered.
 */
#include "registrar/AccountStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "base/Log.h"
#include "base/Text.h"
#include "registrar/RegistrarApi.h"
#include "registrar/StoredPassword.h"
#include "store/LocalTime.h"
#include "store/SqlText.h"
#include "store/SqliteDb.h"
#include "store/StoreSql.h"
#include "store/UsageStats.h"

namespace tessaro::AccountStore {
namespace {

// The column order matches the indexes ReadAccounts uses: 0 id, 1 password blob, 2 update time, 3
// synchronisation time.
constexpr char kLoadSql[] =
    "SELECT varnel_id, password, update_time, synchronization_time FROM account_info;";
constexpr char kRemoveFailure[] = "DeleteFromMyDomainName() error:";

struct AccountList {
  std::mutex mutex;
  bool loaded = false;
  std::vector<AccountRecord> records;
};

// A function-local static is built once, thread-safely, on the first call, so the mutex exists
// before anyone locks it.
AccountList& List() {
  static AccountList list;
  return list;
}

// The database connection, or null (logged) when the file cannot be opened.
sqlite3* Database() {
  sqlite3* db = SqliteDb::TryHandle();
  if (db == nullptr) Log::Error("SqliteDb::Handle() error!");
  return db;
}

// The UTF-16 form goes through SqlText::Quote, for splicing into the single-quoted literals below.
std::u16string Quoted(const std::string& utf8) { return SqlText::Quote(Utf8ToUtf16(utf8)); }

// Reads account_info into records; false when the statement cannot be prepared.
bool ReadAccounts(std::vector<AccountRecord>* records) {
  sqlite3* db = Database();
  if (db == nullptr) return false;
  sqlite3_stmt* statement = nullptr;
  const int prepared = sqlite3_prepare_v2(db, kLoadSql, -1, &statement, nullptr);
  if (prepared != SQLITE_OK) {
    SqliteDb::ReportPrepareError(kLoadSql, prepared);
    return false;
  }
  // The loop ends at SQLITE_DONE. Any other non-row result is reported once and stops the read,
  // keeping the rows already taken, and the function still returns true.
  for (int step = sqlite3_step(statement); step != SQLITE_DONE; step = sqlite3_step(statement)) {
    if (step != SQLITE_ROW) {
      SqliteDb::CheckStep(step);
      break;
    }
    const std::string varnel_id = SqliteDb::ColumnText(statement, 0);
    // The first row of an id in table order wins; a later row with the same id is skipped.
    const bool repeated =
        std::any_of(records->begin(), records->end(),
                    [&](const AccountRecord& r) { return r.varnel_id == varnel_id; });
    if (repeated) continue;
    // The password column is read as a blob with its explicit length, so zero bytes survive; an
    // empty blob comes back as null with zero bytes and gives an empty string.
    const auto* blob = static_cast<const char*>(sqlite3_column_blob(statement, 1));
    const std::string stored(blob == nullptr ? "" : blob,
                             static_cast<size_t>(sqlite3_column_bytes(statement, 1)));
    // The stored form is deciphered and scrambled again at once, so the plain password is never
    // kept in the list.
    records->push_back({varnel_id, RegistrarApi::ScrambleText(StoredPassword::Decipher(stored)),
                        SqliteDb::ColumnText(statement, 2), SqliteDb::ColumnText(statement, 3)});
  }
  if (sqlite3_finalize(statement) != SQLITE_OK) SqliteDb::ReportFinalizeError();
  return true;
}

// The loaded list under its lock.
class LockedList {
 public:
  // lock_ is the only member, so it is taken before the body runs. Concurrent first users
  // therefore read the table once.
  LockedList() : lock_(List().mutex) {
    if (!List().loaded) {
      // The flag is set before the read, so a failed read is not retried by later accesses; only
      // Load reads the table again.
      List().loaded = true;
      ReadAccounts(&List().records);
    }
  }
  // The reference is valid only while this LockedList lives; Accounts copies it before its
  // temporary ends.
  std::vector<AccountRecord>& records() { return List().records; }
  AccountRecord* Find(const std::string& varnel_id) {
    for (AccountRecord& record : records()) {
      if (record.varnel_id == varnel_id) return &record;
    }
    return nullptr;
  }

 private:
  std::lock_guard<std::mutex> lock_;
};

// Queries the table, not the list, so it sees rows another process has written; Add calls it
// inside its transaction.
bool IsBound(const std::string& varnel_id) {
  return StoreSql::Count(u"SELECT count(*) FROM account_info WHERE varnel_id = '" +
                         Quoted(varnel_id) + u"';") > 0;
}

// The id is spliced in quoted, while the enciphered password is bound as parameter 1 because it is
// binary. Both times start empty, which makes the account's next synchronisation a full download.
bool InsertRow(const std::string& varnel_id, const std::string& blob) {
  sqlite3* db = Database();
  if (db == nullptr) return false;
  const std::string sql =
      "INSERT INTO account_info(varnel_id, password, update_time, synchronization_time) "
      "VALUES('" +
      Utf16ToUtf8(Quoted(varnel_id)) + "', ?, '', '');";
  sqlite3_stmt* statement = nullptr;
  const int prepared = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  if (prepared != SQLITE_OK) {
    SqliteDb::ReportPrepareError(sql, prepared);
    return false;
  }
  bool written = true;
  // A null destructor means SQLite does not copy the blob; the caller's string outlives the
  // statement, which is finalised below.
  if (sqlite3_bind_blob(statement, 1, blob.data(), static_cast<int>(blob.size()), nullptr) !=
      SQLITE_OK) {
    SqliteDb::ReportBindBlobError();
    written = false;
  }
  const int step = sqlite3_step(statement);
  if (step != SQLITE_DONE) {
    SqliteDb::CheckStep(step);
    written = false;
  }
  // When the step has already failed, finalize returns that same error, so the error is reported
  // only when nothing failed earlier.
  if (sqlite3_finalize(statement) != SQLITE_OK && written) {
    SqliteDb::ReportFinalizeError();
    written = false;
  }
  return written;
}

}  // namespace

std::vector<AccountRecord> Accounts() { return LockedList().records(); }

// Reading before taking the lock keeps other threads unblocked during the query. The list is then
// replaced whole, even by a partial read.
bool Load() {
  std::vector<AccountRecord> records;
  const bool read = ReadAccounts(&records);
  std::lock_guard<std::mutex> lock(List().mutex);
  List().loaded = true;
  List().records = std::move(records);
  return read;
}

int Count() { return static_cast<int>(LockedList().records().size()); }

bool Contains(const std::u16string& varnel_id) {
  return LockedList().Find(Utf16ToUtf8(varnel_id)) != nullptr;
}

// A single lock covers both the bounds check and the copy, so a concurrent Remove cannot shift the
// index between them.
std::optional<AccountEntry> Get(int index, bool with_password) {
  LockedList list;
  if (index < 0 || index >= static_cast<int>(list.records().size())) return std::nullopt;
  const AccountRecord& record = list.records()[index];
  return AccountEntry{
      Utf8ToUtf16(record.varnel_id),
      with_password ? Utf8ToUtf16(RegistrarApi::UnscrambleText(record.password)) : u"",
      Utf8ToUtf16(record.update_time), Utf8ToUtf16(record.synchronization_time)};
}

bool Add(const std::u16string& varnel_id, const std::u16string& password) {
  if (varnel_id.empty() || password.empty()) return false;
  const std::string id = Utf16ToUtf8(varnel_id);
  const std::string plain = Utf16ToUtf8(password);
  bool bound_elsewhere = false;
  {
    // The list lock is held across the transaction, so readers in this process see the row and the
    // entry appear together.
    LockedList list;
    const bool inserted = StoreSql::InTransaction([&] {
      bound_elsewhere = IsBound(id);
      return !bound_elsewhere && InsertRow(id, StoredPassword::Encipher(plain));
    });
    // The list gets the scrambled password, while the row got the enciphered one.
    if (inserted) list.records().push_back({id, RegistrarApi::ScrambleText(plain), "", ""});
    // The write failed without a duplicate, so neither table nor list changed and there is nothing
    // to reload.
    if (!inserted && !bound_elsewhere) return false;
  }
  // This runs outside the block because Load takes the list mutex itself, and calling it while a
  // LockedList still held that mutex would deadlock.
  if (bound_elsewhere) {
    Load();
    return false;
  }
  UsageStats::LogAccountEvent(u"1", varnel_id);
  return true;
}

bool Remove(const std::u16string& varnel_id) {
  const std::string id = Utf16ToUtf8(varnel_id);
  const std::u16string quoted = Quoted(id);
  {
    LockedList list;
    const bool deleted = StoreSql::InTransaction([&] {
      // The && stops at the first failed delete, and the transaction then rolls back; the
      // account's rows in my_domain_name go with it.
      return StoreSql::Exec(u"DELETE FROM account_info WHERE varnel_id = '" + quoted + u"';",
                            kRemoveFailure) &&
             StoreSql::Exec(u"DELETE FROM my_domain_name WHERE varnel_id = '" + quoted + u"';",
                            kRemoveFailure);
    });
    if (!deleted) return false;
    std::vector<AccountRecord>& records = list.records();
    // Only the first match is erased: the list holds each id once, because ReadAccounts skips
    // repeats and Add refuses bound ids.
    for (auto it = records.begin(); it != records.end(); ++it) {
      if (it->varnel_id == id) {
        records.erase(it);
        break;
      }
    }
  }
  UsageStats::LogAccountEvent(u"2", varnel_id);
  return true;
}

bool VerifyAccount(std::u16string* message, const std::u16string& varnel_id,
                   const std::u16string& password) {
  std::string key;
  // The key from the first call is the input of the password check.
  if (!RegistrarApi::GetUserPasswordKey(varnel_id, &key, message)) return false;
  if (!RegistrarApi::CheckPassword(key, message, varnel_id, password)) return false;
  UsageStats::LogAccountEvent(u"3", varnel_id);
  return true;
}

// The list is changed under its lock and the row afterwards without it. If the UPDATE fails, the
// list keeps the new value; DomainSync::Commit puts it back with RestoreTimes.
bool SetAccountUpdateTime(const std::string& update_time, const std::string& varnel_id) {
  {
    LockedList list;
    if (AccountRecord* record = list.Find(varnel_id)) record->update_time = update_time;
  }
  return StoreSql::Exec(u"UPDATE account_info SET update_time = '" + Quoted(update_time) +
                            u"' WHERE varnel_id = '" + Quoted(varnel_id) + u"';",
                        "SetAccountUpdateTime() error!");
}

bool SetAccountSynchronizationTime(const std::string& varnel_id) {
  // A single timestamp serves both list and row, so the two hold the same text.
  const std::u16string now = LocalTime::DateTimeText();
  {
    LockedList list;
    if (AccountRecord* record = list.Find(varnel_id)) {
      record->synchronization_time = Utf16ToUtf8(now);
    }
  }
  return StoreSql::Exec(u"UPDATE account_info SET synchronization_time = '" + now +
                            u"' WHERE varnel_id = '" + Quoted(varnel_id) + u"';",
                        "SetAccountSynchronizationTime() error!");
}

// Returns false both when the read fails and when no row matches; with no row, the outputs are
// left untouched.
bool StoredTimes(const std::u16string& varnel_id, std::u16string* update_time,
                 std::u16string* synchronization_time) {
  bool found = false;
  auto read = [&](const RowMap& row) {
    found = true;
    *update_time = row.Get(u"update_time");
    *synchronization_time = row.Get(u"synchronization_time");
  };
  return StoreSql::ForEachRow(
             u"SELECT update_time, synchronization_time FROM account_info WHERE varnel_id = '" +
                 SqlText::Quote(varnel_id) + u"' LIMIT 1;",
             &read, "StoredTimes() error!") &&
         found;
}

// Changes the list only and never writes the table.
void RestoreTimes(const std::string& varnel_id, const std::string& update_time,
                  const std::string& synchronization_time) {
  LockedList list;
  if (AccountRecord* record = list.Find(varnel_id)) {
    record->update_time = update_time;
    record->synchronization_time = synchronization_time;
  }
}

}  // namespace tessaro::AccountStore
