#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "support/CliProcess.h"
#include "support/FakeWhoisServer.h"
#include "support/TempProgramDir.h"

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

std::vector<std::string> Domains(const std::string& out) {
  std::vector<std::string> domains;
  for (const std::string& line : Lines(out))
    domains.push_back(ParseJson(line)["domain"].asString());
  return domains;
}

std::string FileText(const std::filesystem::path& path) {
  std::string bytes;
  ReadFileBytes(path, &bytes);
  return bytes;
}

// Waits until the file holds at least `count` lines; false after the time-out.
bool WaitForLines(const std::filesystem::path& path, size_t count, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Lines(FileText(path)).size() < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class QueryEngineCliTest : public ::testing::Test {
 protected:
  QueryEngineCliTest() : dir_(TempProgramDir::Contents::kInstalledResources) {
    const std::string address = server_.Address();
    setenv("TESSARO_WHOIS_SERVERS",
           ("whois.verisign-grs.com=" + address + ",.cn=" + address + ",--.xn--fiqs8s=" + address)
               .c_str(),
           1);
    server_.SetReply("=b.com", Reply::Text("Domain Name: B.COM\r\nRegistrar: R\r\n"
                                           "Name Server: NS1.B.COM\r\nName Server: NS2.B.COM\r\n"));
    server_.SetReply("=down.com", Reply::CloseAtOnce());
  }
  ~QueryEngineCliTest() override { unsetenv("TESSARO_WHOIS_SERVERS"); }

  std::vector<std::string> Args(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--home", dir_.path().string(), "query"});
    return args;
  }
  CliResult Query(const std::vector<std::string>& args, const std::string& input = "") {
    return RunCli(Args(args), input);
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
    std::string state_name;
    std::string status;
  };
  const Expected expected[] = {{"abc.com", 6, "unregistered", "未注册"},
                               {"b.com", 0, "registered", Text(600)},
                               {"down.com", 5, "network_error", Text(182)},
                               {"abc", 3, "bad_name", Text(603)}};
  for (size_t i = 0; i < lines.size(); ++i) {
    const Json::Value object = ParseJson(lines[i]);
    EXPECT_EQ(object["domain"].asString(), expected[i].domain);
    EXPECT_EQ(object["state"].asInt(), expected[i].state);
    EXPECT_EQ(object["state_name"].asString(), expected[i].state_name);
    EXPECT_EQ(object["registrant_status"].asString(), expected[i].status);
    EXPECT_EQ(object.getMemberNames(),
              (std::vector<std::string>{"administrative_email", "domain", "expiration_date",
                                        "name_server", "registrant_name", "registrant_organization",
                                        "registrant_status", "registration_date", "rowid",
                                        "sponsoring_registrar", "state", "state_name", "status",
                                        "updated_date", "whois_server"}));
  }
  // One separator between name servers, none after the last.
  EXPECT_EQ(ParseJson(lines[1])["name_server"].asString(), "NS1.B.COM;NS2.B.COM");
  // Three names reach the server (the failing one once: one attempt); "abc" is refused locally.
  EXPECT_EQ(server_.Connections(), 3);
  // Standard error is no terminal here; the closing summary still tells what happened.
  EXPECT_NE(result.err.find("4 names: 3 answered, 1 not answered (down.com)"), std::string::npos)
      << result.err;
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
      {"tsv", "domain\tstate\tstate_name\tregistrant_status\t",
       "b.com\t0\tregistered\t" + Text(600) + "\t"},
      {"csv", "domain,state,state_name,registrant_status,",
       "b.com,0,registered," + Text(600) + ","},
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

// A list this program exported (GB18030, CR LF), one from a Windows editor (UTF-16 with its
// mark), an old Mac file (CR only): the same names reach the server, and the lines that are no
// names are reported with their numbers instead of being queried.
TEST_F(QueryEngineCliTest, ReadsListsInEveryEncodingAndLineEndAndReportsLinesThatAreNoNames) {
  const std::u16string names = u"空闲.中国\ndomain, price\nfree.cn\n";
  std::string utf16 = "\xFF\xFE";
  for (char16_t unit : names) {
    utf16 += static_cast<char>(unit & 0xFF);
    utf16 += static_cast<char>(unit >> 8);
  }
  std::string gb18030_crlf;
  std::string utf8_cr;
  for (const std::u16string& line : SplitLines(names)) {
    gb18030_crlf += Utf16ToGb18030(line) + "\r\n";
    utf8_cr += Utf16ToUtf8(line) + "\r";
  }
  for (const std::string& bytes : {gb18030_crlf, utf16, utf8_cr}) {
    dir_.WriteFile("names.txt", bytes);
    const CliResult result = Query({"--threads", "1", "names.txt"});
    EXPECT_EQ(result.exit_code, 3) << result.err;  // a line was refused
    EXPECT_EQ(Domains(result.out), (std::vector<std::string>{"空闲.中国", "free.cn"}));
    EXPECT_NE(result.err.find("names.txt:2: \"domain, price\" is not a domain name"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("2 names: 2 answered; 1 input line refused"), std::string::npos)
        << result.err;
  }
  const std::vector<std::string> received = server_.Received();
  ASSERT_EQ(received.size(), 6u);
  EXPECT_EQ(received[0], "xn--grzo67c.xn--fiqs8s\r\n");
  EXPECT_EQ(received[1], "free.cn\r\n");
}

// What users paste: URLs, the root's dot, text typed in full width; a name no registry can hold
// is answered as a bad name without any request.
TEST_F(QueryEngineCliTest, PastedFormsAreReducedToTheNameAndImpossibleNamesAreNeverSent) {
  const CliResult result =
      Query({"--threads", "1"},
            "https://www.Example.com/path?q=1\n例子。中国\nＡＢＣ１.com\nabc1.com.\n-abc.com\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  EXPECT_EQ(Domains(result.out),
            (std::vector<std::string>{"example.com", "例子.中国", "abc1.com", "-abc.com"}));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(ParseJson(lines[3])["state_name"].asString(), "bad_name");
  EXPECT_EQ(server_.Received(),
            (std::vector<std::string>{"=example.com\r\n", "xn--fsqu00a.xn--fiqs8s\r\n",
                                      "=abc1.com\r\n"}));
}

TEST_F(QueryEngineCliTest, SuffixOptionJoinsBareLabelsWithEverySuffix) {
  const CliResult result =
      Query({"--suffix", ".com, .cn", "--threads", "1"}, "word\nother.net\nTwo\n");
  EXPECT_EQ(Domains(result.out),
            (std::vector<std::string>{"word.com", "word.cn", "other.net", "two.com", "two.cn"}));
  for (const char* bad : {"com", ".com,,.cn", "."}) {
    const CliResult refused = Query({"--suffix", bad}, "word\n");
    EXPECT_EQ(refused.exit_code, 2) << bad;
    EXPECT_NE(refused.err.find("--suffix takes suffixes"), std::string::npos) << refused.err;
  }
}

TEST_F(QueryEngineCliTest, OutputOptionWritesTheFileInsteadOfStandardOutput) {
  const std::string output = (dir_.path() / "out.jsonl").string();
  const CliResult result = Query({"--output", output}, "free.com\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ParseJson(FileText(output))["registrant_status"].asString(), "未注册");
  const CliResult unwritable =
      Query({"--output", (dir_.path() / "no/such.jsonl").string()}, "a.com\n");
  EXPECT_EQ(unwritable.exit_code, 1);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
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

// Each result is written as soon as it and every name before it are final: a later name that
// is answered first waits, and a run killed outright keeps every line it had written.
TEST_F(QueryEngineCliTest, ResultsStreamInListOrderAndAKilledRunKeepsThem) {
  server_.SetReply("=slow.com", Reply::Trickle({"No match.\r\n"}, 20s, false));
  dir_.WriteFile("names.txt", "first.com\nslow.com\nthird.com\n");
  const auto output = dir_.path() / "out.jsonl";
  CliChild run(Args({"--threads", "2", "names.txt"}), output.string(),
               (dir_.path() / "err.txt").string());
  ASSERT_TRUE(WaitForLines(output, 1, 30s));
  ASSERT_TRUE(server_.WaitForConnections(3, 30s));  // third.com was asked after first.com
  std::this_thread::sleep_for(1s);                  // ... and answered long ago
  run.Signal(SIGKILL);
  EXPECT_EQ(run.Wait(), 128 + SIGKILL);
  EXPECT_EQ(Domains(FileText(output)), std::vector<std::string>{"first.com"});
}

// Ctrl+C, SIGTERM and SIGHUP while the first name is in flight: that query still finishes and
// is written, the names never started are not, and the exit status names the signal.
TEST_F(QueryEngineCliTest, StopSignalsEndTheRunAndStillWriteWhatFinished) {
  server_.SetDefaultReply(Reply::Trickle({"No match for this name.\r\n"}, 1s, false));
  dir_.WriteFile("names.txt", "a.com\nb.com\nc.com\nd.com\n");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const int connections_before = server_.Connections();
    const auto output = dir_.path() / "out.jsonl";
    const auto errors = dir_.path() / "err.txt";
    CliChild run(Args({"--threads", "1", "--output", output.string(), "names.txt"}),
                 (dir_.path() / "stdout.txt").string(), errors.string());
    ASSERT_TRUE(server_.WaitForConnections(connections_before + 1, 30s));
    run.Signal(signal);
    EXPECT_EQ(run.Wait(), 128 + signal) << signal;

    const std::vector<std::string> lines = Lines(FileText(output));
    ASSERT_GE(lines.size(), 1u) << signal;
    EXPECT_EQ(ParseJson(lines[0])["domain"].asString(), "a.com");
    for (const std::string& line : lines) EXPECT_EQ(ParseJson(line)["state"].asInt(), 6) << line;
    // Only names that were queried appear; at least one name was never started.
    const int queried = server_.Connections() - connections_before;
    EXPECT_EQ(static_cast<int>(lines.size()), queried);
    EXPECT_LT(queried, 4);
    EXPECT_NE(FileText(errors).find("stopped by SIG"), std::string::npos) << FileText(errors);
    EXPECT_NE(FileText(errors).find(" not queried"), std::string::npos) << FileText(errors);
  }
}

// Sound behaviour: a string file cut short (a full disk, an interrupted update) lost every result,
// since finality was read from the texts. The states decide: each result is written with its state
// and the exit status counts the answers. A missing string file is said before any query.
TEST_F(QueryEngineCliTest, AStringFileCutShortOrMissingLosesNoResult) {
  std::string texts;
  ASSERT_TRUE(ReadFileBytes(dir_.path() / "res/strres.str", &texts));
  const size_t cut = texts.find("\n182=");
  ASSERT_NE(cut, std::string::npos);
  dir_.WriteFile("res/strres.str", texts.substr(0, cut + 3));  // ends inside a line
  dir_.WriteFile("names.txt", "free.com\nb.com\ndown.com\n");
  const CliResult result = Query({"--threads", "2", "--attempts", "1", "names.txt"});
  EXPECT_EQ(result.exit_code, 3) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 3u) << result.out << result.err;
  const std::pair<std::string, std::string> expected[] = {
      {"free.com", "unregistered"}, {"b.com", "registered"}, {"down.com", "network_error"}};
  for (size_t i = 0; i < lines.size(); ++i) {
    const Json::Value object = ParseJson(lines[i]);
    EXPECT_EQ(object["domain"].asString(), expected[i].first);
    EXPECT_EQ(object["state_name"].asString(), expected[i].second);
  }
  EXPECT_NE(result.err.find("3 names: 2 answered, 1 not answered (down.com)"), std::string::npos)
      << result.err;

  const int connections = server_.Connections();
  std::filesystem::remove(dir_.path() / "res/strres.str");
  const CliResult missing = Query({"names.txt"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("res/strres.str is missing"), std::string::npos) << missing.err;
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(server_.Connections(), connections);
}

}  // namespace
}  // namespace tessaro::test
