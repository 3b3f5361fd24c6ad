/*
 * Runs HttpGet::Fetch against a loopback httplib server. Get builds every request the same way: a
 * fixed agent, an RDAP Accept header, a 2 s stall limit, a 1 MiB body cap and an optional total
 * limit. The tests check that a redirect is followed and the last status reported, that a body
 * over the cap fails with too_large and leaves the caller's string untouched, and that a reply
 * that never ends is cut off by the total limit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/HttpGet.h"
#include "support/LoopbackHttpServer.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;

// kLimit is 1,048,576 bytes; kHuge, 31,457,280 bytes, is thirty times larger.
constexpr std::size_t kLimit = 1 << 20;
constexpr std::size_t kHuge = 30 << 20;

class HttpGetTest : public ::testing::Test {
 protected:
  HttpGetResult Get(const std::string& path, std::string* body,
                    std::chrono::milliseconds total = 0ms) {
    HttpGetRequest request;
    request.url = http_.Url(path);
    request.user_agent = "Tessaro";
    request.headers = {"Accept: application/rdap+json"};
    request.stall_limit = 2s;
    request.total_limit = total;
    request.max_body_bytes = kLimit;
    return HttpGet::Fetch(request, body);
  }

  test::LoopbackHttpServer http_;
};

TEST_F(HttpGetTest, ReportsTheStatusOfTheLastReplyAndSendsTheHeadersItIsGiven) {
  http_.server().Get("/missing", [](const httplib::Request& request, httplib::Response& response) {
    response.status = 404;
    // The body echoes the Accept header, so it shows which headers reached the server.
    response.set_content(request.get_header_value("Accept"), "text/plain");
  });
  http_.server().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/missing");
  });
  http_.Start();
  std::string body;
  const HttpGetResult result = Get("/moved", &body);
  // ok stays true for a completed 404, so a transfer's success and its HTTP status are reported
  // apart.
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.status, 404);
  EXPECT_EQ(body, "application/rdap+json");
}

// Whether the body's size is announced or not, the transfer ends at the limit and nothing of it
// is kept; the server gets to send little more than the limit.
TEST_F(HttpGetTest, ABodyPastItsLimitFailsAndKeepsNothing) {
  std::atomic<std::size_t> streamed{0};
  http_.server().Get("/announced", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(kHuge, 'x'), "application/json");
  });
  http_.server().Get("/streamed", [&](const httplib::Request&, httplib::Response& response) {
    // A chunked reply announces no size, so the cap can only be enforced while reading. streamed
    // counts the 64 KiB blocks written, and sink.write fails once the client has hung up.
    response.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
      const std::string block(64 << 10, 'y');
      while (streamed < kHuge) {
        if (!sink.write(block.data(), block.size())) return false;
        streamed += block.size();
      }
      sink.done();
      return true;
    });
  });
  http_.Start();
  for (const char* path : {"/announced", "/streamed"}) {
    // Starting from "kept" shows that a failed fetch does not touch the caller's body.
    std::string body = "kept";
    const HttpGetResult result = Get(path, &body);
    EXPECT_FALSE(result.ok) << path;
    EXPECT_TRUE(result.too_large) << path;
    EXPECT_EQ(body, "kept") << path;
  }
  // The server must have written under 8 MiB of the 30 before the client stopped; the room above
  // the 1 MiB cap allows for buffering.
  EXPECT_LT(streamed.load(), 8u << 20);
}

TEST_F(HttpGetTest, TheTotalLimitEndsAReplyThatNeverFinishes) {
  std::atomic<bool> done{false};
  http_.server().Get("/trickle", [&](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
      while (!done && sink.write("{", 1)) std::this_thread::sleep_for(50ms);
      return false;
    });
  });
  http_.Start();
  std::string body;
  const HttpGetResult result = Get("/trickle", &body, 300ms);
  done = true;
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, 28);  // libcurl's time-out
  // Bytes already received are dropped when the time-out ends the transfer.
  EXPECT_EQ(body, "");
}

}  // namespace
}  // namespace tessaro
