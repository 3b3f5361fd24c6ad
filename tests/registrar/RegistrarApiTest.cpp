/*
 * Tests the registrar client's helpers and calls: reversible text scrambling, MD5 hex digests, URL
 * templates, login signing, and how domain endpoint calls retry, stop and log failures.
 * RegistrarApiTest runs against the fixture's registrar server and logs in by fetching a key and
 * then checking the password with it. OddRegistrarTest sets TESSARO_API_BASE to a loopback server
 * that answers every /clientapi/ path with one body the test can change, so it can feed replies of
 * the wrong shape. The tests expect password calls to report such replies as a failed fetch, and
 * domain calls to throw MalformedReply.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <mutex>
#include <regex>

#include "RegistrarFixture.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "registrar/MalformedReply.h"
#include "registrar/RegistrarApi.h"
#include "support/LoopbackHttpServer.h"

namespace tessaro::test {
namespace {

using registrar::RegistrarServer;
using Fault = RegistrarServer::Fault;

// Looks up a numbered string resource, so expected messages come from the installed resources.
const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }

TEST(ScrambleTextTest, KnownValuesLengthsAndRoundTrips) {
  EXPECT_EQ(RegistrarApi::ScrambleText("abc"), "aafb63ef");
  EXPECT_EQ(RegistrarApi::ScrambleText("\x53"), "636363ed");  // S(0x53) = 0xed
  const struct {
    std::string id;
    size_t length;
  } cases[] = {{"a", 8}, {"user", 8}, {"user1", 16}, {"禾鸥", 16}, {"", 0}};
  for (const auto& c : cases) {
    const std::string scrambled = RegistrarApi::ScrambleText(c.id);
    EXPECT_EQ(scrambled.size(), c.length) << c.id;
    EXPECT_TRUE(std::regex_match(scrambled, std::regex("[0-9a-f]*"))) << scrambled;
    EXPECT_EQ(RegistrarApi::UnscrambleText(scrambled), c.id);
  }
}

TEST(ScrambleTextTest, EveryNonZeroByteRoundTripsAndBadLengthsGiveNothing) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(RegistrarApi::UnscrambleText(RegistrarApi::ScrambleText(all)), all);
  // A length that is not a whole number of 8-digit blocks, 7 or 10 digits here, unscrambles to an
  // empty string, not a partial one.
  EXPECT_EQ(RegistrarApi::UnscrambleText("aafb63e"), "");
  EXPECT_EQ(RegistrarApi::UnscrambleText("aafb63efaa"), "");
}

TEST(Md5HexTest, LowerCaseDigestOfTheBytesUpToTheFirstZero) {
  EXPECT_EQ(RegistrarApi::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(RegistrarApi::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The seven bytes "abc\0def" hash the same as "abc", so nothing after a zero byte reaches the
  // digest.
  EXPECT_EQ(RegistrarApi::Md5Hex(std::string("abc\0def", 7)), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(DomainUrlTest, FillTheTemplatesInOrder) {
  const std::string base = RegistrarApi::ApiBase();
  // Each URL is ApiBase() plus a fixed /clientapi/ path, with the arguments filled into the query
  // in the order given. For example, page 3 and size 500 give pageNum=3&pageSize=500.
  EXPECT_EQ(RegistrarApi::DomainCountUrl(500),
            base + "/clientapi/getDomainCountByvarnelId?not=not&pageSize=500");
  EXPECT_EQ(RegistrarApi::DomainListUrl(3, 500),
            base + "/clientapi/getDomainListByvarnelId?pageNum=3&pageSize=500");
  EXPECT_EQ(RegistrarApi::NameListUrl(2, 1000),
            base + "/clientapi/getTessaroListByvarnelId?pageNum=2&pageSize=1000");
  EXPECT_EQ(RegistrarApi::DomainInfoUrl("1,22,333"),
            base + "/clientapi/getDomainInfoByvarnelId?not=not&domainId=1,22,333");
}

class RegistrarApiTest : public RegistrarFixture {
 protected:
  // Returns false if either step fails. The domain tests below call this before endpoints that
  // need a logged-in account.
  bool LogIn(const std::u16string& password) {
    std::string key;
    std::u16string message;
    if (!RegistrarApi::GetUserPasswordKey(Utf8ToUtf16(kAccount), &key, &message)) return false;
    return RegistrarApi::CheckPassword(key, &message, Utf8ToUtf16(kAccount), password);
  }

  // Stop flag handed to CallDomainEndpoint. Setting it between attempts ends the call early.
  std::atomic<bool> stop_{false};
  // Collects the text that CallDomainEndpoint appends when a call fails.
  std::u16string log_;
  Json::Value reply_;
};

TEST_F(RegistrarApiTest, SignsWithALowerCaseKeyAndProvesWithAnUpperCaseHash) {
  ASSERT_TRUE(LogIn(Utf8ToUtf16(kPassword)));
  const std::vector<std::string> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string sid = RegistrarApi::ScrambleText(kAccount);
  // The account id is sent scrambled. The pattern captures time as digits and md5key as 32
  // lower-case hex digits, and the check request adds the password proof as 32 upper-case hex
  // digits.
  const std::regex key_request("/clientapi/getuserpasswordkey\\?varnelId=" + sid +
                               "&time=([0-9]+)&md5key=([0-9a-f]{32})");
  const std::regex check_request("/clientapi/checkpassword\\?varnelId=" + sid +
                                 "&time=([0-9]+)&md5key=([0-9a-f]{32})&password=([0-9A-F]{32})");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(requests[0], match, key_request)) << requests[0];
  // The key request's md5key must equal Signature computed over the captured time and the
  // scrambled id.
  EXPECT_EQ(match[2], RegistrarApi::Signature(match[1].str(), sid));
  EXPECT_TRUE(std::regex_match(requests[1], match, check_request)) << requests[1];
}

TEST_F(RegistrarApiTest, AWrongPasswordCarriesTheRegistrarsMessage) {
  std::string key;
  std::u16string message;
  ASSERT_TRUE(RegistrarApi::GetUserPasswordKey(Utf8ToUtf16(kAccount), &key, &message));
  EXPECT_EQ(key.size(), 16u);
  EXPECT_FALSE(RegistrarApi::CheckPassword(key, &message, Utf8ToUtf16(kAccount), u"wrong"));
  EXPECT_EQ(message, u"禾鸥ID或密码错误。");
  // An unknown account already fails at the key step and gets the same registrar message.
  EXPECT_FALSE(RegistrarApi::GetUserPasswordKey(u"nobody", &key, &message));
  EXPECT_EQ(message, u"禾鸥ID或密码错误。");
}

TEST_F(RegistrarApiTest, AnUnreachableRegistrarGivesTheFetchFailedText) {
  server_.Stop();
  // This sentinel shows that a failed fetch leaves the key output untouched.
  std::string key = "unchanged";
  std::u16string message;
  EXPECT_FALSE(RegistrarApi::GetUserPasswordKey(Utf8ToUtf16(kAccount), &key, &message));
  EXPECT_EQ(message, Text(297));
  EXPECT_EQ(key, "unchanged");
}

TEST_F(RegistrarApiTest, DomainEndpointsAnswerForTheLoggedInAccount) {
  EXPECT_FALSE(
      RegistrarApi::CallDomainEndpoint(RegistrarApi::DomainCountUrl(500), &reply_, stop_, &log_));
  // Before login, the failure is logged as resource 448 followed by the registrar's own message
  // and a blank line.
  EXPECT_EQ(log_, Text(448) + u"尚未登录，请重新登录。\r\n\r\n");
  server_.PutDomain(kAccount, Domain(7));
  ASSERT_TRUE(LogIn(Utf8ToUtf16(kPassword)));
  log_.clear();
  ASSERT_TRUE(
      RegistrarApi::CallDomainEndpoint(RegistrarApi::DomainCountUrl(500), &reply_, stop_, &log_));
  EXPECT_EQ(log_, u"");
  // One seeded domain at page size 500 gives a count of 1 and a single page.
  EXPECT_EQ(RegistrarApi::JsonInt(reply_["msg"]["DomainCount"]), 1);
  EXPECT_EQ(RegistrarApi::JsonInt(reply_["msg"]["PageCount"]), 1);
}

TEST_F(RegistrarApiTest, TwoEmptyRepliesThenAGoodOneSucceedSilently) {
  ASSERT_TRUE(LogIn(Utf8ToUtf16(kPassword)));
  int served = 0;
  server_.SetFaultPlan(
      [&](const std::string&) { return ++served <= 2 ? Fault::kEmptyBody : Fault::kNone; });
  EXPECT_TRUE(
      RegistrarApi::CallDomainEndpoint(RegistrarApi::DomainCountUrl(500), &reply_, stop_, &log_));
  EXPECT_EQ(served, 3);
  EXPECT_EQ(log_, u"");
}

TEST_F(RegistrarApiTest, ThreeFailedAttemptsAreReportedOnce) {
  ASSERT_TRUE(LogIn(Utf8ToUtf16(kPassword)));
  int served = 0;
  server_.SetFaultPlan([&](const std::string&) {
    // Odd-numbered requests are cut halfway and even ones get an empty body. After the third
    // failed attempt the call gives up and logs resource 446 once.
    return ++served % 2 == 0 ? Fault::kEmptyBody : Fault::kCutHalfway;
  });
  EXPECT_FALSE(
      RegistrarApi::CallDomainEndpoint(RegistrarApi::DomainListUrl(1, 500), &reply_, stop_, &log_));
  EXPECT_EQ(served, 3);
  EXPECT_EQ(log_, Text(446) + u"\r\n\r\n");
}

TEST_F(RegistrarApiTest, AStopBetweenAttemptsEndsWithoutAMessage) {
  ASSERT_TRUE(LogIn(Utf8ToUtf16(kPassword)));
  int served = 0;
  server_.SetFaultPlan([&](const std::string&) {
    ++served;
    // The flag is raised while the first attempt is being served, so no second request is made and
    // the log stays empty.
    stop_ = true;
    return Fault::kEmptyBody;
  });
  EXPECT_FALSE(
      RegistrarApi::CallDomainEndpoint(RegistrarApi::DomainCountUrl(500), &reply_, stop_, &log_));
  EXPECT_EQ(served, 1);
  EXPECT_EQ(log_, u"");
}

// Replies of the wrong shape, which the reference registrar never sends.
class OddRegistrarTest : public ::testing::Test {
 protected:
  OddRegistrarTest() {
    // Requests arrive on the server thread while Answer changes body_ from the test thread, so
    // both sides take the mutex.
    http_.server().Get(R"(/clientapi/\w+)",
                       [this](const httplib::Request&, httplib::Response& response) {
                         std::lock_guard<std::mutex> lock(mutex_);
                         response.set_content(body_, "application/json");
                       });
    http_.Start();
    // Points the registrar base address at this server's root.
    setenv("TESSARO_API_BASE", http_.Url("").c_str(), 1);
  }
  void Answer(const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    body_ = body;
  }

  TempProgramDir dir_{TempProgramDir::Contents::kInstalledResources};
  LoopbackHttpServer http_;
  std::mutex mutex_;
  std::string body_;
};

TEST_F(OddRegistrarTest, PasswordEndpointsTreatWrongTypesAsAFailedFetch) {
  const struct {
    std::string body;
    bool check_fails;  // the password check reads code and msg only
  } cases[] = {{R"({"code":"1000","data":"k"})", true},
               {R"({"code":1000,"data":5})", false},
               {R"({"code":1001,"msg":{"text":"no"}})", true},
               {"[1000]", true},
               {"not json", true},
               {"", true},
               // Past the JSON reader's depth: it throws instead of failing.
               {std::string(2000, '[') + std::string(2000, ']'), true}};
  // For every body, the key request must fail with resource 297. The password check fails only
  // where check_fails says, and leaves the message empty when it succeeds.
  for (const auto& c : cases) {
    Answer(c.body);
    std::string key;
    std::u16string message;
    EXPECT_FALSE(RegistrarApi::GetUserPasswordKey(u"someone", &key, &message)) << c.body;
    EXPECT_EQ(message, Text(297)) << c.body;
    message.clear();
    EXPECT_EQ(RegistrarApi::CheckPassword("key", &message, u"someone", u"pw"), !c.check_fails);
    EXPECT_EQ(message, c.check_fails ? Text(297) : u"") << c.body;
  }
}

TEST_F(OddRegistrarTest, AReplyNestedPastTheReadersDepthIsNoReplyAtAll) {
  // The 1500 nested arrays inside msg go past the JSON reader's depth. The domain call then
  // reports a failed fetch, resource 446, instead of throwing MalformedReply.
  Answer(R"({"code":1000,"msg":)" + std::string(1500, '[') + std::string(1500, ']') + "}");
  std::atomic<bool> stop{false};
  Json::Value reply;
  std::u16string log;
  EXPECT_FALSE(
      RegistrarApi::CallDomainEndpoint(RegistrarApi::DomainCountUrl(500), &reply, stop, &log));
  EXPECT_EQ(log, Text(446) + u"\r\n\r\n");
}

TEST_F(OddRegistrarTest, AKeyReplyWithoutDataGivesAnEmptyKey) {
  // A success code with no data member still counts as success and overwrites the key with an
  // empty string.
  Answer(R"({"code":1000})");
  std::string key = "old";
  std::u16string message;
  EXPECT_TRUE(RegistrarApi::GetUserPasswordKey(u"someone", &key, &message));
  EXPECT_EQ(key, "");
}

TEST_F(OddRegistrarTest, DomainEndpointsThrowOnWrongTypes) {
  std::atomic<bool> stop{false};
  Json::Value reply;
  std::u16string log;
  // The bodies are a code given as text, an array msg alongside a failure code, and a top-level
  // array. Each must throw, and nothing may be logged before the throw.
  for (const char* body : {R"({"code":"1000"})", R"({"code":1001,"msg":["a"]})", "[1]"}) {
    Answer(body);
    EXPECT_THROW(
        RegistrarApi::CallDomainEndpoint(RegistrarApi::DomainCountUrl(500), &reply, stop, &log),
        MalformedReply)
        << body;
  }
  EXPECT_EQ(log, u"");
}

}  // namespace
}  // namespace tessaro::test
