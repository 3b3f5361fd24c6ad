#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Rows read straight as UTF-8, for the work that reads many rows and hands their text on
// unchanged (exports, listings): one prepared statement stepped inside one read transaction, so
// every row comes from the same state of the file, and no text is converted to UTF-16 and back.
namespace tessaro {

// The row a statement stands on. Valid only during the visit that gets it.
class TextRow {
 public:
  explicit TextRow(sqlite3_stmt* statement) : statement_(statement) {}
  TextRow(const TextRow&) = delete;
  TextRow& operator=(const TextRow&) = delete;

  // The column's text, empty for NULL; numbers as SQLite writes them. Bytes that are no UTF-8
  // (another program's writes) become U+FFFD as the UTF-16 readers make them, so the text is
  // always well-formed.
  std::string_view Cell(int column) const;

 private:
  sqlite3_stmt* statement_;
  mutable std::vector<std::string> repaired_;  // per column, for text that was no UTF-8
};

// Called for every row; returning false ends the read early (no failure).
using TextRowVisit = std::function<bool(const TextRow& row)>;

namespace TextRows {

// Runs the statement (UTF-8 SQL without parameters) through this thread's connection and visits
// its rows in order. False after logging failure (unless null) when it could not be prepared or
// stepped to its end.
bool ForEach(const std::string& sql, const TextRowVisit& visit, const char* failure);

// Runs the statement once for each row id, bound to its parameter ?1, visiting the row it finds
// (none for a rowid that is gone), in the order of the list.
bool ForEachRowId(const std::string& sql, const std::vector<int>& row_ids,
                  const TextRowVisit& visit, const char* failure);

}  // namespace TextRows
}  // namespace tessaro
