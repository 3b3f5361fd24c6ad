#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "store/ReminderEntry.h"

// The expiry reminders: when they come, what they count and what they say, from the settings
// "expire_remind", "remind_begin_days" and "remind_interval_time" and the two domain stores.
// UI thread (the stores' counts use the calling thread's connection).
namespace tessaro::Reminders {

inline constexpr int kMinIntervalHours = 1;
inline constexpr int kMaxIntervalHours = 48;

// How often to remind: "remind_interval_time" hours. None when reminders are off, or when the
// number of days or of hours is out of range (logged "Remind begin days info error!" or
// "Remind interval time info error!"): then there is no reminder until the settings are mended.
std::optional<std::chrono::milliseconds> Period();

// The owned and the followed domains that expire within "remind_begin_days" or have expired;
// a count that fails counts 0.
struct DueCounts {
  int owned = 0;
  int followed = 0;
  bool Any() const { return owned > 0 || followed > 0; }
};
DueCounts CountDue();

// What the pop-up says: a line for owned domains, one for followed ones and the hint to look.
std::u16string MessageText(const DueCounts& counts);

// Every due domain, the owned ones first, each kind from the earliest expiry date on.
std::vector<ReminderEntry> DueEntries();

}  // namespace tessaro::Reminders
