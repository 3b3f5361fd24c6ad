#include "store/SqliteDb.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "base/Log.h"
#include "base/Text.h"
#include "store/DeliveredSchema.h"

namespace tessaro::SqliteDb {
namespace {

constexpr char kFileName[] = "sqlite.dll";
// The GUI and tessaro-cli may use the same file; a writer of the other process is waited for.
constexpr int kBusyTimeoutMs = 5000;

struct Connection {
  std::mutex mutex;
  sqlite3* db = nullptr;
  bool open = false;
};

Connection& TheConnection() {
  static Connection connection;
  return connection;
}

void CloseAtExit() {
  Connection& connection = TheConnection();
  if (!connection.open) return;
  sqlite3_close_v2(connection.db);
  connection.open = false;
}

std::u16string FromUtf8(const char* text) { return text == nullptr ? u"" : Utf8ToUtf16(text); }

void LogSqlError(const std::u16string& sql, char* message) {
  Log::Error(u"SQL: " + sql + u" Sqlite3: " + FromUtf8(message));
  sqlite3_free(message);
}

// A file that SQLite created just now, or one left empty, holds no schema object at all: it gets
// the delivered tables and rows, so a lost database never leaves the program without settings.
// A file that is not a database fails the count and is left alone.
void GiveDeliveredTablesIfEmpty(sqlite3* db) {
  if (Scalar(u"SELECT count(*) FROM sqlite_master;", db) != u"0") return;
  if (Exec(db, Utf8ToUtf16(DeliveredSchemaSql())) == SQLITE_OK) {
    Log::Info("Created the delivered tables in an empty database file");
  } else if (sqlite3_get_autocommit(db) == 0) {
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  }
}

int NoConnection(const std::u16string& sql) {
  Log::Error(u"SQL: " + sql + u" Sqlite3: " + FromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
  return SQLITE_CANTOPEN;
}

struct QueryContext {
  void* user;
  RowCallback callback;
  RowMap row;  // the column names are converted once; each row replaces only the values
};

int RowAdapter(void* context, int column_count, char** values, char** names) {
  if (context == nullptr || values == nullptr) return 0;
  auto* query = static_cast<QueryContext*>(context);
  RowMap& row = query->row;
  if (row.size() == 0) {
    for (int i = 0; i < column_count; ++i) row.Add(FromUtf8(names[i]), u"");
  }
  for (int i = 0; i < column_count; ++i) row.ValueAt(i) = FromUtf8(values[i]);
  return query->callback(query->user, &row);
}

}  // namespace

sqlite3* Handle() {
  Connection& connection = TheConnection();
  std::lock_guard lock(connection.mutex);
  if (connection.open) return connection.db;
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(kFileName, &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("");
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  connection.db = db;
  connection.open = true;
  std::atexit(CloseAtExit);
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
  const int code = sqlite3_exec(db, Utf16ToUtf8(sql).c_str(), nullptr, nullptr, &message);
  if (code != SQLITE_OK) LogSqlError(sql, message);
  return code;
}

int Query(void* user, const std::u16string& sql, sqlite3* db, RowCallback callback) {
  if (db == nullptr) return NoConnection(sql);
  QueryContext context{user, callback, {}};
  char* message = nullptr;
  const int code = sqlite3_exec(db, Utf16ToUtf8(sql).c_str(), RowAdapter, &context, &message);
  if (code != SQLITE_OK) LogSqlError(sql, message);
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
  const int code =
      sqlite3_get_table(db, Utf16ToUtf8(sql).c_str(), &table, &rows, &columns, &message);
  if (code != SQLITE_OK) {
    LogSqlError(sql, message);
    sqlite3_free_table(table);
    return u"";
  }
  std::u16string value = (rows > 0 && columns > 0) ? FromUtf8(table[columns]) : u"";
  sqlite3_free_table(table);
  return value;
}

int ReportPrepareError(const std::string& sql_utf8, int code) {
  Log::Error(u"SQL: " + Utf8ToUtf16(sql_utf8) + u" Sqlite3 return: " +
             Utf8ToUtf16(std::to_string(code)));
  return code;
}

void ReportBindBlobError() { Log::Error("Bind_blob() error!"); }

int CheckStep(int code) {
  if (code != SQLITE_ROW) Log::Error("Step() error!");
  return code;
}

void ReportFinalizeError() { Log::Error("finalize() error!"); }

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

}  // namespace tessaro::SqliteDb
