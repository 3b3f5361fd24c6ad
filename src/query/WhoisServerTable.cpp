/*
 * Looks up a suffix's WHOIS server by exact key, taking the first match in table order, and
 * answers two fixed questions about a server or a suffix.
 */
#include "query/WhoisServerTable.h"

#include <algorithm>

namespace tessaro::WhoisServerTable {

// A linear scan over the 27 rows, so a key listed twice resolves to its first row.
const Row* Find(std::u16string_view key) {
  const auto it =
      std::find_if(kRows.begin(), kRows.end(), [key](const Row& row) { return row.key == key; });
  return it == kRows.end() ? nullptr : &*it;
}

bool TakesEqualsPrefix(std::string_view server) {
  return server == kVerisignServer || server == kNameServer || server == kCcServer;
}

bool IsThinKey(std::u16string_view key) {
  return key == u".com" || key == u".net" || key == u".cc" || key == u".tv";
}

}  // namespace tessaro::WhoisServerTable
