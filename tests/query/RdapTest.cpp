/*
 * Tests the WHOIS client's RDAP path against a loopback HTTP server that answers scripted paths.
 * The fixture sends every RDAP host the client knows of to that server and points port 43 of every
 * table key at a refused port, so a plain Query falls back to RDAP. Script fills a path-to-answer
 * map under a mutex. Answer runs on the server thread, records each path and Accept header, and
 * replies from that map or with a 404. Each test then checks the returned state and the
 * WhoisResult, and for some the list of paths asked. The RdapBases tests check table loading and
 * line parsing directly.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Text.h"
#include "platform/RdapServerOverrides.h"
#include "platform/WhoisServerOverrides.h"
#include "query/RdapBases.h"
#include "query/SampleRdap.h"
#include "query/ShortWhoisWaits.h"
#include "query/WhoisClient.h"
#include "query/WhoisParser.h"
#include "query/WhoisServerTable.h"
#include "support/FakeWhoisServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::FakeWhoisServer;
using Reply = FakeWhoisServer::Reply;

constexpr std::size_t kHugeBody = 30 << 20;

// The shipped RDAP services and rules, short waits, every RDAP host sent to one loopback HTTP
// server and port 43 of every key to a port where nothing listens, unless a test says otherwise.
class RdapTest : public ::testing::Test {
 protected:
  // The handler is registered before Start so no request reaches an unrouted server, and the RDAP
  // overrides are set only after Start because the origin includes the server's port.
  RdapTest() : dir_(test::TempProgramDir::Contents::kInstalledResources) {
    test::UseShortWhoisWaits();
    WhoisParser::Load();
    RdapBases::Load();
    // The pattern matches every path, so all routing is left to Answer and the scripts_ map.
    http_.server().Get(R"(/.*)",
                       [this](const httplib::Request& request, httplib::Response& response) {
                         Answer(request, response);
                       });
    http_.Start();
    const std::string origin = http_.Url("");
    setenv("TESSARO_RDAP_SERVERS",
           ("rdap.verisign.com=" + origin + ",rdap.publicinterestregistry.org=" + origin +
            ",rdap.identitydigital.services=" + origin)
               .c_str(),
           1);
    // Reload follows setenv so the overrides take up the changed variable; the destructor unsets
    // and reloads in the same order.
    RdapServerOverrides::Reload();
    // A port nothing listens on makes port 43 refuse the connection, which the fallback test shows
    // is the case that sends the client on to RDAP.
    RedirectPort43("127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()));
  }
  // Clears both variables and empties the RDAP table so no redirect or loaded service leaks into
  // the next test.
  ~RdapTest() override {
    unsetenv("TESSARO_RDAP_SERVERS");
    unsetenv("TESSARO_WHOIS_SERVERS");
    RdapServerOverrides::Reload();
    WhoisServerOverrides::Reload();
    RdapBases::LoadLines({});
  }

  static void RedirectPort43(const std::string& target) {
    std::string redirects;
    for (const auto& row : WhoisServerTable::kRows) {
      redirects += Utf16ToUtf8(row.key) + "=" + target + ",";
    }
    setenv("TESSARO_WHOIS_SERVERS", redirects.c_str(), 1);
    WhoisServerOverrides::Reload();
  }

  // The answer for one path: a status and a body.
  void Script(const std::string& path, int status, std::string_view body) {
    // scripts_ is read by Answer on the server thread, so every write takes the same mutex.
    std::lock_guard lock(mutex_);
    // The body is copied into an owned string because callers pass views of temporaries, such as
    // c.body in a loop or std::string(100000, '['), that die before the request arrives.
    scripts_[path] = [status, body = std::string(body)](httplib::Response& response) {
      response.status = status;
      response.set_content(body, "application/rdap+json");
    };
  }
  // Used for streamed answers that a plain status and body cannot express; a later call for the
  // same path replaces the earlier answer.
  void Script(const std::string& path, std::function<void(httplib::Response&)> answer) {
    std::lock_guard lock(mutex_);
    scripts_[path] = std::move(answer);
  }

  // The answer is copied out under the lock and run after it is released, so a slow chunked answer
  // never blocks Script or Asked on the test thread.
  void Answer(const httplib::Request& request, httplib::Response& response) {
    std::function<void(httplib::Response&)> answer;
    {
      std::lock_guard lock(mutex_);
      asked_.push_back(request.path);
      // Only the most recent request's Accept header is kept.
      accept_ = request.get_header_value("Accept");
      const auto it = scripts_.find(request.path);
      if (it != scripts_.end()) answer = it->second;
    }
    if (answer) {
      answer(response);
    } else {
      // Any path no test scripted gets the registry not-found answer, the same one free.org
      // expects to map to kWhoisUnregistered.
      response.status = 404;
      response.set_content(std::string(test::rdap::kNotFound), "application/rdap+json");
    }
  }

  // Returns a copy, so a test can take its size before and after a query and compare the two.
  std::vector<std::string> Asked() {
    std::lock_guard lock(mutex_);
    return asked_;
  }

  // A new client per call; result_ is overwritten each time, so checks read only the last query.
  // rdap_only skips port 43 entirely.
  int Query(const std::u16string& name, bool rdap_only = false) {
    WhoisClient client;
    client.SetRdapOnly(rdap_only);
    return client.Query(name, &result_);
  }

  test::TempProgramDir dir_;
  test::LoopbackHttpServer http_;
  std::mutex mutex_;
  // Keys are exact request paths such as "/rdap/domain/free.org", compared as whole strings.
  std::map<std::string, std::function<void(httplib::Response&)>> scripts_;
  std::vector<std::string> asked_;
  std::string accept_;
  WhoisResult result_;
};

TEST_F(RdapTest, AVerisignAnswerFillsTheFieldsPort43Would) {
  Script("/com/v1/domain/example-shop.com", 200, test::rdap::kVerisignCom);
  // The domain is the queried lower-case name rather than the upper-case ldhName, and each date
  // keeps only its part before the T.
  EXPECT_EQ(Query(u"example-shop.com"), kWhoisRegistered);
  EXPECT_EQ(Asked(), std::vector<std::string>{"/com/v1/domain/example-shop.com"});
  EXPECT_NE(accept_.find("application/rdap+json"), std::string::npos);
  WhoisResult expected;
  expected.domain = u"example-shop.com";
  expected.registration_date = u"1995-08-14";
  expected.expiration_date = u"2026-08-13";
  // The sample also has a later "last update of RDAP database" event; only "last changed" feeds
  // updated_date.
  expected.updated_date = u"2023-08-14";
  expected.sponsoring_registrar = u"Example Registrar, Inc.";
  expected.administrative_email = u"abuse@registrar.example";  // no administrative contact
  expected.status =
      u"client delete prohibited;client transfer prohibited;client update prohibited;";
  expected.name_server = u"NS1.EXAMPLE-SHOP.COM;NS2.EXAMPLE-SHOP.COM;";
  expected.whois_server = u"https://rdap.verisign.com/com/v1/";
  expected.state = kWhoisRegistered;
  EXPECT_EQ(result_, expected);
}

TEST_F(RdapTest, RegistrantDetailsShowOnlyWhatTheRegistryDisclosed) {
  const std::string pir(test::rdap::kPirRedacted);
  // The same answer without the redaction list, the name replaced by a stand-in text instead.
  std::string replaced = pir;
  // The replaced body keeps an empty-text fn entry's position but fills it with a visible
  // redaction notice, to check that such text is not taken as a name.
  const std::string empty_name = R"(["fn", {}, "text", ""])";
  replaced.replace(replaced.find(empty_name), empty_name.size(),
                   R"(["fn", {}, "text", "REDACTED FOR PRIVACY"])");
  // Erasing from the redacted key to the end also drops the conformance list and closing brace,
  // which the next line puts back to keep the JSON whole.
  replaced.erase(replaced.find(R"("redacted": [)"));
  replaced += R"("rdapConformance": ["rdap_level_0"]})";
  const struct {
    std::string what;
    std::string body;
    std::u16string name;
    std::u16string organization;
    std::u16string email;
  } cases[] = {
      {"name listed as redacted", pir, u"", u"Example Foundation", u"abuse@registrar.example"},
      {"name replaced by a stand-in", replaced, u"", u"Example Foundation",
       u"abuse@registrar.example"},
      {"disclosed", std::string(test::rdap::kIdentityDigitalInfo), u"Li Si",
       u"Example Travel Service", u"li.si@example-travel.info"},
  };
  for (const auto& c : cases) {
    // All three bodies are served on the .org path, so whois_server reflects the service asked,
    // not the body.
    Script("/rdap/domain/example-foundation.org", 200, c.body);
    EXPECT_EQ(Query(u"example-foundation.org"), kWhoisRegistered) << c.what;
    EXPECT_EQ(result_.registrant_name, c.name) << c.what;
    EXPECT_EQ(result_.registrant_organization, c.organization) << c.what;
    // In the .org sample the administrative email holds a web link, and the expected value is the
    // registrar's abuse mailbox instead.
    EXPECT_EQ(result_.administrative_email, c.email) << c.what;
    EXPECT_EQ(result_.whois_server, u"https://rdap.publicinterestregistry.org/rdap/");
  }
  // After the loop result_ holds the last case, the .info body, whose registration event gives
  // this date.
  EXPECT_EQ(result_.registration_date, u"2008-09-01");
}

TEST_F(RdapTest, StatusCodesAndBrokenAnswersEndInTheirStates) {
  // Written by the provider on the server thread and read by the test thread at the end.
  std::atomic<std::size_t> streamed{0};
  Script("/rdap/domain/free.org", 404, test::rdap::kNotFound);
  Script("/rdap/domain/busy.org", 429, test::rdap::kTooManyRequests);
  Script("/rdap/domain/down.org", 503, "Service Unavailable");
  Script("/rdap/domain/broken.org", 200, R"({"objectClassName": "domain", "ldhName": )");
  Script("/rdap/domain/error.org", 200, R"({"errorCode": 400, "title": "Bad Request"})");
  Script("/rdap/domain/array.org", 200, "[]");
  // 100000 opening brackets with nothing closed; the expected outcome is a network error within
  // the 3 s limit.
  Script("/rdap/domain/deep.org", 200, std::string(100000, '['));
  // Every member has the wrong type except one status string, which the checks after the loop show
  // is the only value kept.
  Script("/rdap/domain/typed.org", 200,
         R"({"objectClassName": "domain", "events": {"eventAction": 1}, "entities": "x",
             "status": [1, null, "ok"], "nameservers": [{"ldhName": ["ns"]}]})");
  Script("/rdap/domain/huge.org", [&](httplib::Response& response) {
    response.set_chunked_content_provider("application/rdap+json",
                                          [&](size_t, httplib::DataSink& sink) {
                                            // Blocks of 64 << 10 = 65,536 bytes; an unstopped
                                            // stream would take 480 of them to reach kHugeBody.
                                            const std::string block(64 << 10, ' ');
                                            while (streamed < kHugeBody) {
                                              // write fails once the client hangs up, which ends
                                              // the provider early.
                                              if (!sink.write(block.data(), block.size())) {
                                                return false;
                                              }
                                              streamed += block.size();
                                            }
                                            sink.done();
                                            return true;
                                          });
  });
  Script("/rdap/domain/slow.org", [](httplib::Response& response) {
    response.set_chunked_content_provider("application/rdap+json",
                                          [](size_t, httplib::DataSink& sink) {
                                            // Up to 100 one-byte writes 50 ms apart is 5 s, beyond
                                            // the 3 s limit below, so only the client's own
                                            // timeout can end the query in time; returning false
                                            // ends without done.
                                            for (int i = 0; i < 100 && sink.write(" ", 1); ++i)
                                              std::this_thread::sleep_for(50ms);
                                            return false;
                                          });
  });
  const struct {
    std::u16string name;
    int state;
  } cases[] = {
      {u"free.org", kWhoisUnregistered},  {u"busy.org", kWhoisLimitExceeded},
      {u"down.org", kWhoisNetworkError},  {u"broken.org", kWhoisNetworkError},
      {u"error.org", kWhoisNetworkError}, {u"array.org", kWhoisNetworkError},
      {u"deep.org", kWhoisNetworkError},  {u"typed.org", kWhoisRegistered},
      {u"huge.org", kWhoisNetworkError},  {u"slow.org", kWhoisNetworkError},
  };
  for (const auto& c : cases) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Query(c.name), c.state) << Utf16ToUtf8(c.name);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << Utf16ToUtf8(c.name);
    // A failed lookup must leave no partial field behind: only domain and state differ from a
    // default result.
    if (c.state != kWhoisRegistered) {
      WhoisResult expected;
      expected.domain = c.name;
      expected.state = c.state;
      EXPECT_EQ(result_, expected) << Utf16ToUtf8(c.name);
    }
  }
  EXPECT_LT(streamed.load(), 8u << 20);  // the body was given up near its 1 MiB cap
  // Members of the wrong type are passed over, not trusted.
  ASSERT_EQ(Query(u"typed.org"), kWhoisRegistered);
  EXPECT_EQ(result_.status, u"ok;");
  EXPECT_EQ(result_.name_server, u"");
  EXPECT_EQ(result_.registration_date, u"");
}

// Refused and unresolvable port 43 fall back to RDAP; a server that accepts and then closes, stays
// silent or answers does not.
TEST_F(RdapTest, RdapIsAskedOnlyWhenPort43CannotBeReached) {
  FakeWhoisServer registry;
  registry.SetReply("=closing.com", Reply::CloseAtOnce());
  registry.SetReply("=silent.com", Reply::Silence());
  registry.SetReply("=free.com", Reply::Text("No match for \"FREE.COM\".\r\n"));
  // A separate unused port, so the refused case does not hit the fake registry.
  const std::string refused = "127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  const struct {
    std::string what;
    std::string port43;
    std::u16string name;
    int state;
    bool rdap_asked;
  } cases[] = {
      {"refused", refused, u"example-shop.com", kWhoisRegistered, true},
      {"unknown host", "no-such-host.invalid:43", u"example-shop.com", kWhoisRegistered, true},
      {"closes at once", registry.Address(), u"closing.com", kWhoisNetworkError, false},
      {"silent", registry.Address(), u"silent.com", kWhoisNetworkError, false},
      {"answers", registry.Address(), u"free.com", kWhoisUnregistered, false},
  };
  Script("/com/v1/domain/example-shop.com", 200, test::rdap::kVerisignCom);
  for (const auto& c : cases) {
    RedirectPort43(c.port43);
    const std::size_t asked_before = Asked().size();
    EXPECT_EQ(Query(c.name), c.state) << c.what;
    EXPECT_EQ(Asked().size() - asked_before, c.rdap_asked ? 1u : 0u) << c.what;
  }
  // Three connections: closing, silent and free each reach the fake registry once, while the
  // refused and unknown-host cases never reach it.
  EXPECT_EQ(registry.Connections(), 3);
}

TEST_F(RdapTest, ARegistryWithoutPort43AndAForcedLookupGoStraightToRdap) {
  FakeWhoisServer registry;
  // Port 43 goes to a live fake server so that zero connections below proves it was skipped, not
  // merely unreachable.
  RedirectPort43(registry.Address());
  Script("/rdap/domain/example-travel.info", 200, test::rdap::kIdentityDigitalInfo);
  Script("/com/v1/domain/xn--fiq228c.com", 200, test::rdap::kVerisignCom);
  EXPECT_EQ(Query(u"example-travel.info"), kWhoisRegistered);  // .info is RDAP-only
  EXPECT_EQ(result_.registrant_name, u"Li Si");
  // The Unicode name is asked as its ASCII form in the path, while result_.domain keeps the
  // Unicode spelling.
  EXPECT_EQ(Query(u"中文.com", true), kWhoisRegistered);
  EXPECT_EQ(result_.domain, u"中文.com");
  // CNNIC has no RDAP service: a forced lookup of a .cn name has nowhere to go.
  EXPECT_EQ(Query(u"example.com.cn", true), kWhoisUnsupportedSuffix);
  EXPECT_EQ(registry.Connections(), 0);
  EXPECT_EQ(Asked(), (std::vector<std::string>{"/rdap/domain/example-travel.info",
                                               "/com/v1/domain/xn--fiq228c.com"}));
}

TEST(RdapBasesTest, EveryRegistryOfTheTableButCnnicsHasItsShippedService) {
  test::TempProgramDir dir(test::TempProgramDir::Contents::kInstalledResources);
  RdapBases::Load();
  for (const auto& row : WhoisServerTable::kRows) {
    // Rows served by kCnnicServer and the one key ending in xn--od0alg are the only ones expected
    // to lack a service.
    const bool cnnic = row.server == WhoisServerTable::kCnnicServer;
    const bool without_registry = row.key.ends_with(u"xn--od0alg");  // .網絡 has no RDAP entry
    EXPECT_EQ(RdapBases::Find(row.key).has_value(), !cnnic && !without_registry)
        << Utf16ToUtf8(row.key);
  }
  EXPECT_EQ(RdapBases::Find(u".info"),
            (RdapService{"https://rdap.identitydigital.services/rdap/", true}));
  // A key that only ends in .com still finds the .com service, whose second member, the rdap-only
  // mark, is false.
  EXPECT_EQ(RdapBases::Find(u"--.com"), (RdapService{"https://rdap.verisign.com/com/v1/", false}));
}

TEST(RdapBasesTest, LinesAreKeyAndWebUrlWithAnRdapOnlyMark) {
  // Whitespace around key and value is trimmed and a missing final slash added; non-http(s)
  // schemes, an empty value or key, comment lines and lines without '=' are dropped; a trailing
  // "rdap-only" sets the mark.
  RdapBases::LoadLines({u"// comment", u".com = https://rdap.example/com/v1 ", u".org=ftp://x/",
                        u".biz=", u"=https://x/", u".info=http://rdap.example/ rdap-only",
                        u"no equals"});
  EXPECT_EQ(RdapBases::Find(u".com"), (RdapService{"https://rdap.example/com/v1/", false}));
  EXPECT_EQ(RdapBases::Find(u".info"), (RdapService{"http://rdap.example/", true}));
  for (const std::u16string key : {u".org", u".biz", u"", u"// comment"}) {
    EXPECT_FALSE(RdapBases::Find(key).has_value()) << Utf16ToUtf8(key);
  }
  // Leaves the table empty so later tests do not see these entries.
  RdapBases::LoadLines({});
}

}  // namespace
}  // namespace tessaro
