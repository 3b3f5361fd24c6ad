#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

// The RDAP service of a registry: its base URL (ending in "/") and whether port 43 is gone.
struct RdapService {
  std::string base;
  bool rdap_only = false;

  bool operator==(const RdapService&) const = default;
};

// The RDAP services of the WHOIS server table's registries by server key, from
// "res/rdap.str". Loaded once per process with the WHOIS rules, before any query; read by every
// worker thread afterwards.
namespace RdapBases {

// Reads "res/rdap.str" (relative to the working directory) and replaces the table. A missing
// file leaves no RDAP services, without any message.
void Load();
// The table as read from the lines of such a file: KEY=URL, optionally followed by a blank and
// "rdap-only"; "//" starts a comment line. Lines that are not a key and an http or https URL are
// skipped.
void LoadLines(const std::vector<std::u16string>& lines);

// The service of a server key, if its registry has one.
std::optional<RdapService> Find(std::u16string_view key);

}  // namespace RdapBases

}  // namespace tessaro
