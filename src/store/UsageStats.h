#pragma once

#include <string>

// How often the features are used (statistics_use_info) and the account events
// (statistics_id_info). Failures are only logged.
namespace tessaro::UsageStats {

// Raises the counter of the item by one; an item without a row changes nothing.
void Bump(const std::u16string& item);

// Records an account event now: type "1" bound, "2" removed, "3" password verified.
void LogAccountEvent(const std::u16string& type, const std::u16string& account_id);

}  // namespace tessaro::UsageStats
