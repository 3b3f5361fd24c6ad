#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/ServerBackoff.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using Clock = ServerBackoff::Clock;

constexpr char kServer[] = "whois.verisign-grs.com";

// Pauses of 1, 2, 4 and then 8 seconds; two refused rounds at 8 seconds and the server refuses
// for good.
class ServerBackoffTest : public ::testing::Test {
 protected:
  ServerBackoffTest() { backoff_.SetWaits({1s, 8s, 2}); }

  // Waits for the next turn, asks, and is refused 10 ms later; the time from that refusal to the
  // following turn.
  Clock::duration RefuseNext(bool* for_good = nullptr) {
    const Clock::time_point sent = TakeTurn();
    now_ = sent + 10ms;
    const bool good = backoff_.Refused(kServer, sent, now_);
    if (for_good != nullptr) *for_good = good;
    return backoff_.TakeTurn(kServer, now_) - now_;
  }

  // The time this worker gets its turn, from now on.
  Clock::time_point TakeTurn() {
    for (;;) {
      const Clock::time_point turn = backoff_.TakeTurn(kServer, now_);
      if (turn <= now_) return now_;
      now_ = turn;
    }
  }

  ServerBackoff backoff_;
  Clock::time_point now_ = Clock::now();
};

TEST_F(ServerBackoffTest, ThePauseDoublesWhileTheServerRefusesUntilItRefusesForGood) {
  EXPECT_EQ(backoff_.TakeTurn(kServer, now_), now_);  // never refused: asked freely
  const Clock::duration expected[] = {1s, 2s, 4s, 8s, 8s};
  for (const Clock::duration pause : expected) {
    bool for_good = true;
    EXPECT_EQ(RefuseNext(&for_good), pause);
    EXPECT_FALSE(for_good);
  }
  bool for_good = false;
  EXPECT_EQ(RefuseNext(&for_good), 0s);  // no longer waited for
  EXPECT_TRUE(for_good);
  EXPECT_EQ(backoff_.TakeTurn("whois.pir.org", now_), now_);  // others are not held up
}

TEST_F(ServerBackoffTest, WorkersTakeTurnsOnePauseApart) {
  const Clock::time_point refused = now_;
  backoff_.Refused(kServer, refused - 10ms, refused);
  // Three workers want to ask at once: each gets the next turn, a pause after the one before.
  std::vector<Clock::time_point> turns;
  for (int worker = 0; worker < 3; ++worker) turns.push_back(TakeTurn());
  EXPECT_EQ(turns, (std::vector<Clock::time_point>{refused + 1s, refused + 2s, refused + 3s}));
}

TEST_F(ServerBackoffTest, RequestsOnTheirWayWhenTheRefusalCameAreOneRound) {
  const Clock::time_point burst = now_;
  EXPECT_EQ(RefuseNext(), 1s);
  // Three more workers asked at the same moment and are refused a little later.
  for (int worker = 0; worker < 3; ++worker) {
    EXPECT_FALSE(backoff_.Refused(kServer, burst, now_ + 20ms));
  }
  EXPECT_EQ(backoff_.TakeTurn(kServer, now_) - now_, 1s);
  EXPECT_EQ(RefuseNext(), 2s);
}

TEST_F(ServerBackoffTest, AnswersEaseThePaceAndEndTheSeriesOfRefusals) {
  EXPECT_EQ(RefuseNext(), 1s);
  EXPECT_EQ(RefuseNext(), 2s);
  backoff_.Answered(kServer, now_ - 1h);  // sent before the series began: it goes on
  EXPECT_EQ(RefuseNext(), 3500ms);        // 2 s less an eighth, doubled
  // Answers in the series end it; each takes an eighth off the pause until it falls below a
  // quarter of the first: from 3.5 s that is the 20th answer.
  int answers = 0;
  const auto asked_freely = [&] {
    return backoff_.TakeTurn(kServer, now_) == now_ && backoff_.TakeTurn(kServer, now_) == now_;
  };
  while (!asked_freely()) {
    backoff_.Answered(kServer, TakeTurn());
    ++answers;
  }
  EXPECT_EQ(answers, 20);
  bool for_good = true;
  EXPECT_EQ(RefuseNext(&for_good), 1s);  // a new series starts from the first pause
  EXPECT_FALSE(for_good);
}

}  // namespace
}  // namespace tessaro
