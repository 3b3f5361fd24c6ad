/*
 * A linear lookup over the columns in the order they were added: Find returns the first match, and
 * Get and Has both build on it.
 */
#include "store/RowMap.h"

namespace tessaro {

void RowMap::Add(std::u16string name, std::u16string value) {
  columns_.emplace_back(std::move(name), std::move(value));
}

const std::u16string* RowMap::Find(const std::u16string& name) const {
  for (const auto& [column, value] : columns_) {
    if (column == name) return &value;
  }
  return nullptr;
}

const std::u16string& RowMap::Get(const std::u16string& name) const {
  // Static, so the reference returned for a missing column stays valid after the call.
  static const std::u16string kEmpty;
  const std::u16string* value = Find(name);
  return value == nullptr ? kEmpty : *value;
}

bool RowMap::Has(const std::u16string& name) const { return Find(name) != nullptr; }

}  // namespace tessaro
