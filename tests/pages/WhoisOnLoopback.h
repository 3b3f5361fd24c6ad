#pragma once

namespace tessaro::test {

class FakeWhoisServer;

// The WHOIS side of a page test: the parsing rules loaded as the program's start-up loads them,
// every .com name asked of `server`, and time limits short enough that a silent or slow server
// costs a test little.
void SendComQueriesTo(const FakeWhoisServer& server);

}  // namespace tessaro::test
