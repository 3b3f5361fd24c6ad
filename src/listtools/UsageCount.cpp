/*
 * Raises a usage counter, and logs a std::runtime_error from UsageStats::Bump instead of passing
 * it on.
 */
#include "listtools/UsageCount.h"

#include <stdexcept>

#include "base/Log.h"
#include "store/UsageStats.h"

namespace tessaro::UsageCount {

void Add(const std::u16string& item) {
  try {
    UsageStats::Bump(item);
  } catch (const std::runtime_error&) {
    Log::Error("Bump() error!");
  }
}

}  // namespace tessaro::UsageCount
