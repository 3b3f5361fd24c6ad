#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessaro {

// One result row: column name to value, both UTF-16. A NULL name or value is the empty text;
// where two columns share a name the first one wins. Asking for a column the row does not hold
// gives the empty text. A row has a handful of columns, so a flat list in column order is
// searched faster than a tree is built.
class RowMap {
 public:
  // Adds a column; a later column of a name the row already holds is never found.
  void Add(std::u16string name, std::u16string value);
  // The value of the column at this position, for a row read anew with the same columns.
  std::u16string& ValueAt(size_t column) { return columns_[column].second; }
  const std::u16string& Get(const std::u16string& name) const;
  bool Has(const std::u16string& name) const;
  size_t size() const { return columns_.size(); }

 private:
  const std::u16string* Find(const std::u16string& name) const;

  std::vector<std::pair<std::u16string, std::u16string>> columns_;
};

// Called once per row by SqliteDb::Query with the caller's user pointer. The row lives only for
// the call; copy what you keep. Returning 0 continues, anything else abandons the statement.
using RowCallback = int (*)(void* user, const RowMap* row);

}  // namespace tessaro
