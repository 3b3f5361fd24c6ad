/*
 * Paces requests per server: each server's Series sits in one map guarded by one mutex. Refused
 * starts or extends a series and doubles the pause between the first and longest waits. TakeTurn
 * hands out turns one pause apart. Answered shrinks the pause and may end the series.
 */
#include "query/ServerBackoff.h"

#include <algorithm>

namespace tessaro {

void ServerBackoff::SetWaits(const Waits& waits) {
  std::lock_guard lock(mutex_);
  waits_ = waits;
}

ServerBackoff::Clock::time_point ServerBackoff::TakeTurn(const std::string& server,
                                                         Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const auto it = servers_.find(server);
  if (it == servers_.end()) return now;
  Series& series = it->second;
  // A server with no pause, or one already refusing for good, is asked at once.
  if (series.pause == Clock::duration::zero() || RefusesForGood(series)) return now;
  if (now < series.next_turn) return series.next_turn;
  series.next_turn = now + series.pause;
  return now;
}

bool ServerBackoff::Refused(const std::string& server, Clock::time_point sent,
                            Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Series& series = servers_[server];
  // A refusal of a request sent before the last refusal belongs to that round, so it neither
  // counts again nor lengthens the pause.
  if (series.refusals == 0 || sent >= series.last_refusal) {
    ++series.refusals;
    series.round_start = series.last_refusal;
    series.last_refusal = now;
    // A zero pause becomes first; otherwise it doubles, capped at longest: 2000 ms, 4000 ms, and
    // so on up to 64000 ms.
    series.pause = std::min<Clock::duration>(
        std::max<Clock::duration>(waits_.first, series.pause * 2), waits_.longest);
    series.next_turn = std::max(series.next_turn, now + series.pause);
  }
  return RefusesForGood(series);
}

void ServerBackoff::Answered(const std::string& server, Clock::time_point sent) {
  std::lock_guard lock(mutex_);
  const auto it = servers_.find(server);
  if (it == servers_.end()) return;
  Series& series = it->second;
  if (sent >= series.round_start) series.refusals = 0;
  series.pause -= series.pause / 8;
  // With first at 2000 ms, a pause of 4000 ms becomes 3500 ms; under 500 ms it drops to zero.
  if (series.pause < waits_.first / 4) series.pause = Clock::duration::zero();
}

bool ServerBackoff::RefusesForGood(const Series& series) const {
  // The rounds it takes the pause to grow from the first to the longest, and those at the longest.
  int rounds = 1;
  // With the defaults this loop gives 6 rounds (2000 up to 64000 ms), so 9 refusals mean refusing
  // for good.
  for (Clock::duration pause = waits_.first; pause < waits_.longest && rounds < 64; pause *= 2) {
    ++rounds;
  }
  return series.refusals >= rounds + waits_.refusals_at_longest;
}

}  // namespace tessaro
