#pragma once

#include <string>

// The usage counters of the list tools.
namespace tessaro::UsageCount {

// Raises the counter of the item (UsageStats::Bump). A database that cannot be opened only loses
// the count: a statistic never stops the work the user asked for.
void Add(const std::u16string& item);

}  // namespace tessaro::UsageCount
