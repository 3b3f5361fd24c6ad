#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "platform/WhoisServerOverrides.h"
#include "query/QueryEngine.h"
#include "query/WhoisLimits.h"
#include "query/WhoisState.h"
#include "support/FakeWhoisServer.h"
#include "support/RecordingMessageSink.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::FakeWhoisServer;
using test::RecordingMessageSink;
using test::TempProgramDir;
using Reply = FakeWhoisServer::Reply;

const Reply kFree = Reply::Text("No match for domain.\r\n");
const Reply kRegistered = Reply::Text("Domain Name: EXAMPLE\r\nRegistrar: R\r\n");
const Reply kReserved = Reply::Text("This name is reserved by the Registry.\r\n");
const Reply kLimit = Reply::Text("Your connection limit exceeded. Please slow down.\r\n");

// Pauses of 1, 2 and 4 ms before a refusing server is asked again; the first refusal after a
// 4 ms pause is its answer, so a server that always refuses is asked four times in a row.
constexpr ServerBackoff::Waits kShortBackoff{1ms, 4ms, 1};
constexpr int kRefusalsToGiveUp = 4;

}  // namespace

// Failure messages show the name and its text instead of the record's bytes.
void PrintTo(const WhoisResult& item, std::ostream* out) {
  *out << "{" << Utf16ToUtf8(item.domain) << ", " << Utf16ToUtf8(item.registrant_status) << "}";
}

namespace {

std::u16string Text(int number) { return StrRes::Instance().Get(number); }
std::u16string Attempt(int n) { return Text(183) + Utf8ToUtf16(std::to_string(n)); }

// Records every posted message and, for item messages, the item's text at that moment: the
// poster is the only writer of that item, so the copy is exactly what it set. A hook runs on the
// worker thread for each message, so a test can act at a precise point of a run.
class ItemTextSink final : public MessageSink {
 public:
  struct Event {
    int message;
    int index;
    std::u16string text;
  };

  ItemTextSink() { MessageSink::SetMain(this); }

  void Post(int message, std::intptr_t wparam, std::intptr_t lparam) override {
    const int index = static_cast<int>(wparam);
    Event event{message, index, {}};
    if (message != msg::kQueryRunFinished) {
      event.text = QueryEngine::Instance().Item(index).registrant_status;
    }
    std::function<void(const Event&)> hook;
    {
      std::lock_guard lock(mutex_);
      events_.push_back(event);
      hook = hook_;
    }
    if (hook) hook(event);
    recorder_.Post(message, wparam, lparam);
  }
  std::intptr_t Send(int message, std::intptr_t wparam, std::intptr_t lparam) override {
    return recorder_.Send(message, wparam, lparam);
  }

  void SetHook(std::function<void(const Event&)> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
  }
  std::vector<Event> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // The events of one item, in order.
  std::vector<Event> EventsOf(int index) const {
    std::vector<Event> mine;
    for (const Event& event : Events()) {
      if (event.message != msg::kQueryRunFinished && event.index == index) mine.push_back(event);
    }
    return mine;
  }
  int Count(int message) const { return recorder_.Count(message); }
  bool WaitFor(int message, int count = 1) const { return recorder_.WaitFor(message, count); }
  void Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    recorder_.Clear();
  }

 private:
  RecordingMessageSink recorder_;  // installs itself first; this sink replaces it
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::function<void(const Event&)> hook_;
};

// Each test runs in its own process with a fresh engine and a sink that is never destroyed.
class QueryEngineTest : public ::testing::Test {
 protected:
  QueryEngineTest()
      : dir_(TempProgramDir::Contents::kInstalledResources), sink_(*new ItemTextSink) {
    // By host name, so that Chinese-character .com names (server key "--.com") come here too.
    setenv("TESSARO_WHOIS_SERVERS", ("whois.verisign-grs.com=" + server_.Address()).c_str(), 1);
    WhoisLimits limits;
    limits.send_timeout = 200ms;
    limits.receive_timeout = 100ms;
    limits.exchange_deadline = 300ms;
    WhoisLimits::Set(limits);
    engine_.SetAttemptPause(1ms);
    engine_.SetBackoffWaits(kShortBackoff);
  }
  // As the exit routine does: whatever run is left ends, and its threads are joined.
  ~QueryEngineTest() override {
    engine_.RequestStop();
    engine_.Join();
  }

  void AddAll(const std::vector<std::u16string>& names) {
    for (const auto& name : names) engine_.Add(name);
  }

  // Runs the list to its end with those settings.
  void Run(int threads, int attempts) {
    engine_.Configure(threads, attempts, 0, false);
    const int finished_before = sink_.Count(msg::kQueryRunFinished);
    ASSERT_TRUE(engine_.Start());
    ASSERT_TRUE(sink_.WaitFor(msg::kQueryRunFinished, finished_before + 1));
    engine_.Join();  // the flag goes down just after the last message
    EXPECT_FALSE(engine_.IsRunning());
  }

  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const WhoisResult& item : engine_.Items()) texts.push_back(item.registrant_status);
    return texts;
  }

  TempProgramDir dir_;
  FakeWhoisServer server_;
  ItemTextSink& sink_;
  QueryEngine& engine_ = QueryEngine::Instance();
};

// How many threads this process runs now.
int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

bool WaitForThreadCount(int count) {
  for (int i = 0; i < 1000 && ThreadCount() > count; ++i) std::this_thread::sleep_for(10ms);
  return ThreadCount() <= count;
}

TEST_F(QueryEngineTest, AddNormalisesAndDropsDuplicatesAndEmptyLines) {
  EXPECT_TRUE(engine_.Add(u"ABC.com"));
  EXPECT_FALSE(engine_.Add(u"abc.com "));
  EXPECT_FALSE(engine_.Add(u"www.abc.com"));
  EXPECT_FALSE(engine_.Add(u"  \r\n"));
  EXPECT_FALSE(engine_.Add(u"www."));
  EXPECT_TRUE(engine_.Add(u"中文.COM"));
  ASSERT_EQ(engine_.Count(), 2);
  WhoisResult expected;
  expected.domain = u"abc.com";
  EXPECT_EQ(engine_.Item(0), expected);
  EXPECT_EQ(engine_.Item(1).domain, u"中文.com");
  EXPECT_EQ(engine_.Item(2), WhoisResult{});
  EXPECT_EQ(engine_.CountPending(), 2);
}

TEST_F(QueryEngineTest, RemoveAtAndClearForgetTheNamesSoTheyCanComeBack) {
  AddAll({u"a.com", u"b.com", u"c.com"});
  EXPECT_FALSE(engine_.RemoveAt(3));
  EXPECT_FALSE(engine_.RemoveAt(-1));
  ASSERT_TRUE(engine_.RemoveAt(1));
  EXPECT_EQ(engine_.Item(1).domain, u"c.com");
  EXPECT_TRUE(engine_.Add(u"b.com"));
  EXPECT_FALSE(engine_.Add(u"a.com"));
  ASSERT_TRUE(engine_.Clear());
  EXPECT_EQ(engine_.Count(), 0);
  EXPECT_TRUE(engine_.Add(u"a.com"));
}

TEST_F(QueryEngineTest, RemoveItemsTakesManyIndexesInOnePassAndKeepsTheOrder) {
  AddAll({u"a.com", u"b.com", u"c.com", u"d.com", u"e.com", u"f.com"});
  EXPECT_EQ(engine_.RemoveItems({4, 1, -1, 9, 1, 5}), 3);
  std::vector<std::u16string> left;
  for (const WhoisResult& item : engine_.Items()) left.push_back(item.domain);
  EXPECT_EQ(left, (std::vector<std::u16string>{u"a.com", u"c.com", u"d.com"}));
  EXPECT_TRUE(engine_.Add(u"b.com"));   // a removed name can come back
  EXPECT_FALSE(engine_.Add(u"c.com"));  // a kept one is still listed
  EXPECT_EQ(engine_.RemoveItems({}), 0);
  EXPECT_EQ(engine_.RemoveItems({0, 1, 2, 3}), 4);
  EXPECT_EQ(engine_.Count(), 0);
}

TEST_F(QueryEngineTest, SortComparesUtf16CodeUnitsOfTheColumnsField) {
  server_.SetReply("=b.com", kRegistered);
  server_.SetReply("=c.com", kReserved);
  server_.SetReply("=xn--fiq228c.com", Reply::Text("WHOIS LIMIT EXCEEDED\r\n"));
  AddAll({u"c.com", u"中文.com", u"a.com", u"b.com"});
  Run(2, 1);

  struct Case {
    int column;
    bool descending;
    std::vector<std::u16string> domains;
  };
  // Column 2 shows the status texts: 保留域名 (U+4FDD) < 已注册 (U+5DF2) < 未注册 (U+672A) <
  // 查询过于频繁 (U+67E5); in column 1 "中" (U+4E2D) comes after every ASCII letter.
  const Case cases[] = {
      {1, false, {u"a.com", u"b.com", u"c.com", u"中文.com"}},
      {1, true, {u"中文.com", u"c.com", u"b.com", u"a.com"}},
      {2, false, {u"c.com", u"b.com", u"a.com", u"中文.com"}},
      {2, true, {u"中文.com", u"a.com", u"b.com", u"c.com"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine_.Sort(c.column, c.descending));
    std::vector<std::u16string> domains;
    for (const WhoisResult& item : engine_.Items()) domains.push_back(item.domain);
    EXPECT_EQ(domains, c.domains) << "column " << c.column << ", descending " << c.descending;
    EXPECT_EQ(engine_.sort_column(), c.column);
    EXPECT_EQ(engine_.sort_descending(), c.descending);
  }
  EXPECT_FALSE(engine_.Sort(0, false));
  EXPECT_FALSE(engine_.Sort(11, false));
  EXPECT_EQ(engine_.sort_column(), 2);
}

TEST_F(QueryEngineTest, SortingALongListKeepsEveryItemOnce) {
  std::vector<std::u16string> names;
  for (int i = 0; i < 500; ++i)
    names.push_back(u"n" + Utf8ToUtf16(std::to_string(i * 7 % 500)) + u".com");
  AddAll(names);
  std::sort(names.begin(), names.end());
  for (bool descending : {false, true, false}) {
    ASSERT_TRUE(engine_.Sort(1, descending));
    std::vector<std::u16string> domains;
    for (const WhoisResult& item : engine_.Items()) domains.push_back(item.domain);
    std::vector<std::u16string> expected = names;
    if (descending) std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(domains, expected) << "descending " << descending;
  }
  // The duplicate set follows the moved items: every name is still known once.
  for (const std::u16string& name : names) EXPECT_FALSE(engine_.Add(name)) << Utf16ToUtf8(name);
  const std::u16string first = engine_.Item(0).domain;
  ASSERT_TRUE(engine_.RemoveAt(0));
  EXPECT_TRUE(engine_.Add(first));
  EXPECT_FALSE(engine_.Add(names[250]));
}

TEST_F(QueryEngineTest, RunGivesEveryItemItsFinalTextAndReportsEachOnce) {
  server_.SetReply("=b.com", kRegistered);
  server_.SetReply("=c.com", kReserved);
  AddAll({u"a.com", u"b.com", u"c.com", u"abc", u"abc.xyz"});
  Run(3, 2);

  EXPECT_EQ(Texts(),
            (std::vector<std::u16string>{Text(606), Text(600), Text(608), Text(603), Text(604)}));
  EXPECT_EQ(engine_.Item(1).domain, u"b.com");
  for (int index = 0; index < 5; ++index) {
    const auto events = sink_.EventsOf(index);
    ASSERT_EQ(events.size(), 2u) << index;
    EXPECT_EQ(events[0].message, msg::kQueryItemAttempt);
    EXPECT_EQ(events[0].text, Attempt(1));
    EXPECT_EQ(events[1].message, msg::kQueryItemDone);
  }
  EXPECT_EQ(sink_.Count(msg::kQueryRunFinished), 1);
  EXPECT_EQ(engine_.CountPending(), 0);
  EXPECT_EQ(server_.Connections(), 3);  // malformed and unsupported names never reach a server
}

TEST_F(QueryEngineTest, OneAttemptAgainstASilentServerFailsAfterShowingAttemptTwo) {
  server_.SetDefaultReply(Reply::Silence());
  engine_.Add(u"abc.com");
  Run(1, 1);

  const auto events = sink_.EventsOf(0);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].message, msg::kQueryItemAttempt);
  EXPECT_EQ(events[0].text, Attempt(1));
  EXPECT_EQ(events[1].message, msg::kQueryItemAttempt);
  EXPECT_EQ(events[1].text, Attempt(2));
  EXPECT_EQ(events[2].message, msg::kQueryItemFailed);
  EXPECT_EQ(events[2].text, Text(182));
  EXPECT_EQ(sink_.Count(msg::kQueryItemDone), 0);
  EXPECT_EQ(server_.Connections(), 1);
  EXPECT_EQ(engine_.CountPending(), 1);  // a failed item waits for the next run
}

TEST_F(QueryEngineTest, NetworkErrorsUseAttemptsAndRefusalsWaitForTheServer) {
  server_.SetReply("=down.com", Reply::CloseAtOnce());
  server_.SetReply("=busy.com", Reply::Text("WHOIS LIMIT EXCEEDED - try later\r\n"));
  AddAll({u"down.com", u"busy.com"});
  Run(2, 3);

  EXPECT_EQ(Texts(), (std::vector<std::u16string>{Text(182), Text(610)}));
  std::vector<std::u16string> down_texts;
  for (const auto& event : sink_.EventsOf(0)) down_texts.push_back(event.text);
  EXPECT_EQ(down_texts, (std::vector<std::u16string>{Attempt(1), Attempt(2), Attempt(3), Attempt(4),
                                                     Text(182)}));
  // A refusal uses no attempt: the name stays at its first attempt until the server has refused
  // after the longest pause.
  EXPECT_EQ(sink_.EventsOf(1).size(), 2u);
  EXPECT_EQ(server_.Connections(), 3 + kRefusalsToGiveUp);
}

TEST_F(QueryEngineTest, AServerRefusingEveryOtherRequestIsWaitedForAndAnswersEveryName) {
  constexpr int kNames = 24;
  constexpr int kAttempts = 3;
  server_.SetDefaultReply(kRegistered);
  server_.SetRefusal(kLimit, 2);
  engine_.SetBackoffWaits({1ms, 4ms, 3});  // never gives up while answers keep coming
  for (int i = 0; i < kNames; ++i) engine_.Add(u"name" + Utf8ToUtf16(std::to_string(i)) + u".com");
  Run(4, kAttempts);

  EXPECT_EQ(Texts(), std::vector<std::u16string>(kNames, Text(600)));
  // Refusals and answers alternate and the last request was answered: one refusal per name.
  EXPECT_EQ(server_.Connections(), 2 * kNames);
  EXPECT_LT(server_.Connections(), kAttempts * kNames);
  EXPECT_EQ(sink_.Count(msg::kQueryItemFailed), 0);
}

TEST_F(QueryEngineTest, AServerThatKeepsRefusingEndsItsNamesAsRateLimited) {
  FakeWhoisServer other_registry;
  other_registry.SetDefaultReply(kRegistered);
  setenv(
      "TESSARO_WHOIS_SERVERS",
      ("whois.verisign-grs.com=" + server_.Address() + ",.org=" + other_registry.Address()).c_str(),
      1);
  WhoisServerOverrides::Reload();
  server_.SetRefusal(kLimit, 1);
  AddAll({u"a.com", u"b.com", u"c.com", u"d.com", u"e.org"});
  Run(2, 3);

  EXPECT_EQ(Texts(),
            (std::vector<std::u16string>{Text(610), Text(610), Text(610), Text(610), Text(600)}));
  // Rounds of refusals until the longest pause was refused, two workers asking in each; then
  // every other name is asked once.
  EXPECT_GE(server_.Connections(), kRefusalsToGiveUp + 2);
  EXPECT_LE(server_.Connections(), 2 * kRefusalsToGiveUp + 2);
  EXPECT_EQ(other_registry.Connections(), 1);  // another registry is not held up
  EXPECT_EQ(sink_.Count(msg::kQueryItemFailed), 0);
}

TEST_F(QueryEngineTest, FifteenWorkersWithThreeItemsFinishTheRunOnce) {
  const int threads_before = ThreadCount();
  AddAll({u"a.com", u"b.com", u"c.com"});
  Run(15, 1);
  // Every worker has ended once the process is back to its own threads (the server's
  // connection threads end with their replies).
  ASSERT_TRUE(WaitForThreadCount(threads_before));
  EXPECT_EQ(sink_.Count(msg::kQueryRunFinished), 1);
  EXPECT_EQ(sink_.Count(msg::kQueryItemDone), 3);
  EXPECT_EQ(Texts(), std::vector<std::u16string>(3, Text(606)));
}

TEST_F(QueryEngineTest, AFailedItemIsQueriedAgainAndAnUnregisteredOneIsNot) {
  server_.SetReply("=down.com", Reply::CloseAtOnce());
  AddAll({u"down.com", u"free.com"});
  Run(2, 1);
  ASSERT_EQ(Texts(), (std::vector<std::u16string>{Text(182), Text(606)}));
  ASSERT_EQ(engine_.CountPending(), 1);

  server_.SetReply("=down.com", kRegistered);
  sink_.Clear();
  const int connections_before = server_.Connections();
  Run(2, 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{Text(600), Text(606)}));
  EXPECT_EQ(server_.Connections(), connections_before + 1);
  EXPECT_TRUE(sink_.EventsOf(1).empty());
  EXPECT_EQ(engine_.CountPending(), 0);
}

// One worker; the stop is requested when item 2 shows the given attempt text. Items before it
// keep their final texts, item 2 ends as `item_two`, the rest stay unqueried; the next run
// queries exactly the pending ones.
TEST_F(QueryEngineTest, StopInTheMiddleKeepsFinalTextsAndTheNextRunResumes) {
  struct Case {
    int attempts;
    int stop_at_attempt;
    int item_two;  // StrRes number of item 2's text after the stop, 0 for not queried
  };
  const Case cases[] = {
      {3, 1, 0},    // stopped before its first query: back to not queried, name kept
      {3, 2, 0},    // stopped after one network failure: back to not queried
      {1, 2, 182},  // stopped after its last attempt: failed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "attempts " << c.attempts << ", stop at " << c.stop_at_attempt);
    ASSERT_TRUE(engine_.Clear());
    sink_.Clear();
    server_.SetReply("=c.com", Reply::CloseAtOnce());
    AddAll({u"a.com", u"b.com", u"c.com", u"d.com", u"e.com"});
    sink_.SetHook([&, c](const ItemTextSink::Event& event) {
      if (event.index == 2 && event.message == msg::kQueryItemAttempt &&
          event.text == Attempt(c.stop_at_attempt)) {
        engine_.RequestStop();
      }
    });
    Run(1, c.attempts);
    sink_.SetHook(nullptr);

    const std::u16string item_two = c.item_two ? Text(c.item_two) : u"";
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{Text(606), Text(606), item_two, u"", u""}));
    WhoisResult put_back;
    put_back.domain = u"c.com";
    put_back.registrant_status = item_two;
    put_back.state = c.item_two ? kWhoisNetworkError : kWhoisNoOutcome;
    EXPECT_EQ(engine_.Item(2), put_back);
    EXPECT_EQ(sink_.EventsOf(2).back().message,
              c.item_two ? msg::kQueryItemFailed : msg::kQueryItemDone);
    EXPECT_TRUE(sink_.EventsOf(3).empty());
    EXPECT_EQ(engine_.CountPending(), 3);

    server_.SetReply("=c.com", kFree);
    Run(1, c.attempts);
    EXPECT_EQ(Texts(), std::vector<std::u16string>(5, Text(606)));
    EXPECT_EQ(sink_.EventsOf(0).size(), 2u);  // final items were not queried again
    EXPECT_EQ(sink_.EventsOf(1).size(), 2u);
  }
}

// The delay seconds lengthen the pause after every attempt; a stop must not wait them out, or
// closing the program could hang for the whole delay.
TEST_F(QueryEngineTest, AStopCutsThePauseAndDelayShort) {
  AddAll({u"a.com", u"b.com"});
  engine_.Configure(1, 1, 10, false);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(engine_.Start());
  ASSERT_TRUE(server_.WaitForConnections(1, 5s));  // a.com is in flight; its pause follows
  engine_.RequestStop();
  ASSERT_TRUE(sink_.WaitFor(msg::kQueryRunFinished));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{Text(606), u""}));
}

TEST_F(QueryEngineTest, ListAndRunSettingsCannotChangeUnderARunningRun) {
  AddAll({u"a.com", u"b.com"});
  std::map<std::string, bool> accepted;
  sink_.SetHook([&](const ItemTextSink::Event& event) {
    if (event.index != 0 || event.message != msg::kQueryItemAttempt) return;
    accepted["Add"] = engine_.Add(u"c.com");
    accepted["RemoveAt"] = engine_.RemoveAt(1);
    accepted["RemoveItems"] = engine_.RemoveItems({1}) != 0;
    accepted["Clear"] = engine_.Clear();
    accepted["Sort"] = engine_.Sort(1, true);
    accepted["Start"] = engine_.Start();
    // New settings wait for the next run: this run still ends after its one worker.
    engine_.Configure(15, 1, 0, false);
  });
  Run(1, 1);
  for (const auto& [operation, was_accepted] : accepted) EXPECT_FALSE(was_accepted) << operation;
  EXPECT_EQ(accepted.size(), 6u);
  EXPECT_EQ(engine_.Count(), 2);
  EXPECT_EQ(sink_.Count(msg::kQueryRunFinished), 1);
  EXPECT_EQ(engine_.threads(), 15);
}

// The page reads rows while workers write them: every copy shows a state the item really
// passes through.
TEST_F(QueryEngineTest, ItemsReadDuringARunAlwaysShowAValidProgressText) {
  server_.SetReply("=name3.com", Reply::CloseAtOnce());
  for (int i = 0; i < 60; ++i) engine_.Add(u"name" + Utf8ToUtf16(std::to_string(i)) + u".com");
  const std::set<std::u16string> valid = {u"",        Attempt(1), Attempt(2),
                                          Attempt(3), Text(182),  Text(606)};
  engine_.Configure(15, 2, 0, false);
  ASSERT_TRUE(engine_.Start());
  int reads = 0;
  while (engine_.IsRunning()) {
    for (const WhoisResult& item : engine_.Items()) {
      ASSERT_TRUE(valid.contains(item.registrant_status)) << Utf16ToUtf8(item.registrant_status);
    }
    engine_.Item(reads % 60);
    engine_.CountPending();
    ++reads;
  }
  ASSERT_TRUE(sink_.WaitFor(msg::kQueryRunFinished));
  EXPECT_EQ(engine_.CountPending(), 1);
  EXPECT_EQ(engine_.Item(3).registrant_status, Text(182));
}

// The exit routine waits for the flag: once it is down, no worker of the run may post any more.
// A start made as soon as the last message arrives is not refused.
TEST_F(QueryEngineTest, TheRunningFlagGoesDownOnlyAfterTheLastMessage) {
  AddAll({u"a.com", u"b.com", u"c.com"});
  std::atomic<int> running_at_finish{-1};
  sink_.SetHook([&](const ItemTextSink::Event& event) {
    if (event.message == msg::kQueryRunFinished) running_at_finish = engine_.IsRunning();
  });
  engine_.Configure(3, 1, 0, false);
  ASSERT_TRUE(engine_.Start());
  ASSERT_TRUE(sink_.WaitFor(msg::kQueryRunFinished));
  EXPECT_TRUE(engine_.Start());
  ASSERT_TRUE(sink_.WaitFor(msg::kQueryRunFinished, 2));
  engine_.Join();
  EXPECT_EQ(running_at_finish.load(), 1);
  EXPECT_FALSE(engine_.IsRunning());
}

TEST_F(QueryEngineTest, ARunOverAFinishedListEndsAtOnceWithoutTraffic) {
  engine_.Add(u"a.com");
  Run(4, 1);
  const int connections = server_.Connections();
  Run(4, 1);
  EXPECT_EQ(server_.Connections(), connections);
  EXPECT_EQ(sink_.Count(msg::kQueryRunFinished), 2);
  EXPECT_EQ(sink_.Count(msg::kQueryItemAttempt), 1);
}

}  // namespace
}  // namespace tessaro
