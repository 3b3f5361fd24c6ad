/*
 * Loads the parsing resources, points every .com WHOIS query at the given server and sets short
 * socket limits, all through process-wide settings that stay in force after it returns.
 */
#include "WhoisOnLoopback.h"

#include <stdlib.h>

#include <chrono>
#include <string>

#include "platform/WhoisServerOverrides.h"
#include "query/WhoisLimits.h"
#include "startup/ResourceLoaders.h"
#include "support/FakeWhoisServer.h"

namespace tessaro::test {

using namespace std::chrono_literals;

void SendComQueriesTo(const FakeWhoisServer& server) {
  RegisterResourceLoaders();
  // By host name, so every .com name goes there.
  setenv("TESSARO_WHOIS_SERVERS", ("whois.verisign-grs.com=" + server.Address()).c_str(), 1);
  // Reload makes the overrides read the variable that setenv just replaced.
  WhoisServerOverrides::Reload();
  WhoisLimits limits;
  limits.send_timeout = 300ms;
  limits.receive_timeout = 300ms;
  limits.exchange_deadline = 400ms;
  WhoisLimits::Set(limits);
}

}  // namespace tessaro::test
