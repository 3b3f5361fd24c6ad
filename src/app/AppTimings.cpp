/*
 * A function-local static gives one shared instance, built on first use.
 */
#include "app/AppTimings.h"

namespace tessaro {

AppTimings& AppTimings::Instance() {
  static AppTimings timings;
  return timings;
}

}  // namespace tessaro
