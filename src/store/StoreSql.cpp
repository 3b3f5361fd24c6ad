#include "store/StoreSql.h"

#include "store/SetupStore.h"
#include "store/SqlText.h"

namespace tessaro::StoreSql {

int Count(const std::u16string& sql) {
  return SqlText::ParseDecimal(SqliteDb::Scalar(sql, SqliteDb::TryHandle()));
}

bool Exec(const std::u16string& sql, const char* failure) {
  if (SqliteDb::Exec(SqliteDb::TryHandle(), sql) == SQLITE_OK) return true;
  Log::Error(failure);
  return false;
}

bool InTransaction(const std::function<bool()>& work) {
  sqlite3* db = SqliteDb::TryHandle();
  if (SqliteDb::Exec(db, u"BEGIN TRANSACTION;") != SQLITE_OK) return false;
  if (work() && SqliteDb::Exec(db, u"COMMIT TRANSACTION;") == SQLITE_OK) return true;
  SqliteDb::Exec(db, u"ROLLBACK;");
  return false;
}

bool AppendColumn(const std::u16string& sql, const std::u16string& column, const char* failure,
                  std::vector<std::u16string>* values) {
  auto append = [&](const RowMap& row) { values->push_back(row.Get(column)); };
  return ForEachRow(sql, &append, failure);
}

void AppendRowIds(const std::u16string& sql, const char* failure, std::vector<int>* row_ids) {
  auto append = [row_ids](const RowMap& row) {
    row_ids->push_back(SqlText::ParseDecimal(row.Get(u"rowid")));
  };
  ForEachRow(sql, &append, failure);
}

bool RemindDays(int* days) {
  *days = SetupStore::RemindBeginDays();
  return *days >= SetupStore::kMinRemindDays && *days <= SetupStore::kMaxRemindDays;
}

}  // namespace tessaro::StoreSql
