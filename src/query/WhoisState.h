#pragma once

namespace tessaro {

// The result of one WHOIS query. Its display text is StrRes 600 + state. Only kNetworkError is
// transient: callers retry it, every other state is final.
enum WhoisState : int {
  kWhoisNoOutcome = -1,  // no query has ended for the result: not queried, or being queried
  kWhoisRegistered = 0,
  kWhoisEmptyName = 2,
  kWhoisMalformed = 3,
  kWhoisUnsupportedSuffix = 4,
  kWhoisNetworkError = 5,
  kWhoisUnregistered = 6,
  kWhoisInAuditing = 7,
  kWhoisReserved = 8,
  kWhoisTvUnrecognized = 9,
  kWhoisLimitExceeded = 10,
};

}  // namespace tessaro
