#include "store/SqliteDb.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "base/DataDir.h"
#include "base/Log.h"
#include "base/Text.h"
#include "store/DatabaseCheck.h"
#include "store/DeliveredSchema.h"

namespace tessaro::SqliteDb {
namespace {

// The calling thread's connection; the thread's end closes it.
class ThreadConnection {
 public:
  ThreadConnection() = default;
  ThreadConnection(const ThreadConnection&) = delete;
  ThreadConnection& operator=(const ThreadConnection&) = delete;
  ~ThreadConnection() { sqlite3_close_v2(db_); }

  sqlite3* db() const { return db_; }
  void set_db(sqlite3* db) { db_ = db; }

 private:
  sqlite3* db_ = nullptr;
};

thread_local ThreadConnection this_thread_connection;

std::atomic<bool> damage_seen = false;

// A damaged or foreign file is refused before anything is written to it: the connection, if
// any, is closed and the file stays as it is.
void RefuseIfDamaged(const std::filesystem::path& file, const std::string& reason, sqlite3* db) {
  if (reason.empty()) return;
  sqlite3_close(db);
  Log::Error("The database " + file.string() + " is damaged (" + reason + "); it is left as it is");
  throw DamagedDatabase(file.string(), reason);
}

// Called by SQLite while another connection holds the write lock. It looks again every
// millisecond (SQLite's own wait grows to 100 ms a look), so a write waiting behind a run of
// short transactions gets in at the first gap, and gives up kBusyTimeoutMs after the first call.
int WaitForTheWriteLock(void*, int calls) {
  thread_local std::chrono::steady_clock::time_point first_call;
  const auto now = std::chrono::steady_clock::now();
  if (calls == 0) first_call = now;
  if (now - first_call >= std::chrono::milliseconds(kBusyTimeoutMs)) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 1;
}

std::u16string FromUtf8(const char* text) { return text == nullptr ? u"" : Utf8ToUtf16(text); }

void LogSqlError(const std::u16string& sql, const char* message) {
  Log::Error(u"SQL: " + sql + u" Sqlite3: " + FromUtf8(message));
}

// A file that SQLite created just now, or one left empty, holds no schema object at all: it gets
// the delivered tables and rows, so a lost database never leaves the program without settings.
// The count is taken again under the write lock, since another thread or process may be doing
// the same. A file that is not a database fails the count and is left alone.
void GiveDeliveredTablesIfEmpty(sqlite3* db) {
  const std::u16string count_sql = u"SELECT count(*) FROM sqlite_master;";
  if (Scalar(count_sql, db) != u"0") return;
  if (Exec(db, u"BEGIN IMMEDIATE;") != SQLITE_OK) return;
  if (Scalar(count_sql, db) == u"0" && Exec(db, Utf8ToUtf16(DeliveredSchemaSql())) == SQLITE_OK &&
      Exec(db, u"COMMIT;") == SQLITE_OK) {
    Log::Info("Created the delivered tables in an empty database file");
    return;
  }
  if (sqlite3_get_autocommit(db) == 0) Exec(db, u"ROLLBACK;");
}

int NoConnection(const std::u16string& sql) {
  LogSqlError(sql, sqlite3_errstr(SQLITE_CANTOPEN));
  return SQLITE_CANTOPEN;
}

std::u16string ColumnUtf16(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return u"";
  return Utf8ToUtf16(std::string_view(text, sqlite3_column_bytes(statement, column)));
}

// Steps one prepared statement to its end, handing each row to the callback. The column names
// are converted once per statement; each row replaces only the values.
int RunStatement(sqlite3_stmt* statement, void* user, RowCallback callback) {
  RowMap row;
  const int columns = sqlite3_column_count(statement);
  for (int i = 0; i < columns; ++i) row.Add(FromUtf8(sqlite3_column_name(statement, i)), u"");
  for (;;) {
    const int step = sqlite3_step(statement);
    if (step == SQLITE_DONE) return SQLITE_OK;
    if (step != SQLITE_ROW) return step;
    for (int i = 0; i < columns; ++i) row.ValueAt(i) = ColumnUtf16(statement, i);
    if (callback(user, &row) != 0) return SQLITE_ABORT;
  }
}

}  // namespace

sqlite3* Handle() {
  if (sqlite3* db = this_thread_connection.db()) return db;
  sqlite3* db = nullptr;
  const std::filesystem::path file = DataDir::Path() / DataDir::kDatabaseFile;
  RefuseIfDamaged(file, DatabaseCheck::HeaderProblem(file), nullptr);
  // A connection belongs to the thread that opened it, so SQLite need not lock it for each call.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("");
  }
  sqlite3_busy_handler(db, WaitForTheWriteLock, nullptr);
  RefuseIfDamaged(file, DatabaseCheck::SchemaProblem(db), db);
  // Persistent in the file, which is known by now to be this program's database.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
  this_thread_connection.set_db(db);
  GiveDeliveredTablesIfEmpty(db);
  return db;
}

sqlite3* TryHandle() {
  try {
    return Handle();
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

int Exec(sqlite3* db, const std::u16string& sql) {
  if (db == nullptr) return NoConnection(sql);
  char* message = nullptr;
  const int code =
      NoteResult(sqlite3_exec(db, Utf16ToUtf8(sql).c_str(), nullptr, nullptr, &message));
  if (code != SQLITE_OK) LogSqlError(sql, message);
  sqlite3_free(message);
  return code;
}

int Query(void* user, const std::u16string& sql, sqlite3* db, RowCallback callback) {
  if (db == nullptr) return NoConnection(sql);
  const std::string text = Utf16ToUtf8(sql);
  const char* rest = text.c_str();
  int code = SQLITE_OK;
  while (code == SQLITE_OK && *rest != '\0') {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, rest, -1, &statement, &rest);
    if (statement == nullptr) continue;  // a failure, or only blanks and comments were left
    code = RunStatement(statement, user, callback);
    sqlite3_finalize(statement);
  }
  NoteResult(code);
  if (code != SQLITE_OK) {
    LogSqlError(sql, code == SQLITE_ABORT ? sqlite3_errstr(code) : sqlite3_errmsg(db));
  }
  return code;
}

std::u16string Scalar(const std::u16string& sql, sqlite3* db) {
  if (db == nullptr) {
    NoConnection(sql);
    return u"";
  }
  char** table = nullptr;
  int rows = 0;
  int columns = 0;
  char* message = nullptr;
  const int code = NoteResult(
      sqlite3_get_table(db, Utf16ToUtf8(sql).c_str(), &table, &rows, &columns, &message));
  if (code != SQLITE_OK) {
    LogSqlError(sql, message);
    sqlite3_free(message);
    sqlite3_free_table(table);
    return u"";
  }
  std::u16string value = (rows > 0 && columns > 0) ? FromUtf8(table[columns]) : u"";
  sqlite3_free_table(table);
  return value;
}

int NoteResult(int code) {
  if (DatabaseCheck::IsDamage(code)) damage_seen = true;
  return code;
}

bool DamageSeen() { return damage_seen; }

long long DataVersion() {
  sqlite3* db = TryHandle();
  if (db == nullptr) return 0;
  sqlite3_stmt* statement = nullptr;
  long long version = 0;
  if (sqlite3_prepare_v2(db, "PRAGMA data_version;", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    version = sqlite3_column_int64(statement, 0);
  }
  sqlite3_finalize(statement);
  return version;
}

int ReportPrepareError(const std::string& sql_utf8, int code) {
  NoteResult(code);
  Log::Error(u"SQL: " + Utf8ToUtf16(sql_utf8) + u" Sqlite3 return: " +
             Utf8ToUtf16(std::to_string(code)));
  return code;
}

void ReportBindBlobError() { Log::Error("Bind_blob() error!"); }

int CheckStep(int code) {
  NoteResult(code);
  if (code != SQLITE_ROW) Log::Error("Step() error!");
  return code;
}

void ReportFinalizeError() { Log::Error("finalize() error!"); }

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

}  // namespace tessaro::SqliteDb
