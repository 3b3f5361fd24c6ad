/*
 * Runs the whois command end to end against two fake port-43 servers, one answering as the
 * registry and one as the registrar it refers to, and, in one test, a loopback HTTP server for
 * RDAP. The fixture points the command at these fakes through environment variables and seeds
 * their replies. Each test then checks the exit code and the JSON lines the command prints.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "query/SampleRdap.h"
#include "query/SampleReplies.h"
#include "support/CliProcess.h"
#include "support/FakeWhoisServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using test::FakeWhoisServer;
using Reply = FakeWhoisServer::Reply;

class WhoisCommandTest : public ::testing::Test {
 protected:
  WhoisCommandTest() : dir_(test::TempProgramDir::Contents::kInstalledResources) {
    // Maps the .com and .org suffixes to the registry fake, and the registrar host named in the
    // registry reply to the registrar fake, so queries for these names go to the fakes.
    const std::string redirects = ".com=" + registry_.Address() + ",.org=" + registry_.Address() +
                                  ",whois.registrar.example=" + registrar_.Address();
    // Set before any test runs the command; the destructor clears it so later tests do not inherit
    // the redirects.
    setenv("TESSARO_WHOIS_SERVERS", redirects.c_str(), 1);
    registry_.SetReply("=example-shop.com",
                       Reply::Text(test::replies::Crlf(test::replies::kVerisignRegistry)));
    registry_.SetReply("free.org", Reply::Text("NOT FOUND\r\n"));
    // A connection closed without a reply is the network-error case that drives exit code 3.
    registry_.SetReply("closed.org", Reply::CloseAtOnce());
    // Every query the registrar fake receives gets the registrar record, which supplies the
    // registrant details of the thin .com reply.
    registrar_.SetDefaultReply(Reply::Text(test::replies::Crlf(test::replies::kRegistrarReply)));
  }
  ~WhoisCommandTest() override { unsetenv("TESSARO_WHOIS_SERVERS"); }

  test::CliResult Whois(std::vector<std::string> args) {
    // args is taken by value, so the home option and subcommand are prepended to a copy; --home
    // points the run at the temporary directory with the installed resources.
    args.insert(args.begin(), {"--home", dir_.path().string(), "whois"});
    return test::RunCli(args);
  }

  test::TempProgramDir dir_;
  FakeWhoisServer registry_;
  FakeWhoisServer registrar_;
};

TEST_F(WhoisCommandTest, PrintsOneJsonLinePerName) {
  const test::CliResult result = Whois({"--detail", "WWW.Example-Shop.COM", "free.org"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // Keys come out in alphabetical order, with one object per input name, each ending in a newline.
  // The unregistered name keeps every field, but with empty values and state 6.
  EXPECT_EQ(result.out,
            "{\"administrative_email\":\"li.si@example-shop.com\",\"domain\":\"example-shop.com\","
            "\"expiration_date\":\"2026-08-13\",\"name_server\":\"NS1.EXAMPLE-SHOP.COM;"
            "NS2.EXAMPLE-SHOP.COM\",\"registrant_name\":\"Zhang San\","
            "\"registrant_organization\":\"Example Trading Co., Ltd.\","
            "\"registrant_status\":\"已注册\",\"registration_date\":\"1995-08-14\","
            "\"rowid\":\"\",\"sponsoring_registrar\":\"Example Registrar, Inc.\",\"state\":0,"
            "\"state_name\":\"registered\","
            "\"status\":\"clientDeleteProhibited https://icann.org/epp#clientDeleteProhibited;"
            "clientTransferProhibited https://icann.org/epp#clientTransferProhibited;"
            "clientUpdateProhibited https://icann.org/epp#clientUpdateProhibited\","
            "\"updated_date\":\"2024-07-16\",\"whois_server\":\"whois.registrar.example\"}\n"
            "{\"administrative_email\":\"\",\"domain\":\"free.org\",\"expiration_date\":\"\","
            "\"name_server\":\"\",\"registrant_name\":\"\",\"registrant_organization\":\"\","
            "\"registrant_status\":\"未注册\",\"registration_date\":\"\",\"rowid\":\"\","
            "\"sponsoring_registrar\":\"\",\"state\":6,\"state_name\":\"unregistered\","
            "\"status\":\"\",\"updated_date\":\"\",\"whois_server\":\"\"}\n");
}

TEST_F(WhoisCommandTest, ExitsThreeWhenANameEndsInANetworkError) {
  const test::CliResult result = Whois({"free.org", "closed.org", "abc.xyz"});
  // A network error on any one name gives exit code 3, while the other names still get their
  // lines, abc.xyz among them as unsupported.
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_NE(result.out.find("\"domain\":\"closed.org\",\"expiration_date\":\"\""),
            std::string::npos);
  EXPECT_NE(result.out.find("\"registrant_status\":\"网络错误\""), std::string::npos);
  EXPECT_NE(result.out.find("\"state\":4,\"state_name\":\"unsupported\""), std::string::npos);
}

TEST_F(WhoisCommandTest, RdapOptionAsksTheRegistrysRdapServiceInsteadOfPort43) {
  test::LoopbackHttpServer rdap;
  rdap.server().Get(
      "/com/v1/domain/example-shop.com", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(test::rdap::kVerisignCom), "application/rdap+json");
      });
  rdap.Start();
  // Redirects the public RDAP host to the loopback server; the reported whois_server below still
  // shows the public base URL, not the loopback one.
  setenv("TESSARO_RDAP_SERVERS", ("rdap.verisign.com=" + rdap.Url("")).c_str(), 1);
  const test::CliResult result = Whois({"--rdap", "example-shop.com", "example.cn"});
  // Cleared right after the run, because the fixture destructor only clears the whois redirects.
  unsetenv("TESSARO_RDAP_SERVERS");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("\"domain\":\"example-shop.com\",\"expiration_date\":\"2026-08-13\""),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\"whois_server\":\"https://rdap.verisign.com/com/v1/\""),
            std::string::npos);
  EXPECT_NE(result.out.find("\"state\":4"), std::string::npos);  // .cn has no RDAP service
  // Zero connections to the port-43 registry fake show the .com name was answered over RDAP alone.
  EXPECT_EQ(registry_.Connections(), 0);
}

TEST_F(WhoisCommandTest, BadUsageIsRefused) {
  EXPECT_EQ(Whois({}).exit_code, 2);
  // A misspelled option is refused with the same usage exit code as an empty name list.
  EXPECT_EQ(Whois({"--detial", "abc.com"}).exit_code, 2);
}

}  // namespace
}  // namespace tessaro
