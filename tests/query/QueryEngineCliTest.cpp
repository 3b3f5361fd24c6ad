#include <fcntl.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "support/CliProcess.h"
#include "support/FakeWhoisServer.h"
#include "support/TempProgramDir.h"

extern char** environ;

namespace tessaro::test {
namespace {

using namespace std::chrono_literals;
using Reply = FakeWhoisServer::Reply;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Json::Value ParseJson(const std::string& line) {
  Json::Value value;
  std::string errors;
  std::istringstream in(line);
  EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &value, &errors)) << line;
  return value;
}

class QueryEngineCliTest : public ::testing::Test {
 protected:
  QueryEngineCliTest() : dir_(TempProgramDir::Contents::kInstalledResources) {
    setenv("TESSARO_WHOIS_SERVERS", ("whois.verisign-grs.com=" + server_.Address()).c_str(), 1);
    server_.SetReply("=b.com", Reply::Text("Domain Name: B.COM\r\nRegistrar: R\r\n"));
    server_.SetReply("=down.com", Reply::CloseAtOnce());
  }

  CliResult Query(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--home", dir_.path().string(), "query"});
    return RunCli(args, input);
  }

  std::string Text(int number) { return Utf16ToUtf8(StrRes::Instance().Get(number)); }

  TempProgramDir dir_;
  FakeWhoisServer server_;
};

TEST_F(QueryEngineCliTest, WritesOneJsonLinePerNameInListOrderAndExitsThreeOnFailures) {
  const CliResult result = Query({"--threads", "3", "--attempts", "1"},
                                 "\xEF\xBB\xBF"
                                 "ABC.com\nabc.com \n\n  www.abc.com\r\nb.com\r\ndown.com\nabc\n");
  EXPECT_EQ(result.exit_code, 3) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 4u) << result.out;

  struct Expected {
    std::string domain;
    int state;
    std::string status;
  };
  const Expected expected[] = {{"abc.com", 6, "未注册"},
                               {"b.com", 0, Text(600)},
                               {"down.com", 5, Text(182)},
                               {"abc", 3, Text(603)}};
  for (size_t i = 0; i < lines.size(); ++i) {
    const Json::Value object = ParseJson(lines[i]);
    EXPECT_EQ(object["domain"].asString(), expected[i].domain);
    EXPECT_EQ(object["state"].asInt(), expected[i].state);
    EXPECT_EQ(object["registrant_status"].asString(), expected[i].status);
    EXPECT_EQ(object.size(), 13u);
    for (const char* key : {"registration_date", "expiration_date", "sponsoring_registrar",
                            "registrant_organization", "registrant_name", "administrative_email",
                            "status", "name_server", "whois_server", "updated_date"}) {
      EXPECT_TRUE(object.isMember(key)) << key;
    }
  }
  // Three names reach the server (the failing one once: one attempt); "abc" is refused locally.
  EXPECT_EQ(server_.Connections(), 3);
}

TEST_F(QueryEngineCliTest, TabAndCommaSeparatedOutputHaveAHeaderAndOneRowPerName) {
  const std::string input_path = (dir_.path() / "names.txt").string();
  dir_.WriteFile("names.txt", "b.com\nfree.com\n");
  struct Case {
    std::string format;
    std::string header_start;
    std::string row_start;
  };
  const Case cases[] = {
      {"tsv", "domain\tstate\tregistrant_status\t", "b.com\t0\t" + Text(600) + "\t"},
      {"csv", "domain,state,registrant_status,", "b.com,0," + Text(600) + ","},
  };
  for (const Case& c : cases) {
    const CliResult result = Query({"--format", c.format, "--threads=2", input_path});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 3u) << result.out;
    EXPECT_TRUE(lines[0].starts_with(c.header_start)) << lines[0];
    EXPECT_TRUE(lines[1].starts_with(c.row_start)) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("free.com")) << lines[2];
  }
}

TEST_F(QueryEngineCliTest, OutputOptionWritesTheFileInsteadOfStandardOutput) {
  const std::string output = (dir_.path() / "out.jsonl").string();
  const CliResult result = Query({"--output", output}, "free.com\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(output, &bytes));
  EXPECT_EQ(ParseJson(bytes)["registrant_status"].asString(), "未注册");
}

TEST_F(QueryEngineCliTest, SettingsOutsideThePagesRangesAreRefusedBeforeAnyQuery) {
  const std::vector<std::vector<std::string>> cases = {
      {"--threads", "0"},   {"--threads", "16"},   {"--threads", "x"}, {"--attempts", "0"},
      {"--attempts", "31"}, {"--delay", "-1"},     {"--delay", "11"},  {"--format", "xml"},
      {"--speed", "1"},     {"one.txt", "two.txt"}};
  for (const auto& args : cases) {
    const CliResult result = Query(args, "a.com\n");
    EXPECT_EQ(result.exit_code, 2) << args[0] << " " << args[1];
    EXPECT_NE(result.err.find(args[0].starts_with("--") ? args[0] : "one FILE"), std::string::npos)
        << result.err;
  }
  EXPECT_EQ(server_.Connections(), 0);
  EXPECT_EQ(Query({(dir_.path() / "missing.txt").string()}).exit_code, 1);
}

// Ctrl+C while the first name is in flight: that query still finishes and is written, the names
// never started are not, and the exit status tells that the run was interrupted.
TEST_F(QueryEngineCliTest, InterruptStopsTheRunAndStillWritesWhatFinished) {
  server_.SetDefaultReply(Reply::Trickle({"No match for this name.\r\n"}, 1s, false));
  dir_.WriteFile("names.txt", "a.com\nb.com\nc.com\nd.com\n");
  const std::string exe = (InstalledBinDir() / "tessaro-cli").string();
  const std::string output = (dir_.path() / "out.jsonl").string();
  const std::vector<std::string> args = {exe,        "--home",    dir_.path().string(),
                                         "query",    "--threads", "1",
                                         "--output", output,      "names.txt"};
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  ASSERT_TRUE(server_.WaitForConnections(1, 30s));
  kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);

  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(output, &bytes));
  const std::vector<std::string> lines = Lines(bytes);
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(ParseJson(lines[0])["domain"].asString(), "a.com");
  for (const std::string& line : lines) EXPECT_EQ(ParseJson(line)["state"].asInt(), 6) << line;
  // Only names that were queried appear; at least one name was never started.
  EXPECT_EQ(static_cast<int>(lines.size()), server_.Connections());
  EXPECT_LT(server_.Connections(), 4);
}

}  // namespace
}  // namespace tessaro::test
