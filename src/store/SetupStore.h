#pragma once

#include <string>

// The settings: one text value per key in the table system_setup. Keys exist from delivery on;
// nothing here creates one. A flag is on exactly when its value is "1". UI thread.
namespace tessaro::SetupStore {

// The value of the key; empty when the key has no row, the value is NULL or the read fails.
std::u16string GetSetupValue(const std::u16string& key);

// Sets the value of an existing key. True when SQLite reports success, also when no row matched;
// false (logged "SetSetupValue error:") otherwise.
bool SetSetupValue(const std::u16string& key, const std::u16string& value);

// "remind_begin_days" as a number, 0 when missing or malformed. The expiry windows accept only
// kMinRemindDays to kMaxRemindDays.
int RemindBeginDays();
inline constexpr int kMinRemindDays = 1;
inline constexpr int kMaxRemindDays = 60;

}  // namespace tessaro::SetupStore
