#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace tessaro {

// How the query engine paces a server that refuses to answer because it is asked too often. After
// a refusal the workers take turns, one request per pause; the pause doubles with every refusal
// in a row, up to the longest, and shrinks by an eighth with every answer until the server is
// asked freely again. A server that still refuses after the longest pause has given its answer:
// it is no longer waited for. Safe from any thread.
class ServerBackoff {
 public:
  using Clock = std::chrono::steady_clock;

  struct Waits {
    std::chrono::milliseconds first{2000};
    std::chrono::milliseconds longest{64000};
    // Refusals in a row at the longest pause after which the server is taken to refuse for good.
    int refusals_at_longest = 3;
  };

  ServerBackoff() = default;
  ServerBackoff(const ServerBackoff&) = delete;
  ServerBackoff& operator=(const ServerBackoff&) = delete;

  // Applies to refusals from now on.
  void SetWaits(const Waits& waits);

  // Takes the next turn to ask the server when it is due: returns `now`, and the following turn
  // is one pause later. When the turn is not due yet, returns when it will be and takes nothing.
  Clock::time_point TakeTurn(const std::string& server, Clock::time_point now);
  // The server refused a request sent at `sent`. Requests already on their way when the last
  // refusal came belong to its round and do not lengthen the pause again. True when the server
  // refuses for good: the refusal is then to be taken as its answer.
  bool Refused(const std::string& server, Clock::time_point sent, Clock::time_point now);
  // The server answered a request sent at `sent`. An answer in the round of the last refusal, or
  // later, ends the series of refusals; every answer shortens the pause.
  void Answered(const std::string& server, Clock::time_point sent);

 private:
  struct Series {
    int refusals = 0;               // rounds in a row that ended in a refusal
    Clock::time_point round_start;  // requests sent since then belong to the last refusal's round
    Clock::time_point last_refusal;
    Clock::duration pause{0};  // between turns; zero: the server is asked freely
    Clock::time_point next_turn;
  };

  bool RefusesForGood(const Series& series) const;

  mutable std::mutex mutex_;
  Waits waits_;
  std::map<std::string, Series> servers_;
};

}  // namespace tessaro
