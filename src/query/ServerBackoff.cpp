#include "query/ServerBackoff.h"

#include <algorithm>

namespace tessaro {

void ServerBackoff::SetWaits(const Waits& waits) {
  std::lock_guard lock(mutex_);
  waits_ = waits;
}

ServerBackoff::Clock::time_point ServerBackoff::ReadyAt(const std::string& server) const {
  std::lock_guard lock(mutex_);
  const auto it = servers_.find(server);
  return it == servers_.end() ? Clock::time_point() : it->second.ready_at;
}

bool ServerBackoff::Refused(const std::string& server, Clock::time_point sent,
                            Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Series& series = servers_[server];
  if (series.refusals == 0 || sent >= series.last_refusal) {
    ++series.refusals;
    series.round_start = series.last_refusal;
    series.last_refusal = now;
    series.ready_at = std::max(series.ready_at, now + PauseAfter(series.refusals));
  }
  return series.refusals >= RefusalsToLongest() + waits_.refusals_at_longest;
}

void ServerBackoff::Answered(const std::string& server, Clock::time_point sent) {
  std::lock_guard lock(mutex_);
  const auto it = servers_.find(server);
  if (it != servers_.end() && sent >= it->second.round_start) it->second.refusals = 0;
}

ServerBackoff::Clock::duration ServerBackoff::PauseAfter(int refusals) const {
  Clock::duration pause = waits_.first;
  for (int n = 1; n < refusals && pause < waits_.longest; ++n) pause *= 2;
  return std::min<Clock::duration>(pause, waits_.longest);
}

int ServerBackoff::RefusalsToLongest() const {
  constexpr int kMostDoublings = 64;  // a first pause of zero never grows
  int refusals = 1;
  while (PauseAfter(refusals) < waits_.longest && refusals < kMostDoublings) ++refusals;
  return refusals;
}

}  // namespace tessaro
