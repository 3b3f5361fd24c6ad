/*
 * Drives WhoisClient end to end against two loopback FakeWhoisServer instances, one standing for
 * registries and one for a registrar. The fixture installs the program's resources in a temporary
 * directory, shortens the WHOIS waits and loads the parser rules. It points servers at the fakes
 * through the TESSARO_WHOIS_SERVERS variable, which WhoisServerOverrides::Reload rereads after
 * each change. Query runs a fresh client and keeps its state, state text and result for the
 * checks. The tests cover name validation, request lines, redirection, phrase precedence,
 * referrals, broken servers, byte decoding and descriptor leaks.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/Text.h"
#include "platform/WhoisServerOverrides.h"
#include "query/SampleReplies.h"
#include "query/ShortWhoisWaits.h"
#include "query/WhoisClient.h"
#include "query/WhoisParser.h"
#include "query/WhoisServerTable.h"
#include "support/FakeWhoisServer.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::FakeWhoisServer;
using Reply = FakeWhoisServer::Reply;
namespace replies = test::replies;

// The host that the .com registry sample gives in its Registrar WHOIS Server line; redirecting
// this name is what sends referrals to registrar_.
constexpr char kRegistrarHost[] = "whois.registrar.example";

// The installed rules and strings, short waits, and every server redirected to loopback.
class WhoisClientTest : public ::testing::Test {
 protected:
  // Because dir_ is a member, the installed resources exist before the body runs; the waits are
  // set and the rules loaded before any test queries.
  WhoisClientTest() : dir_(test::TempProgramDir::Contents::kInstalledResources) {
    test::UseShortWhoisWaits();
    WhoisParser::Load();
  }
  // An empty list clears the redirects, so the next fixture starts with no overrides.
  ~WhoisClientTest() override { Redirect(""); }

  // Every server key of the table to the registry fake, plus further NAME=HOST:PORT entries.
  void RedirectAll(const std::string& extra = "") {
    // Builds one KEY=ADDRESS entry per table row, each ending in a comma, so extra can be appended
    // as one more entry.
    std::string redirects;
    for (const auto& row : WhoisServerTable::kRows) {
      redirects += Utf16ToUtf8(row.key) + "=" + registry_.Address() + ",";
    }
    Redirect(redirects + extra);
  }

  static void Redirect(const std::string& redirects) {
    // The third argument, 1, overwrites any earlier value; Reload follows so the new list applies
    // to the next query.
    setenv("TESSARO_WHOIS_SERVERS", redirects.c_str(), 1);
    WhoisServerOverrides::Reload();
  }

  int Query(const std::u16string& name, bool detail = false) {
    // A fresh client per call means only result_ carries over between queries, which the rejection
    // test relies on.
    WhoisClient client;
    client.SetDetail(detail);
    const int state = client.Query(name, &result_);
    // The text is read after Query because it describes the state that call ended in.
    state_text_ = client.StateText();
    return state;
  }

  test::TempProgramDir dir_;
  FakeWhoisServer registry_;
  FakeWhoisServer registrar_;
  WhoisResult result_;
  std::u16string state_text_;
};

// Each name here is rejected before any socket is opened; the registry fake counts no connections
// after all the cases have run.
TEST_F(WhoisClientTest, NamesThatCannotBeAskedNeverReachAServer) {
  RedirectAll();
  const struct {
    std::u16string name;
    int state;
    std::u16string text;
  } cases[] = {
      {u"", kWhoisEmptyName, u"域名为空"},
      {u"abc", kWhoisMalformed, u"域名格式错误"},
      {u"a.b", kWhoisMalformed, u"域名格式错误"},
      {u"abc.xyz", kWhoisUnsupportedSuffix, u"不支持的后缀"},
      {u"中文.org", kWhoisUnsupportedSuffix, u"不支持的后缀"},
      // Sound behaviour: what would break the request line, or a name longer than the DNS
      // allows, is refused instead of being sent.
      {u"a\r\nb.com", kWhoisMalformed, u"域名格式错误"},
      {u"a b.com", kWhoisMalformed, u"域名格式错误"},
      {std::u16string(60000, u'中') + u".com", kWhoisMalformed, u"域名格式错误"},
      {std::u16string(64, u'a') + u".com", kWhoisMalformed, u"域名格式错误"},
      // Names no registry can hold: a registry would only answer "not found", which reads as a
      // free name.
      {u"-abc.com", kWhoisMalformed, u"域名格式错误"},
      {u"abc-.com", kWhoisMalformed, u"域名格式错误"},
      {u"a_b.com", kWhoisMalformed, u"域名格式错误"},
      {u"a..com", kWhoisMalformed, u"域名格式错误"},
      {u"a!b.org", kWhoisMalformed, u"域名格式错误"},
  };
  for (const auto& c : cases) {
    // A leftover field shows that a rejected query resets the whole result, leaving only the name
    // and the state set.
    result_.registrant_name = u"left over";
    EXPECT_EQ(Query(c.name), c.state) << Utf16ToUtf8(c.name);
    EXPECT_EQ(state_text_, c.text);
    WhoisResult expected;
    expected.domain = c.name;
    expected.state = c.state;
    EXPECT_EQ(result_, expected);
  }
  EXPECT_EQ(registry_.Connections(), 0);
}

TEST_F(WhoisClientTest, SendsTheAsciiNameWithEqualsOnlyToTheServersThatWantIt) {
  RedirectAll();
  const struct {
    std::u16string name;
    std::string request;
  } cases[] = {
      {u"abc.com", "=abc.com\r\n"},
      {u"abc.org", "abc.org\r\n"},
      {u"中文.com", "=xn--fiq228c.com\r\n"},
      {u"中文.net", "=xn--fiq228c.net\r\n"},
      {u"abc.name", "=abc.name\r\n"},
      {u"abc.cc", "=abc.cc\r\n"},
      {u"abc.tv", "abc.tv\r\n"},
      {u"abc.com.cn", "abc.com.cn\r\n"},
      {u"中文.中国", "xn--fiq228c.xn--fiqs8s\r\n"},
      {u"abc.公司", "abc.xn--55qx5d\r\n"},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(Query(c.name), kWhoisUnregistered) << Utf16ToUtf8(c.name);
    EXPECT_EQ(state_text_, u"未注册");
    EXPECT_EQ(result_.domain, c.name);
    expected.push_back(c.request);
  }
  EXPECT_EQ(registry_.Received(), expected);
}

// .org is redirected by its table key and .net by its server's host name. The .net query therefore
// reaches registrar_, and the registry fake sees only the .org line.
TEST_F(WhoisClientTest, ServersAreRedirectedByKeyOrByHostName) {
  Redirect(".org=" + registry_.Address() + ",whois.verisign-grs.com=" + registrar_.Address());
  registry_.SetDefaultReply(Reply::Text(std::string(replies::kPirRegistry)));
  EXPECT_EQ(Query(u"example-foundation.org"), kWhoisRegistered);
  EXPECT_EQ(Query(u"abc.net"), kWhoisUnregistered);
  EXPECT_EQ(registry_.Received(), std::vector<std::string>{"example-foundation.org\r\n"});
  EXPECT_EQ(registrar_.Received(), std::vector<std::string>{"=abc.net\r\n"});
}

// The reply holds both a limit phrase and a not-found phrase, and the limit state wins.
TEST_F(WhoisClientTest, LimitExceededWinsOverEveryOtherPhrase) {
  RedirectAll();
  registry_.SetDefaultReply(
      Reply::Text("WHOIS LIMIT EXCEEDED - SEE WWW.PIR.ORG/WHOIS FOR DETAILS\r\nNo match\r\n"));
  EXPECT_EQ(Query(u"abc.org"), kWhoisLimitExceeded);
  EXPECT_EQ(state_text_, u"查询过于频繁");
}

// With detail on, the registry record's registrar server line leads to a second request, sent
// without "=". The registrar's fields replace the registry's, as the updated date shows, and dates
// keep only their day part: 2024-07-16T10:11:54+0000 becomes 2024-07-16.
TEST_F(WhoisClientTest, DetailFollowsTheReferralForRegistrantDetails) {
  RedirectAll(std::string(kRegistrarHost) + "=" + registrar_.Address());
  registry_.SetDefaultReply(Reply::Text(replies::Crlf(replies::kVerisignRegistry)));
  registrar_.SetDefaultReply(Reply::Text(replies::Crlf(replies::kRegistrarReply)));
  EXPECT_EQ(Query(u"example-shop.com", true), kWhoisRegistered);
  EXPECT_EQ(state_text_, u"已注册");
  EXPECT_EQ(registry_.Received(), std::vector<std::string>{"=example-shop.com\r\n"});
  EXPECT_EQ(registrar_.Received(), std::vector<std::string>{"example-shop.com\r\n"});
  EXPECT_EQ(result_.domain, u"example-shop.com");
  EXPECT_EQ(result_.registrant_name, u"Zhang San");
  EXPECT_EQ(result_.administrative_email, u"li.si@example-shop.com");
  EXPECT_EQ(result_.sponsoring_registrar, u"Example Registrar, Inc.");
  EXPECT_EQ(result_.updated_date, u"2024-07-16");
  EXPECT_EQ(result_.expiration_date, u"2026-08-13");
  EXPECT_EQ(result_.registrant_status, u"");  // the caller writes the state text
}

// Without detail the registrar is never contacted, and the date comes from the registry record.
TEST_F(WhoisClientTest, WithoutDetailOneExchangeAnswersFromTheRegistryReply) {
  RedirectAll(std::string(kRegistrarHost) + "=" + registrar_.Address());
  registry_.SetDefaultReply(Reply::Text(replies::Crlf(replies::kVerisignRegistry)));
  EXPECT_EQ(Query(u"example-shop.com", false), kWhoisRegistered);
  EXPECT_EQ(registrar_.Connections(), 0);
  EXPECT_EQ(result_.registrant_name, u"");
  EXPECT_EQ(result_.updated_date, u"2023-08-14");
}

// A .com name with Chinese labels is answered from the registry record alone, even with detail on.
TEST_F(WhoisClientTest, ChineseComNamesAreNotFollowedToTheRegistrar) {
  RedirectAll(std::string(kRegistrarHost) + "=" + registrar_.Address());
  registry_.SetDefaultReply(Reply::Text(replies::Crlf(replies::kVerisignRegistry)));
  EXPECT_EQ(Query(u"中文.com", true), kWhoisRegistered);
  EXPECT_EQ(registrar_.Connections(), 0);
}

// In both cases the registry's own fields stay in the result. Only the second case reaches
// registrar_, which then sees four connections, each carrying a request.
TEST_F(WhoisClientTest, UnreachableReferralIsTriedFourTimesAndTheRegistryDataStays) {
  const struct {
    std::string target;
    int connections;
  } cases[] = {
      {"127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()), 0},
      {registrar_.Address(), 4},
  };
  registry_.SetDefaultReply(Reply::Text(replies::Crlf(replies::kVerisignRegistry)));
  registrar_.SetDefaultReply(Reply::CloseAtOnce());
  for (const auto& c : cases) {
    RedirectAll(std::string(kRegistrarHost) + "=" + c.target);
    EXPECT_EQ(Query(u"example-shop.com", true), kWhoisRegistered) << c.target;
    EXPECT_EQ(result_.sponsoring_registrar, u"Example Registrar, Inc.");
    EXPECT_EQ(result_.updated_date, u"2023-08-14");
    EXPECT_EQ(result_.registrant_name, u"");
  }
  // Waits up to five seconds for the fourth connection to be counted before checking that each
  // connection brought a request line.
  EXPECT_TRUE(registrar_.WaitForConnections(4, 5s));
  EXPECT_EQ(registrar_.Received().size(), 4u);
}

// A not-found reply that still names a registrar server leads to no referral.
TEST_F(WhoisClientTest, FreeNameCausesNoReferralTraffic) {
  RedirectAll(std::string(kRegistrarHost) + "=" + registrar_.Address());
  registry_.SetDefaultReply(Reply::Text(replies::Crlf(replies::kVerisignFree) +
                                        "Registrar WHOIS Server: " + kRegistrarHost + "\r\n"));
  EXPECT_EQ(Query(u"free-name-4711.com", true), kWhoisUnregistered);
  EXPECT_EQ(registrar_.Connections(), 0);
}

// This registered record has no registrar server line. Detail is on, yet there is only one
// connection, so the registry is not asked a second time.
TEST_F(WhoisClientTest, ReferralWithoutAServerLabelIsNotRepeated) {
  RedirectAll();
  registry_.SetDefaultReply(Reply::Text("Domain Name: ABC.TV\r\nRegistrar: R\r\n"));
  EXPECT_EQ(Query(u"abc.tv", true), kWhoisRegistered);
  EXPECT_EQ(registry_.Connections(), 1);
}

TEST_F(WhoisClientTest, BrokenServersEndInTheRightStateWithoutHanging) {
  RedirectAll();
  const std::string record = "Domain Name: ABC.ORG\r\nRegistrar: Example Registrar, LLC\r\n";
  // 2 << 20 is 2,097,152 bytes of filler, so the record in that case starts beyond 1 MiB and the
  // reply ends as a network error.
  const std::string padding(2 << 20, '#');
  // A NUL as the first byte gives a network error. A NUL after the record ends the reply, so the
  // not-found line after it is ignored. A record that arrives before a trickle runs past the
  // deadline still counts.
  const struct {
    std::string what;
    Reply reply;
    int state;
  } cases[] = {
      {"silence", Reply::Silence(), kWhoisNetworkError},
      {"immediate close", Reply::CloseAtOnce(), kWhoisNetworkError},
      {"NUL first", Reply::Text(std::string("\0", 1) + record), kWhoisNetworkError},
      {"NUL ends the reply", Reply::Text(record + std::string("\0", 1) + "No match\r\n"),
       kWhoisRegistered},
      {"NUL in an earlier chunk",
       Reply::Trickle({record + std::string("\0", 1), "No match\r\n"}, 50ms, false),
       kWhoisRegistered},
      {"trickle past the deadline", Reply::Trickle({record, "% more\r\n"}, 200ms, true),
       kWhoisRegistered},
      {"record beyond 1 MiB", Reply::Text(padding + "\r\n" + record), kWhoisNetworkError},
      {"50 MiB", Reply::Oversize("ABC.ORG", 50 << 20), kWhoisRegistered},
  };
  for (const auto& c : cases) {
    // SetReply for the same request replaces the previous case's reply.
    registry_.SetReply("abc.org", c.reply);
    EXPECT_EQ(Query(u"abc.org"), c.state) << c.what;
  }
  // 40u << 20 is 40 MiB, so the client stops reading the 50 MiB reply well before its end.
  EXPECT_LT(registry_.BytesSent(), 40u << 20);
}

// The byte 0xE9 on its own is not valid UTF-8; it becomes U+FFFD and the rest of the field is
// kept.
TEST_F(WhoisClientTest, InvalidUtf8IsReplacedNotDropped) {
  RedirectAll();
  registry_.SetDefaultReply(Reply::Text(
      "Domain Name: cafe.org\r\nRegistrant Organization: Caf\xE9 Ltd\r\nRegistrar: R\r\n"));
  EXPECT_EQ(Query(u"cafe.org"), kWhoisRegistered);
  EXPECT_EQ(result_.registrant_organization, u"Caf\uFFFD Ltd");
}

// An unreachable server and a registry that answers only with an unsupported-TLD line both end as
// network errors.
TEST_F(WhoisClientTest, NetworkFailuresAreTransient) {
  Redirect(".com=127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) +
           ",.org=" + registry_.Address());
  registry_.SetDefaultReply(Reply::Text("TLD is not supported.\r\n"));
  EXPECT_EQ(Query(u"abc.com"), kWhoisNetworkError);
  EXPECT_EQ(state_text_, u"网络错误");
  EXPECT_EQ(Query(u"abc.org"), kWhoisNetworkError);
}

// Counts the entries of /proc/self/fd, which is Linux-specific. The . and .. entries and the
// descriptor that opendir holds are counted in both samples, so only leaked descriptors change the
// difference.
int OpenDescriptors() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count;
}

// The fakes live in an inner block, so their own sockets are closed before the second count. The
// names cover rejection, referral to a registrar that hangs up, a free name, silence, an immediate
// close, a NUL reply and an unreachable server.
TEST_F(WhoisClientTest, EverySocketIsClosedOnEveryPath) {
  const int before = OpenDescriptors();
  {
    FakeWhoisServer registry;
    FakeWhoisServer registrar;
    const std::string closed = "127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
    Redirect(".com=" + registry.Address() + ",.org=" + registry.Address() + ",.net=" + closed +
             "," + kRegistrarHost + "=" + registrar.Address());
    registry.SetReply("=referral.com", Reply::Text(replies::Crlf(replies::kVerisignRegistry)));
    registry.SetReply("=free.com", Reply::Text("No match\r\n"));
    registry.SetReply("silent.org", Reply::Silence());
    registry.SetReply("closed.org", Reply::CloseAtOnce());
    registry.SetReply("nul.org", Reply::Text(std::string("\0", 1)));
    registrar.SetDefaultReply(Reply::CloseAtOnce());
    for (const std::u16string name : {u"", u"abc", u"abc.xyz", u"referral.com", u"free.com",
                                      u"silent.org", u"closed.org", u"nul.org", u"abc.net"}) {
      Query(name, true);
    }
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace tessaro
