#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>

#include "base/Messages.h"
#include "listtools/DomainAnalyzer.h"
#include "listtools/DomainGenerator.h"
#include "query/QueryEngine.h"
#include "query/WhoisLimits.h"
#include "support/FakeWhoisServer.h"
#include "support/RecordingMessageSink.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::FakeWhoisServer;
using test::RecordingMessageSink;
using test::TempProgramDir;

// While a run goes on the query list must not change, so both list tools refuse to hand over
// names and post nothing.
TEST(QueryHandOverTest, BothListToolsRefuseWhileAQueryRuns) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  // Never destroyed: the last worker may still be returning from its final Post.
  RecordingMessageSink& sink = *new RecordingMessageSink;
  FakeWhoisServer server;
  server.SetDefaultReply(FakeWhoisServer::Reply::Silence());
  setenv("TESSARO_WHOIS_SERVERS", (".com=" + server.Address()).c_str(), 1);
  WhoisLimits limits;
  limits.receive_timeout = 200ms;
  limits.exchange_deadline = 300ms;
  WhoisLimits::Set(limits);
  QueryEngine& engine = QueryEngine::Instance();
  engine.SetAttemptPause(1ms);
  engine.Configure(1, 1, 0, false);
  ASSERT_TRUE(engine.Add(u"busy.com"));
  ASSERT_TRUE(engine.Start());

  DomainGenerator& generator = DomainGenerator::Instance();
  SuffixChoice choice;
  choice.Check(u".com");
  EXPECT_EQ(generator.RequestAddToQuery(u"abc", choice, engine), Notice::Refusal(191, 190));
  EXPECT_EQ(DomainAnalyzer::SendToQuery(u"abc.com\r\n", engine), Notice::Refusal(191, 190));

  ASSERT_TRUE(sink.WaitFor(msg::kQueryRunFinished));
  EXPECT_EQ(sink.Count(msg::kGeneratorToQuery), 0);
  EXPECT_EQ(sink.Count(msg::kAnalyzerToQuery), 0);
  EXPECT_EQ(engine.Count(), 1);
}

}  // namespace
}  // namespace tessaro
