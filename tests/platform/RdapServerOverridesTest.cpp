/*
 * Checks TESSARO_RDAP_SERVERS after Reload: a base URL is sent to another origin either by a key
 * such as .net or by the base's host, and the base's path is kept. Malformed entries are logged
 * and skipped. Unsetting the variable and reloading returns bases unchanged.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "base/TextFile.h"
#include "platform/RdapServerOverrides.h"
#include "support/TempProgramDir.h"

namespace tessaro::RdapServerOverrides {
namespace {

TEST(RdapServerOverridesTest, AKeyOrAHostIsSentToAnotherOriginWithTheBasesPath) {
  test::TempProgramDir dir;  // the log of ignored entries goes here
  // Spaces around = are trimmed and a trailing slash on the origin is allowed. An entry with no =,
  // a non-HTTP scheme, an empty host or an origin with a path is rejected and logged.
  setenv("TESSARO_RDAP_SERVERS",
         ".net=http://127.0.0.1:8001, rdap.verisign.com = http://127.0.0.1:8002/,"
         "bad,x=ftp://h,y=http://,z=http://h/path,rdap.nic.biz=https://relay.local",
         1);
  Reload();
  const struct {
    const char* key;
    const char* base;
    const char* asked;
  } cases[] = {
      {".net", "https://rdap.verisign.com/net/v1/", "http://127.0.0.1:8001/net/v1/"},
      {".com", "https://rdap.verisign.com/com/v1/", "http://127.0.0.1:8002/com/v1/"},
      {".biz", "https://rdap.nic.biz/", "https://relay.local/"},
      {".org", "https://rdap.publicinterestregistry.org/rdap/",
       "https://rdap.publicinterestregistry.org/rdap/"},
  };
  for (const auto& c : cases) EXPECT_EQ(Redirect(c.key, c.base), c.asked) << c.key;

  std::string log;
  ReadFileBytes(dir.path() / "Test.log", &log);
  for (const char* entry : {"\"bad\"", "\"x=ftp://h\"", "\"y=http://\"", "\"z=http://h/path\""}) {
    EXPECT_NE(log.find(std::string("TESSARO_RDAP_SERVERS: ignored entry ") + entry),
              std::string::npos)
        << entry;
  }
  // The variable is process-wide, so it is removed and reloaded to leave no overrides for later
  // tests.
  unsetenv("TESSARO_RDAP_SERVERS");
  Reload();
  EXPECT_EQ(Redirect(".net", "https://rdap.verisign.com/net/v1/"),
            "https://rdap.verisign.com/net/v1/");
}

}  // namespace
}  // namespace tessaro::RdapServerOverrides
