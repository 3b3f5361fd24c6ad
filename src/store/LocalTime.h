#pragma once

#include <ctime>
#include <string>

// Local times as the database holds them, so that dates compare as text. Tests may fix the
// clock; everything else reads the system clock.
namespace tessaro::LocalTime {

// Now plus the given number of calendar days, as "%Y-%m-%d %H:%M:%S".
std::u16string DateTimeText(int days_ahead = 0);
// Today plus the given number of calendar days, as "%Y-%m-%d".
std::u16string DateText(int days_ahead = 0);

// Makes the clock stand at that moment (tests), or go with the system clock again (0).
void FixNow(std::time_t now);

}  // namespace tessaro::LocalTime
