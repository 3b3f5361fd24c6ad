#include "store/TextRows.h"

#include "base/Log.h"
#include "base/Text.h"
#include "store/SqliteDb.h"

namespace tessaro {

std::string_view TextRow::Cell(int column) const {
  // The value itself is read without the connection's lock, which only this thread uses: one lock
  // a cell instead of two.
  sqlite3_value* value = sqlite3_column_value(statement_, column);
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  if (text == nullptr) return {};
  const std::string_view bytes(text, static_cast<size_t>(sqlite3_value_bytes(value)));
  if (IsValidUtf8(bytes)) return bytes;
  if (repaired_.size() <= static_cast<size_t>(column)) repaired_.resize(column + 1);
  repaired_[column] = Utf16ToUtf8(Utf8ToUtf16(bytes));
  return repaired_[column];
}

namespace TextRows {
namespace {

// A prepared statement that is finalized however the read ends.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    if (db != nullptr) sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr);
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// One read transaction around the reads, unless the connection is inside a transaction already:
// its reads then see that transaction's state.
class ReadTransaction {
 public:
  explicit ReadTransaction(sqlite3* db)
      : db_(db != nullptr && sqlite3_get_autocommit(db) != 0 ? db : nullptr) {
    if (db_ != nullptr && sqlite3_exec(db_, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK) {
      db_ = nullptr;
    }
  }
  ~ReadTransaction() {
    if (db_ != nullptr) sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
  }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  sqlite3* db_;
};

// Steps the statement through its rows. True when it reached its end or the visit stopped it.
bool StepRows(sqlite3_stmt* statement, const TextRowVisit& visit) {
  TextRow row(statement);
  int code;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    if (!visit(row)) return true;
  }
  return code == SQLITE_DONE;
}

bool Fail(sqlite3* db, const std::string& sql, const char* failure) {
  if (db != nullptr) SqliteDb::NoteResult(sqlite3_errcode(db));
  Log::Error("SQL: " + sql + " Sqlite3: " + (db != nullptr ? sqlite3_errmsg(db) : "no database"));
  if (failure != nullptr) Log::Error(failure);
  return false;
}

}  // namespace

bool ForEach(const std::string& sql, const TextRowVisit& visit, const char* failure) {
  sqlite3* db = SqliteDb::TryHandle();
  ReadTransaction transaction(db);
  Statement statement(db, sql);
  if (statement.get() == nullptr || !StepRows(statement.get(), visit)) {
    return Fail(db, sql, failure);
  }
  return true;
}

bool ForEachRowId(const std::string& sql, const std::vector<int>& row_ids,
                  const TextRowVisit& visit, const char* failure) {
  sqlite3* db = SqliteDb::TryHandle();
  ReadTransaction transaction(db);
  Statement statement(db, sql);
  if (statement.get() == nullptr) return Fail(db, sql, failure);
  bool go_on = true;
  const TextRowVisit visit_until_stopped = [&](const TextRow& row) {
    go_on = visit(row);
    return go_on;
  };
  for (int row_id : row_ids) {
    sqlite3_reset(statement.get());
    if (sqlite3_bind_int(statement.get(), 1, row_id) != SQLITE_OK ||
        !StepRows(statement.get(), visit_until_stopped)) {
      return Fail(db, sql, failure);
    }
    if (!go_on) break;
  }
  return true;
}

}  // namespace TextRows
}  // namespace tessaro
