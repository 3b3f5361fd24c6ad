#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace tessaro {

// How the query engine paces a server that refused to answer because it was asked too often:
// nobody asks it again before a pause that doubles with every refusal in a row, up to the longest
// pause. An answer starts the next series from the first pause again. Safe from any thread.
class ServerBackoff {
 public:
  using Clock = std::chrono::steady_clock;

  struct Waits {
    std::chrono::milliseconds first{2000};
    std::chrono::milliseconds longest{64000};
    // Refusals in a row at the longest pause after which a refusal counts as the server's answer.
    int refusals_at_longest = 3;
  };

  ServerBackoff() = default;
  ServerBackoff(const ServerBackoff&) = delete;
  ServerBackoff& operator=(const ServerBackoff&) = delete;

  // Applies to refusals from now on.
  void SetWaits(const Waits& waits);

  // When the server may be asked again: a time in the past when it may be asked now.
  Clock::time_point ReadyAt(const std::string& server) const;
  // The server refused a request sent at `sent`. Requests already on their way when the last
  // refusal came belong to its round and do not lengthen the pause again. True when the server
  // keeps refusing at the longest pause: the refusal is then to be taken as its answer.
  bool Refused(const std::string& server, Clock::time_point sent, Clock::time_point now);
  // The server answered a request sent at `sent`. An answer in the round of the last refusal, or
  // later, shows that the server is answering again and ends the series.
  void Answered(const std::string& server, Clock::time_point sent);

 private:
  struct Series {
    int refusals = 0;               // rounds in a row that ended in a refusal
    Clock::time_point round_start;  // requests sent since then belong to the last refusal's round
    Clock::time_point last_refusal;
    Clock::time_point ready_at;
  };

  // The pause after that many refusals in a row, and how many it takes to reach the longest.
  Clock::duration PauseAfter(int refusals) const;
  int RefusalsToLongest() const;

  mutable std::mutex mutex_;
  Waits waits_;
  std::map<std::string, Series> servers_;
};

}  // namespace tessaro
