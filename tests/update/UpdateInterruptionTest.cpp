#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <sstream>

#include "support/CliProcess.h"
#include "support/TempProgramDir.h"
#include "update/Sha256.h"
#include "update/UpdateFixture.h"
#include "update/UpdateSwitch.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using test::TempProgramDir;
using test::UpdateFixture;

constexpr auto kWithResources = TempProgramDir::Contents::kInstalledResources;

// What the updater child printed: "steps N journal-from J outcome E".
struct ChildRun {
  int status = 0;
  int steps = 0;
  int journal_from = 0;
  int outcome = -1;
};

ChildRun RunChild(const UpdateFixture& fixture, int kill_at, bool as_nobody = false) {
  std::vector<std::string> args = {fixture.program_dir().string(), fixture.Options().base_url,
                                   std::to_string(kill_at)};
  if (as_nobody) args.push_back("nobody");
  const test::CliResult result = test::RunProgram(TESSARO_UPDATE_KILL_CHILD, args);
  ChildRun run;
  run.status = result.exit_code;
  std::istringstream words(result.out);
  std::string word;
  words >> word >> run.steps >> word >> run.journal_from >> word >> run.outcome;
  return run;
}

std::string HashOf(const fs::path& path) {
  std::string hex;
  Sha256::OfFile(path, &hex);
  return hex;
}

// SQLite's fault loops: a write fails as on a full disk, at the first write of every file the
// update writes (the changed files, the installed manifest, the journal last) and half-way
// through the larger ones.
TEST(UpdateDiskFullTest, AWriteThatFailsAnywhereLeavesTheOldVersionAndSaysTheDiskIsFull) {
  std::vector<std::pair<fs::path, int>> written;  // each file the update writes, and how often
  {
    TempProgramDir scratch(kWithResources);
    UpdateFixture probe(scratch.path());
    UpdaterOptions options = probe.Options();
    options.faults.fail_write = [&](int, const fs::path& file) {
      const fs::path relative = file.lexically_relative(scratch.path());
      if (written.empty() || written.back().first != relative) written.emplace_back(relative, 0);
      ++written.back().second;
      return false;
    };
    ASSERT_TRUE(RunUpdate(options, {}).ok());
  }
  ASSERT_GE(written.size(), 6u);
  EXPECT_EQ(written.back().first, ".update/journal");
  TempProgramDir dir(kWithResources);
  UpdateFixture fixture(dir.path());
  const std::vector<std::string> before = fixture.Snapshot();
  for (const auto& [file, writes] : written) {
    for (const int failing : std::set<int>{1, (writes + 1) / 2}) {
      UpdaterOptions options = fixture.Options();
      int seen = 0;
      options.faults.fail_write = [&, target = dir.path() / file](int, const fs::path& path) {
        return path == target && ++seen == failing;
      };
      const UpdateOutcome outcome = RunUpdate(options, {});
      const std::string where = file.string() + " write " + std::to_string(failing);
      EXPECT_EQ(outcome.error, UpdateError::kWriteFailed) << where;
      EXPECT_EQ(outcome.system_error, ENOSPC) << where;
      EXPECT_EQ(outcome.detail, (dir.path() / file).string()) << where;
      EXPECT_EQ(fixture.Snapshot(), before) << where;
    }
  }
  EXPECT_EQ(fixture.StartedVersion(), "1.0.0");
  // With room on the disk again, the same update goes through.
  EXPECT_TRUE(RunUpdate(fixture.Options(), {}).ok());
  EXPECT_EQ(fixture.WholeVersion(), "1.0.1");
}

// The updater dies at every change of the disk it makes from the journal on (and at a few before
// it); each time, the next start of a program of the directory finds one whole version, and
// starts it.
TEST(UpdateInterruptionTest, AnUpdaterKilledAtAnyStepLeavesOneWholeVersionThatStarts) {
  TempProgramDir dir(kWithResources);
  UpdateFixture fixture(dir.path(), {.new_updater = true});
  const ChildRun whole = RunChild(fixture, 0);
  ASSERT_EQ(whole.status, 0);
  ASSERT_GT(whole.journal_from, 2);
  ASSERT_GT(whole.steps, whole.journal_from);
  ASSERT_EQ(fixture.WholeVersion(), "1.0.1");
  const std::string staged_updater =
      ReleaseFormat::Find(fixture.new_manifest(), "tessaro-update")->sha256;
  ASSERT_EQ(HashOf(dir.path() / "SelfUpdate_Template/tessaro-update"), staged_updater);
  fixture.ReinstallOldVersion();
  ASSERT_EQ(fixture.WholeVersion(), "1.0.0");

  std::set<int> points = {1, 2, whole.journal_from / 2};
  for (int step = whole.journal_from - 2; step <= whole.steps; ++step) points.insert(step);
  std::set<std::string> seen;
  for (const int step : points) {
    const ChildRun killed = RunChild(fixture, step);
    ASSERT_EQ(killed.status, 128 + SIGKILL) << "step " << step;
    const std::string started = fixture.StartedVersion();
    EXPECT_EQ(fixture.WholeVersion(), started) << "killed before step " << step;
    if (step < whole.journal_from) {
      EXPECT_EQ(started, "1.0.0") << "step " << step;
    }
    seen.insert(started);
    if (started != "1.0.1") continue;
    EXPECT_EQ(HashOf(dir.path() / "SelfUpdate_Template/tessaro-update"), staged_updater)
        << "step " << step;
    fixture.ReinstallOldVersion();
  }
  EXPECT_EQ(seen, (std::set<std::string>{"1.0.0", "1.0.1"}));
}

// The program installed by another user (root, under /opt): this user's updater changes nothing.
TEST(UpdateAsAnotherUserTest, AProgramDirectoryThisUserCannotWriteIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "starting the updater as nobody needs root";
  TempProgramDir dir(kWithResources);
  UpdateFixture fixture(dir.path());
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const std::vector<std::string> before = fixture.Snapshot();
  const ChildRun run = RunChild(fixture, 0, true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.outcome, static_cast<int>(UpdateError::kNotWritable));
  EXPECT_EQ(fixture.Snapshot(), before);
  EXPECT_FALSE(fs::exists(dir.path() / ".update/lock"));
}

}  // namespace
}  // namespace tessaro
