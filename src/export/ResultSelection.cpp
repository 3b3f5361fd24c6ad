/*
 * Chooses the results an export takes: every index in order, or only those judged unregistered.
 */
#include "export/ResultSelection.h"

#include <numeric>

#include "query/WhoisState.h"

namespace tessaro::ResultSelection {

std::vector<size_t> AllIndexes(size_t count) {
  std::vector<size_t> indexes(count);
  std::iota(indexes.begin(), indexes.end(), size_t{0});
  return indexes;
}

bool IsUnregistered(const WhoisResult& result) {
  // A state the query ended with decides alone; only a stored row is judged by its text.
  if (result.state != kWhoisNoOutcome) return result.state == kWhoisUnregistered;
  return result.registrant_status == kUnregisteredText;
}

std::vector<size_t> UnregisteredIndexes(const std::vector<WhoisResult>& results) {
  std::vector<size_t> indexes;
  for (size_t i = 0; i < results.size(); ++i) {
    if (IsUnregistered(results[i])) indexes.push_back(i);
  }
  return indexes;
}

}  // namespace tessaro::ResultSelection
