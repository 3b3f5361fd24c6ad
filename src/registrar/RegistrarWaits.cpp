/*
 * Keeps one process-wide set of waits behind a mutex; Get returns a copy, so a request keeps its
 * values while another thread calls Set.
 */
#include "registrar/RegistrarWaits.h"

#include <mutex>

namespace tessaro::RegistrarWaits {
namespace {

std::mutex& ValuesMutex() {
  static std::mutex mutex;
  return mutex;
}

Values& Current() {
  static Values values;
  return values;
}

}  // namespace

Values Get() {
  std::lock_guard<std::mutex> lock(ValuesMutex());
  return Current();
}

void Set(const Values& values) {
  std::lock_guard<std::mutex> lock(ValuesMutex());
  Current() = values;
}

}  // namespace tessaro::RegistrarWaits
