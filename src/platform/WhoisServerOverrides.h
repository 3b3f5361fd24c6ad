#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Redirection of WHOIS traffic from TESSARO_WHOIS_SERVERS, a comma-separated list of
// NAME=HOST[:PORT] where NAME is a server key (".com", "--.cn", ...) or a host name the client
// would connect to. The client then connects to HOST:PORT (port 43 when absent) instead, still
// sending exactly what it would have sent. Used by tests and local relays.
namespace tessaro::WhoisServerOverrides {

struct Target {
  std::string host;
  std::uint16_t port = 43;
};

// Parses the variable's text; entries that are not NAME=HOST[:PORT] with a port from 1 to 65535
// are logged and skipped.
std::map<std::string, Target> Parse(std::string_view text);

// The target for a server key or, failing that, for a host name; none when neither is
// redirected. The variable is read on first use.
std::optional<Target> Find(std::string_view key, std::string_view host);

// Reads the variable again (for tests that start their servers after the first query).
void Reload();

// The entries of the variable that are skipped as malformed, as written.
std::vector<std::string> IgnoredEntries();

}  // namespace tessaro::WhoisServerOverrides
