// The exit routine while every kind of background work runs: the batch query against a WHOIS
// server that answers slowly, the followed re-query and the synchronisation against the
// reference registrar. Once Exit has returned, no worker may post again: the window they post to
// and the pages their messages reach are about to go.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "RegistrarServer.h"
#include "app/AppTimings.h"
#include "app/CMainDlg.h"
#include "app/GuiMessageSink.h"
#include "app/MainWindowLoop.h"
#include "base/Messages.h"
#include "platform/WhoisServerOverrides.h"
#include "query/QueryEngine.h"
#include "query/WhoisLimits.h"
#include "registrar/AccountStore.h"
#include "registrar/DomainSync.h"
#include "registrar/RegistrarWaits.h"
#include "skin/UiTestProgram.h"
#include "store/OtherDomainStore.h"
#include "support/FakeWhoisServer.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::FakeWhoisServer;

// Passes every message on to the window's sink and counts those posted after the exit returned.
class WatchingSink final : public MessageSink {
 public:
  explicit WatchingSink(MessageSink& window) : window_(window) { MessageSink::SetMain(this); }
  ~WatchingSink() override { MessageSink::SetMain(&window_); }

  void Post(int message, std::intptr_t wparam, std::intptr_t lparam) override {
    posted_.fetch_add(1);
    if (exit_returned_.load()) late_.fetch_add(1);
    window_.Post(message, wparam, lparam);
  }
  std::intptr_t Send(int message, std::intptr_t wparam, std::intptr_t lparam) override {
    return window_.Send(message, wparam, lparam);
  }

  void ExitReturned() { exit_returned_.store(true); }
  int posted() const { return posted_.load(); }
  int late() const { return late_.load(); }

 private:
  MessageSink& window_;
  std::atomic<bool> exit_returned_{false};
  std::atomic<int> posted_{0};
  std::atomic<int> late_{0};
};

class ExitWhileWorkingFixture : public testing::Test {
 protected:
  ExitWhileWorkingFixture() {
    // Every reply trickles in slowly, so the query workers are always inside an exchange.
    whois_.SetDefaultReply(FakeWhoisServer::Reply::Trickle({"Domain Name: X\r\n"}, 40ms, true));
    setenv("TESSARO_WHOIS_SERVERS",
           ("whois.verisign-grs.com=" + whois_.Address() + ",.org=" + whois_.Address()).c_str(), 1);
    WhoisServerOverrides::Reload();
    WhoisLimits limits;
    limits.receive_timeout = 300ms;
    limits.exchange_deadline = 400ms;
    WhoisLimits::Set(limits);
    AppTimings::Instance().exit_poll = 10ms;

    // The registrar answers every request after a pause, so the synchronisation is under way.
    EXPECT_TRUE(registrar_.Start());
    setenv("TESSARO_API_BASE", registrar_.BaseUrl().c_str(), 1);
    RegistrarWaits::Set({2000ms, 2000ms});
    registrar_.AddAccount("busy01", "pass-word");
    for (int number = 1; number <= 60; ++number) {
      Json::Value domain;
      domain["Tessaro"] = "busy" + std::to_string(number) + ".com";
      domain["ExpDate"] = "2030-01-02 03:04:05";
      registrar_.PutDomain("busy01", domain);
    }
    registrar_.SetFaultPlan([](const std::string&) {
      std::this_thread::sleep_for(60ms);
      return registrar::RegistrarServer::Fault::kNone;
    });
  }

  static void StartQuery() {
    QueryEngine& engine = QueryEngine::Instance();
    for (int number = 0; number < 40; ++number) engine.Add(u"slow" + Number(number) + u".com");
    engine.Configure(4, 2, 0, false);
    ASSERT_TRUE(engine.Start());
  }

  static void StartRequery() {
    OtherDomainStore& followed = OtherDomainStore::Instance();
    followed.set_attempt_pause(1ms);
    for (int number = 0; number < 20; ++number) {
      WhoisResult record;
      record.domain = u"followed" + Number(number) + u".org";
      int row_id = 0;
      ASSERT_TRUE(followed.InsertToOther(record, &row_id));
      followed.QueueForRequery(row_id);
    }
    ASSERT_TRUE(followed.StartRequery());
  }

  static void StartSync() {
    ASSERT_TRUE(AccountStore::Add(u"busy01", u"pass-word"));
    ASSERT_TRUE(DomainSync::Instance().Start());
  }

  static bool AnyRunning() {
    return QueryEngine::Instance().IsRunning() || OtherDomainStore::Instance().running() ||
           DomainSync::Instance().running();
  }

  static std::u16string Number(int number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
  }

  test::UiTestProgram program_;
  FakeWhoisServer whois_;
  registrar::RegistrarServer registrar_{registrar::RegistrarServer::Options{}};
};

struct Work {
  const char* name;
  bool query;
  bool requery;
  bool sync;
};

class ExitWhileWorkingTest : public ExitWhileWorkingFixture,
                             public testing::WithParamInterface<Work> {};

// Run alone, each kind of worker is the last to stop, where a message sent after its running
// flag went down would come after the exit.
TEST_P(ExitWhileWorkingTest, NothingIsPostedAfterTheExitRoutineReturned) {
  const Work& work = GetParam();
  CMainDlg window;
  window.SetHidesOnClose(true);
  GuiMessageSink window_sink(&window);
  WatchingSink sink(window_sink);
  bool was_working = false;
  test::RunMainWindow(window, [&] {
    if (work.query) StartQuery();
    if (work.requery) StartRequery();
    if (work.sync) StartSync();
    // Every kind started has posted: all are in the middle of their work.
    const int expected_posts = work.query + work.requery + work.sync;
    ASSERT_TRUE(test::WaitUntil([&] { return sink.posted() >= expected_posts; }));
    was_working = (!work.query || QueryEngine::Instance().IsRunning()) &&
                  (!work.requery || OtherDomainStore::Instance().running()) &&
                  (!work.sync || DomainSync::Instance().running());
    window.OnCommand(CMainDlg::kTrayExitCommand);
    sink.ExitReturned();
    EXPECT_FALSE(AnyRunning());
  });
  EXPECT_TRUE(was_working);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(sink.late(), 0);
}

INSTANTIATE_TEST_SUITE_P(Workers, ExitWhileWorkingTest,
                         testing::Values(Work{"Query", true, false, false},
                                         Work{"Requery", false, true, false},
                                         Work{"Sync", false, false, true},
                                         Work{"AllThree", true, true, true}),
                         [](const testing::TestParamInfo<Work>& info) { return info.param.name; });

}  // namespace
}  // namespace tessaro
