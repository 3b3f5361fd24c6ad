#pragma once

#include <string>
#include <string_view>

#include "base/Text.h"
#include "store/SqliteDb.h"

namespace tessaro::test {

// How often the item of statistics_use_info ("see_my_domain", "whois_search", ...) has been
// counted, as the database holds it now; 0 for an item without a row.
inline int UsageCount(std::u16string_view item) {
  const std::u16string times = SqliteDb::Scalar(
      u"SELECT times FROM statistics_use_info WHERE item = '" + std::u16string(item) + u"';",
      SqliteDb::Handle());
  return times.empty() ? 0 : std::stoi(Utf16ToUtf8(times));
}

}  // namespace tessaro::test
