#include <gtest/gtest.h>

#include <string>

#include "query/ServerBackoff.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using Clock = ServerBackoff::Clock;

constexpr char kServer[] = "whois.verisign-grs.com";

// Pauses of 1, 2, 4 and then 8 seconds; two refused rounds at 8 seconds end the series.
class ServerBackoffTest : public ::testing::Test {
 protected:
  ServerBackoffTest() { backoff_.SetWaits({1s, 8s, 2}); }

  // One request sent when the server is ready and refused at once; the pause it set.
  Clock::duration RefuseNext(bool* gives_up = nullptr) {
    const Clock::time_point sent = std::max(now_, backoff_.ReadyAt(kServer));
    now_ = sent + 10ms;
    const bool up = backoff_.Refused(kServer, sent, now_);
    if (gives_up != nullptr) *gives_up = up;
    return backoff_.ReadyAt(kServer) - now_;
  }

  ServerBackoff backoff_;
  Clock::time_point now_ = Clock::now();
};

TEST_F(ServerBackoffTest, ThePauseDoublesWhileTheServerRefusesAndEndsInItsAnswer) {
  const Clock::duration expected[] = {1s, 2s, 4s, 8s, 8s};
  for (const Clock::duration pause : expected) {
    bool gives_up = true;
    EXPECT_EQ(RefuseNext(&gives_up), pause);
    EXPECT_FALSE(gives_up);
  }
  bool gives_up = false;
  EXPECT_EQ(RefuseNext(&gives_up), 8s);
  EXPECT_TRUE(gives_up);  // the second refused round at the longest pause
  EXPECT_EQ(backoff_.ReadyAt("whois.pir.org"), Clock::time_point());  // others are not held up

  backoff_.Answered(kServer, backoff_.ReadyAt(kServer));
  EXPECT_EQ(RefuseNext(&gives_up), 1s);
  EXPECT_FALSE(gives_up);
}

TEST_F(ServerBackoffTest, RequestsOnTheirWayWhenTheRefusalCameAreOneRound) {
  const Clock::time_point burst = now_;
  EXPECT_EQ(RefuseNext(), 1s);
  const Clock::time_point ready = backoff_.ReadyAt(kServer);
  // Three more workers asked at the same moment and are refused a little later.
  for (int worker = 0; worker < 3; ++worker) {
    EXPECT_FALSE(backoff_.Refused(kServer, burst, now_ + 20ms));
  }
  EXPECT_EQ(backoff_.ReadyAt(kServer), ready);
  EXPECT_EQ(RefuseNext(), 2s);
}

TEST_F(ServerBackoffTest, AnAnswerInTheRoundOfTheRefusalEndsTheSeriesAndAnOlderOneDoesNot) {
  const Clock::time_point before = now_ - 5s;
  EXPECT_EQ(RefuseNext(), 1s);
  EXPECT_EQ(RefuseNext(), 2s);
  backoff_.Answered(kServer, before);  // sent before the series began: proves nothing
  const Clock::time_point third_round = backoff_.ReadyAt(kServer);
  EXPECT_EQ(RefuseNext(), 4s);
  backoff_.Answered(kServer, third_round);  // sent together with the request refused last
  EXPECT_EQ(RefuseNext(), 1s);
}

}  // namespace
}  // namespace tessaro
