/*
 * Formats local time from the clock that a test has fixed, or else from the system clock. It can
 * first shift the time by whole calendar days.
 */
#include "store/LocalTime.h"

#include <atomic>

#include "base/Text.h"

namespace tessaro::LocalTime {
namespace {

std::atomic<std::time_t> fixed_now{0};

std::u16string Format(int days_ahead, const char* format) {
  const std::time_t fixed = fixed_now.load();
  const std::time_t now = fixed != 0 ? fixed : std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (days_ahead != 0) {
    // Calendar days: the same clock time N days on, whatever daylight saving does between.
    local.tm_mday += days_ahead;
    // -1 makes mktime work out daylight saving for the new date. mktime also rolls an overflowing
    // day over, so Jan 30 plus 5 gives Feb 4.
    local.tm_isdst = -1;
    std::mktime(&local);
  }
  char buffer[32];
  std::strftime(buffer, sizeof buffer, format, &local);
  return Utf8ToUtf16(buffer);
}

}  // namespace

std::u16string DateTimeText(int days_ahead) { return Format(days_ahead, "%Y-%m-%d %H:%M:%S"); }

std::u16string DateText(int days_ahead) { return Format(days_ahead, "%Y-%m-%d"); }

void FixNow(std::time_t now) { fixed_now.store(now); }

}  // namespace tessaro::LocalTime
