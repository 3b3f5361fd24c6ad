#pragma once

#include <chrono>

// Every waiting constant of the registrar traffic in one place. The shipped values are the
// program's; tests shorten them so that a dead server costs them milliseconds, not minutes.
namespace tessaro::RegistrarWaits {

struct Values {
  // Give up when no connection to the server stands after this long.
  std::chrono::milliseconds connect{15000};
  // Give up when neither the reply's headers nor body bytes moved for this long.
  std::chrono::milliseconds stall{30000};
  // Give up when the whole request has not ended after this long: a server that trickles a byte
  // now and then never stalls, but it cannot hold a synchronisation for ever.
  std::chrono::milliseconds whole{120000};
};

// Attempts of one domain endpoint request, one right after the other (the user is told "3").
inline constexpr int kDomainAttempts = 3;

Values Get();
// Replaces the values for every later request; safe from any thread.
void Set(const Values& values);

}  // namespace tessaro::RegistrarWaits
