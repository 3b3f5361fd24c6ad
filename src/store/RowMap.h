#pragma once

#include <map>
#include <string>

namespace tessaro {

// One result row: column name to value, both UTF-16. A NULL name or value is the empty text;
// where two columns share a name the first one wins. Asking for a column the row does not hold
// gives the empty text.
class RowMap {
 public:
  // Adds a column unless the row already holds one of that name.
  void Add(std::u16string name, std::u16string value);
  const std::u16string& Get(const std::u16string& name) const;
  bool Has(const std::u16string& name) const { return values_.count(name) != 0; }
  size_t size() const { return values_.size(); }

 private:
  std::map<std::u16string, std::u16string> values_;
};

// Called once per row by SqliteDb::Query with the caller's user pointer. The row lives only for
// the call; copy what you keep. Returning 0 continues, anything else abandons the statement.
using RowCallback = int (*)(void* user, const RowMap* row);

}  // namespace tessaro
