/*
 * Checks Shell::OpenFile against each FakeOpener behaviour. A success counts as opened, and so
 * does an opener still running when the 300 ms wait ends; a failing exit, a kill or a missing
 * opener do not. Each call must return within 2 s, and the opener must receive the exact path,
 * here one with CJK text and a space. An empty path opens nothing.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Shell.h"
#include "support/FakeOpener.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::FakeOpener;
using Behaviour = FakeOpener::Behaviour;

struct OpenCase {
  const char* name;
  Behaviour behaviour;
  bool opened;
};

class ShellOpenFileTest : public testing::TestWithParam<OpenCase> {};

TEST_P(ShellOpenFileTest, ReportsWhatTheOpenerDid) {
  test::TempProgramDir dir;  // the log goes here
  FakeOpener opener(GetParam().behaviour);
  const std::filesystem::path file = dir.path() / u8"导出 结果.xlsx";
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Shell::OpenFile(file, 300ms), GetParam().opened);
  // The 2 s bound shows OpenFile stops waiting at its 300 ms limit even when the opener keeps
  // running.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  // A missing opener cannot record a path, so the path is checked only when one ran.
  if (GetParam().behaviour != Behaviour::kMissing) {
    EXPECT_EQ(opener.OpenedPath(), file.string());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Openers, ShellOpenFileTest,
    testing::Values(OpenCase{"Succeeds", Behaviour::kSucceeds, true},
                    OpenCase{"ExitsWithFailure", Behaviour::kFails, false},
                    OpenCase{"IsKilled", Behaviour::kKilled, false},
                    OpenCase{"IsNotInstalled", Behaviour::kMissing, false},
                    OpenCase{"KeepsRunningAsTheProgramItStarted", Behaviour::kKeepsRunning, true}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST(ShellTest, AnEmptyPathOpensNothing) {
  test::TempProgramDir dir;
  FakeOpener opener(Behaviour::kSucceeds);
  EXPECT_FALSE(Shell::OpenFile({}));
  EXPECT_EQ(opener.OpenedPath(), "");
}

}  // namespace
}  // namespace tessaro
