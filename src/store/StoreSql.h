#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "store/RowMap.h"
#include "store/SqliteDb.h"

// How the domain stores run their statements: through the calling thread's connection, adding
// the operation's own log line when a statement fails.
namespace tessaro::StoreSql {

// A count(*) statement's value; 0 when it fails.
int Count(const std::u16string& sql);

// Runs a statement without rows; on failure also logs failure. True on success.
bool Exec(const std::u16string& sql, const char* failure);

// Runs a statement and calls row_handler(const RowMap&) for every row; on failure also logs
// failure (unless null). True on success.
template <typename RowHandler>
bool ForEachRow(const std::u16string& sql, RowHandler* row_handler, const char* failure) {
  const int code =
      SqliteDb::Query(row_handler, sql, SqliteDb::TryHandle(), [](void* user, const RowMap* row) {
        (*static_cast<RowHandler*>(user))(*row);
        return 0;
      });
  if (code == SQLITE_OK) return true;
  if (failure != nullptr) Log::Error(failure);
  return false;
}

// Runs work inside one transaction of this thread's connection, holding the database's write
// lock from the start (other writers wait up to SqliteDb::kBusyTimeoutMs). False, and rolled
// back, when the transaction cannot begin or commit or work returns false; rolled back and
// rethrown when work throws. Called inside another InTransaction it undoes only its own work.
// Every transaction of the program goes through here.
bool InTransaction(const std::function<bool()>& work);

// Appends the text of the named column of every row. True on success.
bool AppendColumn(const std::u16string& sql, const std::u16string& column, const char* failure,
                  std::vector<std::u16string>* values);
// Appends the "rowid" column of every row as a number.
void AppendRowIds(const std::u16string& sql, const char* failure, std::vector<int>* row_ids);

// Whether "remind_begin_days" holds a number the expiry windows accept (1 to 60); the number
// goes to days.
bool RemindDays(int* days);

}  // namespace tessaro::StoreSql
