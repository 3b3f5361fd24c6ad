#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "query/WhoisResult.h"

// Which query results an export takes, shared by the TXT and the Excel exports.
namespace tessaro::ResultSelection {

// The registrant status of a result whose domain is free to register (state text 606).
inline constexpr std::u16string_view kUnregisteredText = u"未注册";

// Indexes 0 to count - 1.
std::vector<size_t> AllIndexes(size_t count);

// Whether the domain is free to register: by the state a query ended with, or, for a stored row
// that has no state, by its registrant status being exactly kUnregisteredText. A query result is
// never judged by its text, which a damaged string file may lack.
bool IsUnregistered(const WhoisResult& result);

// The indexes, in list order, of the unregistered results.
std::vector<size_t> UnregisteredIndexes(const std::vector<WhoisResult>& results);

}  // namespace tessaro::ResultSelection
