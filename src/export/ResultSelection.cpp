#include "export/ResultSelection.h"

#include <numeric>

namespace tessaro::ResultSelection {

std::vector<size_t> AllIndexes(size_t count) {
  std::vector<size_t> indexes(count);
  std::iota(indexes.begin(), indexes.end(), size_t{0});
  return indexes;
}

std::vector<size_t> UnregisteredIndexes(const std::vector<WhoisResult>& results) {
  std::vector<size_t> indexes;
  for (size_t i = 0; i < results.size(); ++i) {
    if (results[i].registrant_status == kUnregisteredText) indexes.push_back(i);
  }
  return indexes;
}

}  // namespace tessaro::ResultSelection
