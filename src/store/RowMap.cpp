#include "store/RowMap.h"

namespace tessaro {

void RowMap::Add(std::u16string name, std::u16string value) {
  values_.emplace(std::move(name), std::move(value));
}

const std::u16string& RowMap::Get(const std::u16string& name) const {
  static const std::u16string kEmpty;
  const auto found = values_.find(name);
  return found == values_.end() ? kEmpty : found->second;
}

}  // namespace tessaro
