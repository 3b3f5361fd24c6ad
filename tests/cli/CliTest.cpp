#include <gtest/gtest.h>

#include "support/CliProcess.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {
namespace {

TEST(CliTest, VersionNamesTheVersionAndTheChosenProgramDirectory) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  dir.WriteFile("res/version.str", "9.8.7\r\n");
  const CliResult result = RunCli({"--home", dir.path().string(), "--version"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "Tessaro 9.8.7\nprogram directory: " + dir.path().string() + "\n");
}

TEST(CliTest, VersionFailsWithoutAVersionFileAndLogsIt) {
  TempProgramDir dir;
  const CliResult result = RunCli({"--home", dir.path().string(), "--version"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Test.log"));
}

TEST(CliTest, BadUsageIsAClearErrorWithExitTwo) {
  TempProgramDir dir;
  const CliResult unknown = RunCli({"--home", dir.path().string(), "frobnicate"});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_NE(unknown.err.find("unknown command \"frobnicate\""), std::string::npos);
  const CliResult missing_home = RunCli({"--home", (dir.path() / "nowhere").string(), "--version"});
  EXPECT_EQ(missing_home.exit_code, 1);
  EXPECT_NE(missing_home.err.find("cannot enter the program directory"), std::string::npos);
}

TEST(CliTest, RelativePathsAreTakenFromWhereTheCommandRuns) {
  TempProgramDir home(TempProgramDir::Contents::kInstalledResources);
  TempProgramDir work;  // the user's folder, current while the command runs
  work.WriteFile("in/results.jsonl", R"({"domain":"abc.com","registrant_status":"未注册"})"
                                     "\n");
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
