#pragma once

#include <string>
#include <string_view>
#include <vector>

// Redirection of RDAP traffic from TESSARO_RDAP_SERVERS, a comma-separated list of NAME=ORIGIN
// where NAME is a server key (".com", ...) or the host name of a registry's RDAP base URL, and
// ORIGIN is "http://HOST[:PORT]" or "https://HOST[:PORT]". The client then asks ORIGIN instead,
// with the base URL's path. Used by tests and local relays.
namespace tessaro::RdapServerOverrides {

// The base URL to ask for a server key whose registry's RDAP base URL is `base`: the base itself
// unless the key or the base's host is redirected. The variable is read on first use.
std::string Redirect(std::string_view key, std::string_view base);

// Reads the variable again (for tests that start their servers after the first query).
void Reload();

// The entries of the variable that are skipped as malformed, as written.
std::vector<std::string> IgnoredEntries();

}  // namespace tessaro::RdapServerOverrides
