#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "query/RdapBases.h"
#include "query/WhoisResult.h"

// One RDAP domain lookup (RFC 7480-7484, 9082, 9083) at a registry's RDAP service, the way to
// the same WhoisResult when port 43 is gone. The waits and size limit are those of a WHOIS
// exchange (WhoisLimits).
namespace tessaro::RdapClient {

// Asks the service about the ASCII name and returns the WhoisState of the answer: registered
// with the record's fields and the base URL as the WHOIS server, 404 as not registered, 429 as
// the rate limit, anything else (no answer, another status, an unreadable or oversized body) as
// a network error. key is the name's server key, by which tests redirect the service.
int Query(std::u16string_view key, const RdapService& service, const std::string& ascii_name,
          std::int32_t extra_seconds, WhoisResult* result);

}  // namespace tessaro::RdapClient
