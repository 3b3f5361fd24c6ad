#pragma once

#include <chrono>

#include "query/WhoisLimits.h"

namespace tessaro::test {

// The WHOIS waits of the client tests: a silent server costs half a second, an exchange (port 43
// or RDAP) one second at most.
inline void UseShortWhoisWaits() {
  using namespace std::chrono_literals;
  WhoisLimits limits;
  limits.send_timeout = 500ms;
  limits.receive_timeout = 500ms;
  limits.exchange_deadline = 1s;
  WhoisLimits::Set(limits);
}

}  // namespace tessaro::test
