/*
 * Runs the tessaro-cli program as a separate process through RunCli and checks its exit status,
 * standard output and standard error. Most tests pass --home pointing at a TempProgramDir, which
 * is either empty or filled with the installed resources. The cases cover --version, help texts,
 * the exit-status table, warnings about the server-redirection variables, the suffix table and
 * where relative output paths land.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "support/CliProcess.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The command names of the overview's list of commands.
std::vector<std::string> ListedCommands(const std::string& overview) {
  std::vector<std::string> commands;
  std::istringstream in(overview.substr(overview.find("\ncommands:\n") + 11));
  for (std::string line; std::getline(in, line) && line.starts_with("  ");) {
    commands.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  return commands;
}

TEST(CliTest, VersionNamesTheVersionAndTheChosenProgramDirectory) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  // The version file ends in CRLF, yet the output shows "9.8.7" alone, so the line break is
  // stripped.
  dir.WriteFile("res/version.str", "9.8.7\r\n");
  const CliResult result = RunCli({"--home", dir.path().string(), "--version"});
  EXPECT_EQ(result.exit_code, 0);
  // A program directory that can be written keeps its data itself.
  EXPECT_EQ(result.out, "Tessaro 9.8.7\nprogram directory: " + dir.path().string() +
                            "\ndata directory: " + dir.path().string() + "\n");
}

// A wrong --home, or an installation that lost files, would otherwise run with empty texts and
// rules: every name would come back without a status text.
TEST(CliTest, AProgramDirectoryWithoutItsResourcesIsAnErrorNamingWhatIsMissing) {
  // A folder with no res/ at all must fail before any query runs, with exit status 1 and nothing
  // on standard output.
  TempProgramDir empty;
  const CliResult no_res = RunCli({"--home", empty.path().string(), "whois", "abc.com"});
  EXPECT_EQ(no_res.exit_code, 1);
  EXPECT_TRUE(Contains(no_res.err, empty.path().string() + " has no res/ folder")) << no_res.err;
  EXPECT_EQ(no_res.out, "");

  TempProgramDir partial(TempProgramDir::Contents::kInstalledResources);
  std::filesystem::remove(partial.path() / "res/pin.str");
  std::filesystem::remove(partial.path() / "res/version.str");
  // Both removed files must be named, each with its purpose, so the check reports every missing
  // resource rather than stopping at the first.
  const CliResult missing = RunCli({"--home", partial.path().string(), "--version"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_TRUE(Contains(missing.err, "res/pin.str is missing (the pinyin syllables)"))
      << missing.err;
  EXPECT_TRUE(Contains(missing.err, "res/version.str is missing (the program version)"))
      << missing.err;
}

TEST(CliTest, EveryCommandHasItsHelpAndTheOverviewStatesTheTables) {
  TempProgramDir dir;  // help needs no resources
  const CliResult overview = RunCli({"--home", dir.path().string(), "--help"});
  EXPECT_EQ(overview.exit_code, 0);
  for (const char* part : {"exit status:", "128+N", "state_name", "rate_limited", "bad_name",
                           "TESSARO_WHOIS_SERVERS"}) {
    EXPECT_TRUE(Contains(overview.out, part)) << part;
  }
  const std::vector<std::string> commands = ListedCommands(overview.out);
  // The overview must list exactly ten commands. Each one is then asked for help in four ways.
  EXPECT_EQ(commands.size(), 10u) << overview.out;
  for (const std::string& command : commands) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{command, "--help"},
                                                 {command, "-h"},
                                                 {"help", command},
                                                 {command, "list", "--sort", "nope", "--help"}}) {
      const CliResult help = RunCli(args);
      EXPECT_EQ(help.exit_code, 0) << args[0] << " " << args[1];
      EXPECT_TRUE(help.out.starts_with("usage: tessaro-cli " + command)) << help.out;
    }
  }
  const std::string query = RunCli({"query", "--help"}).out;
  // The query help must state the ranges of its numeric options, the bad_name status and the 128 +
  // N signal exit status.
  for (const char* range : {"1-15", "1-30", "0-10", "0.5 s", "bad_name", "128 + N"}) {
    EXPECT_TRUE(Contains(query, range)) << range;
  }
  EXPECT_TRUE(Contains(RunCli({"followed", "--help"}).out, "pages of 10000 rows"));
  EXPECT_TRUE(Contains(RunCli({"mine", "--help"}).out, "pages of 50 rows"));
  // Help for an unknown command is bad usage, exit status 2.
  EXPECT_EQ(RunCli({"help", "frobnicate"}).exit_code, 2);

  const CliResult registrar = RunProgram("tessaro-registrar", {"--help"});
  EXPECT_EQ(registrar.exit_code, 0);
  EXPECT_TRUE(registrar.out.starts_with("usage: tessaro-registrar")) << registrar.out;
}

// One table for every command: 0 done, 1 error, 2 bad usage, 3 done with some names failed.
// (128 + signal is shown by the query and re-query tests.)
TEST(CliTest, ExitStatusesFollowOneTable) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  const struct {
    std::vector<std::string> args;
    std::string input;
    int exit_code;
  } kCases[] = {
      {{"query", "--threads", "0"}, "", 2},
      {{"whois"}, "", 2},
      {{"followed", "remove", "x"}, "", 2},
      {{"export", "followed"}, "", 2},
      {{"generate", "--letters", "9"}, "", 2},
      {{"analyze", "--auto", "--frob"}, "", 2},
      {{"frobnicate"}, "", 2},
      {{"query", "missing.txt"}, "", 1},
      {{"export", "followed", "out.txt"}, "", 1},
      {{"sync"}, "", 1},
      {{"query"}, "abc.xyz\n-abc.com\n", 0},
      {{"whois", "abc.xyz", "a_b.com"}, "", 0},
      {{"query"}, "abc.xyz\nnot a name\n", 3},
      {{"followed", "remove", "99"}, "", 3},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args = {"--home", dir.path().string()};
    // Each case is prefixed with --home so it runs against the same installed resources.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = RunCli(args, c.input);
    EXPECT_EQ(result.exit_code, c.exit_code)
        << c.args[0] << " " << c.args.back() << ": " << result.err;
  }
}

// A mistyped redirection would send the queries to the real servers: each such entry is named.
TEST(CliTest, MalformedRedirectionEntriesAreNamedInAWarning) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  // 99999 is not a valid port and "nonsense" has no '='. The .net entry is well formed and must
  // not be warned about.
  setenv("TESSARO_WHOIS_SERVERS", ".com=127.0.0.1:99999, nonsense ,.net=127.0.0.1:4343", 1);
  setenv("TESSARO_RDAP_SERVERS", ".com=ftp://127.0.0.1", 1);
  const CliResult result = RunCli({"--home", dir.path().string(), "suffixes"});
  // The variables are unset right after the run so that later tests in this process do not see
  // them.
  unsetenv("TESSARO_WHOIS_SERVERS");
  unsetenv("TESSARO_RDAP_SERVERS");
  EXPECT_EQ(result.exit_code, 0);
  for (const char* part :
       {"warning: TESSARO_WHOIS_SERVERS entry \".com=127.0.0.1:99999\" is not NAME=HOST[:PORT]",
        "warning: TESSARO_WHOIS_SERVERS entry \" nonsense \"",
        "warning: TESSARO_RDAP_SERVERS entry \".com=ftp://127.0.0.1\""}) {
    EXPECT_TRUE(Contains(result.err, part)) << part << "\n" << result.err;
  }
  EXPECT_FALSE(Contains(result.err, ".net=")) << result.err;
}

TEST(CliTest, SuffixesPrintsTheServerTable) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  const CliResult result = RunCli({"--home", dir.path().string(), "suffixes"});
  EXPECT_EQ(result.exit_code, 0);
  // The table has 27 lines, each with three tab-separated columns: the suffix as stored, its shown
  // form (".xn--fiqs8s" appears as ".中国"), and its WHOIS server.
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 27);
  for (const char* line :
       {".com\t.com\twhois.verisign-grs.com\n", ".xn--fiqs8s\t.中国\twhois.cnnic.cn\n",
        "--.cn\t.cn\twhois.cnnic.cn\n"}) {
    EXPECT_TRUE(Contains(result.out, line)) << line;
  }
}

TEST(CliTest, RelativePathsAreTakenFromWhereTheCommandRuns) {
  TempProgramDir home(TempProgramDir::Contents::kInstalledResources);
  TempProgramDir work;  // the user's folder, current while the command runs
  work.WriteFile("in/results.jsonl", R"({"domain":"abc.com","registrant_status":"未注册"})"
                                     "\n");
  // The first export fails because out/ does not exist yet in the working folder. The second
  // succeeds once out/ is created there. The file must then exist under work and nothing must
  // appear under home.
  const CliResult result = RunCli({"--home", home.path().string(), "export", "results",
                                   "out/list.txt", "--input", "in/results.jsonl"});
  std::filesystem::create_directory(work.path() / "out");
  const CliResult retried = RunCli({"--home", home.path().string(), "export", "results",
                                    "out/list.txt", "--input", "in/results.jsonl"});
  EXPECT_EQ(result.exit_code, 1) << "the folder out/ does not exist yet";
  EXPECT_EQ(retried.exit_code, 0) << retried.err;
  EXPECT_TRUE(std::filesystem::exists(work.path() / "out/list.txt"));
  EXPECT_FALSE(std::filesystem::exists(home.path() / "out"));
}

}  // namespace
}  // namespace tessaro::test
