#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <thread>

#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "platform/WhoisServerOverrides.h"
#include "query/WhoisLimits.h"
#include "query/WhoisParser.h"
#include "store/OtherDomainStore.h"
#include "store/SqlText.h"
#include "store/StoreTestSupport.h"
#include "support/FakeWhoisServer.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using test::Delivered;
using test::FakeWhoisServer;
using test::Followed;
using test::TempProgramDir;

constexpr char kAlphaRecord[] =
    "Domain Name: ALPHA.ORG\r\n"
    "Registrar: New Registrar Inc.\r\n"
    "Creation Date: 2010-05-06T01:02:03Z\r\n"
    "Registry Expiry Date: 2031-01-02T00:00:00Z\r\n"
    "Registrant Organization: Alpha Org\r\n"
    "Domain Status: clientTransferProhibited\r\n"
    "Name Server: NS1.ALPHA.ORG\r\n";

// The followed table with a few .org rows, the WHOIS traffic of .org sent to a fake server on
// loopback, and short waiting constants so that failing exchanges end quickly.
class RequeryTest : public testing::Test {
 protected:
  RequeryTest() {
    WhoisParser::Load();
    setenv("TESSARO_WHOIS_SERVERS", (".org=" + server_.Address()).c_str(), 1);
    WhoisServerOverrides::Reload();
    WhoisLimits limits;
    limits.send_timeout = std::chrono::milliseconds(200);
    limits.receive_timeout = std::chrono::milliseconds(200);
    WhoisLimits::Set(limits);
    store_.set_attempt_limit(3);
    store_.set_attempt_pause(std::chrono::milliseconds(1));
  }

  int Insert(const char16_t* name) {
    int row_id = 0;
    EXPECT_TRUE(store_.InsertToOther(Followed(name, u"2020-01-01"), &row_id));
    return row_id;
  }

  WhoisResult Stored(int row_id) {
    WhoisResult record;
    store_.GetInfoByRowID(&record, row_id);
    return record;
  }

  // Runs the worker on this thread, as the page's thread would.
  void RunWorker() {
    store_.set_running(true);
    store_.ClearStop();
    EXPECT_EQ(OtherDomainStore::RequeryWorker(&store_), 0);
    EXPECT_FALSE(store_.running());
  }

  TempProgramDir dir_{Delivered()};
  FakeWhoisServer server_;
  test::RecordingMessageSink sink_;
  OtherDomainStore& store_ = OtherDomainStore::Instance();
};

TEST_F(RequeryTest, AnsweredDomainsAreRewrittenWithTheirNewState) {
  const int alpha = Insert(u"alpha.org");
  const int beta = Insert(u"beta.org");
  server_.SetReply("alpha.org", FakeWhoisServer::Reply::Text(kAlphaRecord));
  store_.QueueForRequery(alpha);
  store_.QueueForRequery(beta);
  RunWorker();

  const WhoisResult a = Stored(alpha);
  EXPECT_EQ(a.domain, u"alpha.org");
  EXPECT_EQ(a.registrant_status, StrRes::Instance().Get(600));
  EXPECT_EQ(a.sponsoring_registrar, u"New Registrar Inc.");
  EXPECT_EQ(a.expiration_date, u"2031-01-02");
  EXPECT_EQ(a.registrant_organization, u"Alpha Org");
  // A domain that is no longer registered has nothing else to keep.
  const WhoisResult b = Stored(beta);
  EXPECT_EQ(b.registrant_status, StrRes::Instance().Get(606));
  EXPECT_EQ(b.expiration_date, u"");
  EXPECT_EQ(b.registrant_name, u"");
  EXPECT_EQ(sink_.Count(msg::kRequeryDomainDone), 2);
  EXPECT_EQ(sink_.Count(msg::kRequeryDomainFailed), 0);
  EXPECT_EQ(sink_.Count(msg::kRequeryFinished), 1);
  EXPECT_EQ(sink_.Messages().back().number, msg::kRequeryFinished);
  // Each message names its row and the index of its new record, in queue order.
  const auto messages = sink_.Messages();
  EXPECT_EQ(messages[0].wparam, alpha);
  EXPECT_EQ(messages[0].lparam, 0);
  EXPECT_EQ(messages[1].wparam, beta);
  EXPECT_EQ(messages[1].lparam, 1);
}

// While the run goes on, the page reads each finished domain's new record by its index; once the
// run has written them the records are gone (the page reloads then).
TEST_F(RequeryTest, EachFinishedRecordCanBeReadUntilTheRunEnds) {
  const int alpha = Insert(u"alpha.org");
  const int slow = Insert(u"slow.org");
  server_.SetReply("alpha.org", FakeWhoisServer::Reply::Text(kAlphaRecord));
  server_.SetReply("slow.org", FakeWhoisServer::Reply::Silence());
  store_.QueueForRequery(alpha);
  store_.QueueForRequery(slow);
  ASSERT_TRUE(store_.StartRequery());
  ASSERT_TRUE(sink_.WaitFor(msg::kRequeryDomainDone));
  WhoisResult record;
  ASSERT_TRUE(store_.RequeryResult(0, &record));
  EXPECT_EQ(record.row_id, SqlText::RowIdText(alpha));
  EXPECT_EQ(record.expiration_date, u"2031-01-02");
  EXPECT_EQ(record.registrant_status, StrRes::Instance().Get(600));
  EXPECT_EQ(Stored(alpha).expiration_date, u"2020-01-01");  // written at the end
  EXPECT_FALSE(store_.RequeryResult(1, &record));
  store_.RequestStop();
  ASSERT_TRUE(sink_.WaitFor(msg::kRequeryFinished));
  store_.JoinRequery();
  EXPECT_FALSE(store_.RequeryResult(0, &record));
  EXPECT_EQ(Stored(alpha).expiration_date, u"2031-01-02");
}

// Every attempt failed on the network: the stored WHOIS data stays, only the status says so.
TEST_F(RequeryTest, DomainThatFailedEveryAttemptKeepsItsStoredData) {
  const int alpha = Insert(u"alpha.org");
  const WhoisResult before = Stored(alpha);
  server_.SetDefaultReply(FakeWhoisServer::Reply::CloseAtOnce());
  store_.QueueForRequery(alpha);
  RunWorker();

  EXPECT_EQ(server_.Connections(), 3);  // the attempt limit
  WhoisResult expected = before;
  expected.registrant_status = StrRes::Instance().Get(184);
  EXPECT_EQ(Stored(alpha), expected);
  EXPECT_EQ(sink_.Count(msg::kRequeryDomainFailed), 1);
  EXPECT_EQ(sink_.Count(msg::kRequeryDomainDone), 0);
  EXPECT_EQ(sink_.Count(msg::kRequeryFinished), 1);
}

// Sound behaviour: an answer that says nothing about the domain (here the registry's rate
// limit) keeps the stored data too; the status shows the answer.
TEST_F(RequeryTest, RateLimitedAnswerKeepsTheStoredData) {
  const int alpha = Insert(u"alpha.org");
  const WhoisResult before = Stored(alpha);
  server_.SetReply("alpha.org",
                   FakeWhoisServer::Reply::Text("WHOIS LIMIT EXCEEDED - try later\r\n"));
  store_.QueueForRequery(alpha);
  RunWorker();

  WhoisResult expected = before;
  expected.registrant_status = StrRes::Instance().Get(610);
  EXPECT_EQ(Stored(alpha), expected);
  EXPECT_EQ(Stored(alpha).expiration_date, u"2020-01-01");
  EXPECT_EQ(sink_.Count(msg::kRequeryDomainDone), 1);
}

// Sound behaviour: a re-query whose answers could not be stored (the database locked by another
// program, a full disk, a read-only file) was reported as done. The end message carries how many
// answers were not stored, for the page and the command line.
TEST_F(RequeryTest, AnswersTheDatabaseRefusedAreCountedAtTheEnd) {
  const int alpha = Insert(u"alpha.org");
  const int beta = Insert(u"beta.org");
  server_.SetReply("alpha.org", FakeWhoisServer::Reply::Text(kAlphaRecord));
  test::MustExec(
      u"CREATE TRIGGER full BEFORE UPDATE ON other WHEN NEW.domain_name = 'alpha.org' "
      u"BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
  store_.QueueForRequery(alpha);
  store_.QueueForRequery(beta);
  RunWorker();
  EXPECT_EQ(Stored(alpha).expiration_date, u"2020-01-01");
  EXPECT_EQ(Stored(beta).registrant_status, StrRes::Instance().Get(606));
  ASSERT_EQ(sink_.Count(msg::kRequeryFinished), 1);
  EXPECT_EQ(sink_.Messages().back().wparam, 1);
  EXPECT_EQ(store_.requery_unwritten(), 1);

  test::MustExec(u"DROP TRIGGER full;");
  sink_.Clear();
  store_.QueueForRequery(alpha);
  RunWorker();
  EXPECT_EQ(Stored(alpha).expiration_date, u"2031-01-02");
  EXPECT_EQ(sink_.Messages().back().wparam, 0);
  EXPECT_EQ(store_.requery_unwritten(), 0);
}

TEST_F(RequeryTest, QueuedRowThatNoLongerExistsIsSkipped) {
  const int alpha = Insert(u"alpha.org");
  const int gone = Insert(u"gone.org");
  ASSERT_TRUE(store_.DeleteFromOther(gone));
  server_.SetReply("alpha.org", FakeWhoisServer::Reply::Text(kAlphaRecord));
  store_.QueueForRequery(gone);
  store_.QueueForRequery(alpha);
  RunWorker();

  EXPECT_EQ(server_.Connections(), 1);
  EXPECT_EQ(sink_.Count(msg::kRequeryDomainDone), 1);
  EXPECT_EQ(sink_.Count(msg::kRequeryFinished), 1);
  EXPECT_EQ(store_.GetTotalCount(), 1);
  EXPECT_EQ(Stored(alpha).expiration_date, u"2031-01-02");
}

TEST_F(RequeryTest, StoppedRunWritesWhatFinishedAndEndsOnce) {
  const int alpha = Insert(u"alpha.org");
  const int slow = Insert(u"slow.org");
  const int never = Insert(u"never.org");
  server_.SetReply("alpha.org", FakeWhoisServer::Reply::Text(kAlphaRecord));
  server_.SetReply("slow.org", FakeWhoisServer::Reply::Silence());
  for (int row_id : {alpha, slow, never}) store_.QueueForRequery(row_id);
  store_.set_running(true);
  store_.ClearStop();
  // A thread of the test's own, so that it can be joined before the sink goes away.
  std::thread worker(OtherDomainStore::RequeryWorker, &store_);
  EXPECT_TRUE(sink_.WaitFor(msg::kRequeryDomainDone));
  EXPECT_TRUE(server_.WaitForConnections(2, std::chrono::seconds(10)));
  store_.RequestStop();
  worker.join();

  EXPECT_FALSE(store_.running());
  EXPECT_EQ(Stored(alpha).expiration_date, u"2031-01-02");
  EXPECT_EQ(Stored(slow).registrant_status, u"已注册");  // dropped: unchanged
  EXPECT_EQ(Stored(never).expiration_date, u"2020-01-01");
  EXPECT_EQ(server_.Connections(), 2);
  EXPECT_EQ(sink_.Count(msg::kRequeryDomainDone), 1);
  EXPECT_EQ(sink_.Count(msg::kRequeryDomainFailed), 0);
  EXPECT_EQ(sink_.Count(msg::kRequeryFinished), 1);

  // The queue was emptied: a new run without queued rows queries nothing.
  sink_.Clear();
  RunWorker();
  EXPECT_EQ(server_.Connections(), 2);
  EXPECT_EQ(sink_.Count(msg::kRequeryFinished), 1);
}

// The exit routine waits for the flag: once it is down, the worker may post nothing more. A start
// made as soon as the last message arrives is not refused.
TEST_F(RequeryTest, TheRunningFlagGoesDownOnlyAfterTheLastMessage) {
  server_.SetReply("alpha.org", FakeWhoisServer::Reply::Text(kAlphaRecord));
  store_.QueueForRequery(Insert(u"alpha.org"));
  std::atomic<int> running_at_finish{-1};
  sink_.SetPostHook([&](int message) {
    if (message == msg::kRequeryFinished) running_at_finish = store_.running();
  });
  ASSERT_TRUE(store_.StartRequery());
  ASSERT_TRUE(sink_.WaitFor(msg::kRequeryFinished));
  EXPECT_TRUE(store_.StartRequery());
  ASSERT_TRUE(sink_.WaitFor(msg::kRequeryFinished, 2));
  store_.JoinRequery();
  EXPECT_EQ(running_at_finish.load(), 1);
  EXPECT_FALSE(store_.running());
}

TEST_F(RequeryTest, StartIsRefusedWhileARunIsGoing) {
  store_.QueueForRequery(Insert(u"alpha.org"));
  store_.set_running(true);
  EXPECT_FALSE(store_.StartRequery());
  EXPECT_EQ(server_.Connections(), 0);
  EXPECT_EQ(sink_.Count(msg::kRequeryFinished), 0);
  store_.set_running(false);
}

}  // namespace
}  // namespace tessaro
