/*
 * Tests how WHOIS server overrides are read. Parse splits "key=host[:port]" entries, trims spaces
 * and uses port 43 when none is given. It drops entries with no key, no host, an empty or
 * non-numeric port, or a port outside 1 to 65535. Find prefers an exact key over the server's host
 * name and returns nothing when neither matches.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/WhoisServerOverrides.h"
#include "support/TempProgramDir.h"

namespace tessaro::WhoisServerOverrides {
namespace {

TEST(WhoisServerOverridesTest, ParseTakesNameHostAndOptionalPort) {
  test::TempProgramDir dir;  // the log of ignored entries goes here
  const auto targets = Parse(
      ".com=127.0.0.1:4343, --.cn = relay.local ,whois.pir.org=10.0.0.1:1,"
      "bad,=host:43,.org=:43,.net=h:0,.biz=h:65536,.info=h:4x,,.me=h:");
  // Of eleven entries only .com, --.cn and whois.pir.org survive; h:0 and h:65536 fall outside the
  // port range, while port 1 is kept.
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets.at(".com").host, "127.0.0.1");
  EXPECT_EQ(targets.at(".com").port, 4343);
  EXPECT_EQ(targets.at("--.cn").host, "relay.local");
  EXPECT_EQ(targets.at("--.cn").port, 43);
  EXPECT_EQ(targets.at("whois.pir.org").port, 1);
}

TEST(WhoisServerOverridesTest, FindPrefersTheKeyOverTheHostName) {
  setenv("TESSARO_WHOIS_SERVERS", ".com=a.local:1,whois.verisign-grs.com=b.local:2", 1);
  Reload();
  EXPECT_EQ(Find(".com", "whois.verisign-grs.com")->host, "a.local");
  EXPECT_EQ(Find(".net", "whois.verisign-grs.com")->host, "b.local");
  // An empty key falls through to the host-name match.
  EXPECT_EQ(Find("", "whois.verisign-grs.com")->port, 2);
  EXPECT_FALSE(Find(".org", "whois.pir.org").has_value());
  // The variable is process-wide, so it is removed and reloaded to leave no overrides behind.
  unsetenv("TESSARO_WHOIS_SERVERS");
  Reload();
  EXPECT_FALSE(Find(".com", "whois.verisign-grs.com").has_value());
}

}  // namespace
}  // namespace tessaro::WhoisServerOverrides
