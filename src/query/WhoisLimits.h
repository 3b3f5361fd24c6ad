#pragma once

#include <chrono>
#include <cstddef>

namespace tessaro {

// The waiting constants and size limits of the WHOIS client, in one place. The shipped values
// are the defaults below; tests shorten them with Set before any query starts.
struct WhoisLimits {
  std::chrono::milliseconds send_timeout{3000};        // plus the client's extra seconds
  std::chrono::milliseconds receive_timeout{5000};     // per receive call, plus the extra seconds
  std::chrono::milliseconds exchange_deadline{30000};  // one exchange gives up after this
  std::size_t max_reply_bytes = std::size_t{1} << 20;  // what an exchange reads at most

  // The limits every client reads when a query starts; safe from any thread.
  static WhoisLimits Current();
  static void Set(const WhoisLimits& limits);
};

}  // namespace tessaro
