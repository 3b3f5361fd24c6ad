/*
 * Tests WebFetch::GetWebPage against a loopback HTTP server and against a socket that never
 * answers. Each case checks the returned body, the success flag and the lines written to Test.log
 * in a temporary program directory. Each test registers its handlers before Start, fetches through
 * the Fetch helper, then reads the log back.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "support/LoopbackHttpServer.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "registrar/RegistrarWaits.h"
#include "registrar/WebFetch.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {
namespace {

using namespace std::chrono_literals;

class WebFetchTest : public ::testing::Test {
 protected:
  // Both registrar waits are cut to 300 ms so the timeout tests end quickly; one test raises the
  // second wait itself.
  WebFetchTest() { RegistrarWaits::Set({300ms, 300ms}); }

  // A timeout of 0 leaves the request's own limit unset. After every call the request must hold
  // the URL that was asked for and no open handle.
  bool Fetch(const std::string& url, std::string* body, std::uint32_t timeout_ms = 0) {
    WebRequest request;
    request.timeout_ms = timeout_ms;
    const bool fetched = WebFetch::GetWebPage(&request, body, Utf8ToUtf16(url));
    EXPECT_EQ(request.url, Utf8ToUtf16(url));
    EXPECT_EQ(request.internet, nullptr);  // nothing stays open
    return fetched;
  }

  // The log is read back whole, so an empty string means no line was written.
  std::string LogText() const {
    std::string text;
    ReadFileBytes(dir_.path() / "Test.log", &text);
    return text;
  }

  TempProgramDir dir_;
  LoopbackHttpServer http_;
};

// A listening socket that never answers: connections stand, replies never come.
class SilentPort {
 public:
  // Binding with port 0 lets the system choose a free port, which getsockname then reads back.
  // Listening without ever calling accept lets connections complete while no reply ever comes.
  SilentPort() {
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(socket_, 4);
    socklen_t length = sizeof address;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // Once closed, the port refuses connections, which the refused-connection test relies on.
  ~SilentPort() { close(socket_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

TEST_F(WebFetchTest, DeliversEveryBodyByteWhateverTheStatus) {
  // The body has a zero byte at index 7 followed by 3000 more bytes, so treating it as a C string
  // would cut it short.
  const std::string zero_inside = std::string("{\"a\":1}\0tail", 12) + std::string(3000, 'x');
  http_.server().Get("/ok", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("正文 body", "text/plain");
  });
  http_.server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
    response.set_content("<html>not here</html>", "text/html");
  });
  http_.server().Get("/zero", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content(zero_inside, "application/octet-stream");
  });
  http_.server().Get("/empty", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("", "text/plain");
  });
  http_.server().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/ok");
  });
  http_.Start();
  const struct {
    const char* path;
    std::string body;
  } cases[] = {{"/ok", "正文 body"},
               {"/missing", "<html>not here</html>"},
               {"/zero", zero_inside},
               {"/empty", ""},
               {"/moved", "正文 body"}};
  for (const auto& c : cases) {
    std::string body;
    EXPECT_TRUE(Fetch(http_.Url(c.path), &body)) << c.path;
    EXPECT_EQ(body, c.body) << c.path;
  }
  // Not even the 404 reply writes a log line.
  EXPECT_EQ(LogText(), "");
}

TEST_F(WebFetchTest, ATransferThatBreaksOffIsAFailureAndKeepsNothing) {
  http_.server().Get("/cut", [](const httplib::Request&, httplib::Response& response) {
    // The provider promises 4000 bytes, sends 2000 and returns false, so the connection ends in
    // the middle of the body.
    response.set_content_provider(4000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write(std::string(2000, 'y').data(), 2000);
      return false;
    });
  });
  http_.Start();
  std::string body = "kept";
  EXPECT_FALSE(Fetch(http_.Url("/cut"), &body));
  // A failed transfer leaves the caller's body exactly as it was.
  EXPECT_EQ(body, "kept");
  EXPECT_NE(LogText().find("ERROR: GetWebPage() - InternetReadFile() error : 18 - "),
            std::string::npos)
      << LogText();
}

TEST_F(WebFetchTest, ARefusedConnectionFailsWithOneErrorLine) {
  std::string url;
  {
    // The socket is closed at the end of this block, so the URL points at a port nobody listens
    // on.
    SilentPort closed_soon;
    url = closed_soon.Url();
  }
  std::string body;
  EXPECT_FALSE(Fetch(url, &body));
  EXPECT_EQ(body, "");
  const std::string log = LogText();
  EXPECT_EQ(log.rfind("ERROR: GetWebPage() - InternetOpenUrl() error : 7 - ", 0), 0u) << log;
  // Exactly one newline means a single error line and nothing else.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
}

TEST_F(WebFetchTest, ASilentServerIsGivenUpWithATimeOutLine) {
  SilentPort silent;
  std::string body;
  EXPECT_FALSE(Fetch(silent.Url(), &body));
  EXPECT_NE(LogText().find("GetWebPage() - InternetOpenUrl() error : 28"), std::string::npos);
}

TEST_F(WebFetchTest, TheCallersOwnLimitEndsTheWaitWithoutAnErrorLine) {
  // The second wait is raised to a minute, so the 200 ms passed by the caller is what ends the
  // wait.
  RegistrarWaits::Set({300ms, std::chrono::milliseconds(60000)});
  SilentPort silent;
  std::string body;
  EXPECT_FALSE(Fetch(silent.Url(), &body, 200));
  EXPECT_EQ(LogText(), "");  // "Connect timeout!" is a debug line, below the log's threshold
}

TEST_F(WebFetchTest, OneCookieStoreServesEveryThread) {
  http_.server().Get("/login", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Set-Cookie", "session=abc123; Path=/");
    response.set_content("ok", "text/plain");
  });
  http_.server().Get("/whoami", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.get_header_value("Cookie"), "text/plain");
  });
  http_.Start();
  std::string login;
  // Each fetch runs on its own thread, joined before the next one starts. The cookie set by the
  // login reply must therefore reach a request made from a different thread.
  std::thread([&] { EXPECT_TRUE(Fetch(http_.Url("/login"), &login)); }).join();
  std::string cookie;
  std::thread([&] { EXPECT_TRUE(Fetch(http_.Url("/whoami"), &cookie)); }).join();
  EXPECT_EQ(cookie, "session=abc123");
}

TEST_F(WebFetchTest, SendsTheProgramsUserAgent) {
  http_.server().Get("/agent", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.get_header_value("User-Agent"), "text/plain");
  });
  http_.Start();
  std::string agent;
  EXPECT_TRUE(Fetch(http_.Url("/agent"), &agent));
  // The server echoes back the User-Agent header it received.
  EXPECT_EQ(agent, "Varnel");
}

}  // namespace
}  // namespace tessaro::test
