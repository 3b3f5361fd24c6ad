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

namespace {

// How one level of InTransaction begins and ends. The outermost level takes the write lock at
// once (BEGIN IMMEDIATE), so it never fails half-way when another writer came first; a level
// inside another is a savepoint, which undoes only its own work.
struct TransactionTexts {
  const char16_t* begin;
  const char16_t* commit;
  const char16_t* rollback;
};
constexpr TransactionTexts kOutermost{u"BEGIN IMMEDIATE TRANSACTION;", u"COMMIT TRANSACTION;",
                                      u"ROLLBACK;"};
constexpr TransactionTexts kNested{u"SAVEPOINT nested;", u"RELEASE nested;",
                                   u"ROLLBACK TO nested; RELEASE nested;"};

}  // namespace

bool InTransaction(const std::function<bool()>& work) {
  sqlite3* db = SqliteDb::TryHandle();
  const TransactionTexts& texts =
      (db != nullptr && sqlite3_get_autocommit(db) == 0) ? kNested : kOutermost;
  if (SqliteDb::Exec(db, texts.begin) != SQLITE_OK) return false;
  bool done = false;
  try {
    done = work();
  } catch (...) {
    SqliteDb::Exec(db, texts.rollback);
    throw;
  }
  if (done && SqliteDb::Exec(db, texts.commit) == SQLITE_OK) return true;
  // A failed COMMIT leaves the transaction open; ROLLBACK ends it either way.
  SqliteDb::Exec(db, texts.rollback);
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
