/*
 * Keeps one process-wide WhoisLimits behind a mutex for reading and replacing.
 */
#include "query/WhoisLimits.h"

#include <mutex>

namespace tessaro {
namespace {

std::mutex& LimitsMutex() {
  static std::mutex mutex;
  return mutex;
}

WhoisLimits& StoredLimits() {
  static WhoisLimits limits;
  return limits;
}

}  // namespace

WhoisLimits WhoisLimits::Current() {
  std::lock_guard lock(LimitsMutex());
  // Returns a copy, so a later Set leaves limits a caller already holds unchanged.
  return StoredLimits();
}

void WhoisLimits::Set(const WhoisLimits& limits) {
  std::lock_guard lock(LimitsMutex());
  StoredLimits() = limits;
}

}  // namespace tessaro
