#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessaro::test {

// A WHOIS server on 127.0.0.1 with an ephemeral port. It reads one request line per connection,
// records it, and answers with the reply scripted for that query text (the line without its
// carriage return and line feed), or the default reply. Each connection has its own thread, so a
// silent reply never holds up another client. The destructor stops everything and joins.
class FakeWhoisServer {
 public:
  struct Reply {
    enum class Kind {
      kText,         // send the bytes (NULs included), then close
      kSilence,      // send nothing and keep the connection open until the client leaves
      kCloseAtOnce,  // read the request, then close without sending anything
      kTrickle,      // send the chunks one by one, a pause before each; then close, or repeat
                     // them until the client leaves when repeat is set
      kOversize,     // send `size` bytes of a registration record padded with comment lines
    };
    Kind kind = Kind::kText;
    std::vector<std::string> chunks;  // kText: one chunk; kTrickle: several
    std::chrono::milliseconds pause{0};
    bool repeat = false;
    std::size_t size = 0;

    static Reply Text(std::string bytes);
    static Reply Silence();
    static Reply CloseAtOnce();
    static Reply Trickle(std::vector<std::string> chunks, std::chrono::milliseconds pause,
                         bool repeat);
    // A record for `domain` of `size` bytes in all.
    static Reply Oversize(const std::string& domain, std::size_t size);
  };

  FakeWhoisServer();
  ~FakeWhoisServer();
  FakeWhoisServer(const FakeWhoisServer&) = delete;
  FakeWhoisServer& operator=(const FakeWhoisServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "127.0.0.1:PORT", as TESSARO_WHOIS_SERVERS takes it.
  std::string Address() const;

  // The reply for one query text, e.g. "=abc.com" or "abc.org".
  void SetReply(const std::string& query, Reply reply);
  // The reply for every query without one of its own (at first: "No match" text).
  void SetDefaultReply(Reply reply);
  // A server that limits its clients: of the requests from now on, the first and then every
  // period-th one gets the refusal instead of its reply (period 2: every other request, 1: all).
  void SetRefusal(Reply refusal, int period);
  // A server that wants its clients to wait: a request that comes sooner than the interval after
  // the last one it answered gets the refusal instead of its reply.
  void SetMinimumInterval(Reply refusal, std::chrono::milliseconds interval);

  // Every request as received, carriage return and line feed included, in arrival order.
  std::vector<std::string> Received() const;
  // How many connections were accepted.
  int Connections() const;
  // Waits until that many connections were accepted; false after the time-out.
  bool WaitForConnections(int count, std::chrono::milliseconds timeout) const;
  // How many bytes all replies sent so far.
  std::size_t BytesSent() const;

 private:
  void AcceptLoop();
  void Serve(int fd);
  void Respond(int fd, const Reply& reply);
  std::string ReadRequest(int fd);
  Reply ReplyFor(const std::string& request);
  bool SendAll(int fd, const std::string& bytes);
  void SendOversize(int fd, const Reply& reply);
  void WaitForClientToLeave(int fd);
  bool Stopping() const { return stopping_.load(); }

  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> bytes_sent_{0};
  mutable std::mutex mutex_;
  mutable std::condition_variable accepted_;
  std::map<std::string, Reply> replies_;
  Reply default_reply_;
  Reply refusal_;
  int refusal_period_ = 0;  // 0: no refusals
  int requests_since_refusal_set_ = 0;
  std::chrono::milliseconds minimum_interval_{0};
  std::chrono::steady_clock::time_point last_answer_;
  std::vector<std::string> received_;
  std::vector<int> open_fds_;
  int connections_ = 0;
  std::vector<std::thread> threads_;
  std::thread accept_thread_;
};

// A loopback port on which nothing listens (bound, then released): connecting to it is refused.
std::uint16_t UnusedLoopbackPort();

}  // namespace tessaro::test
