#include <gtest/gtest.h>

#include <filesystem>

#include "base/TextFile.h"
#include "support/TempProgramDir.h"
#include "update/StagedUpdate.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::string bytes;
  ReadFileBytes(path, &bytes);
  return bytes;
}

bool IsExecutable(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

class StagedUpdateTest : public testing::Test {
 protected:
  StagedUpdateTest() {
    dir_.WriteFile("tessaro-update", "old updater");
    dir_.WriteFile("SelfUpdate_Template/tessaro-update", "new updater");
    fs::permissions(dir_.path() / "SelfUpdate_Template/tessaro-update", fs::perms::owner_exec,
                    fs::perm_options::add);
    dir_.WriteFile("SelfUpdate_Template/plugins/a.txt", "a");
    dir_.WriteFile("SelfUpdate_Template/plugins/deeper/b.txt", "b");
  }

  test::TempProgramDir dir_;
};

TEST_F(StagedUpdateTest, EverythingStagedIsCopiedWithItsFoldersThenTheStagingFolderGoes) {
  ASSERT_TRUE(StagedUpdate::ApplyStagedUpdate(dir_.path()));
  EXPECT_EQ(Read(dir_.path() / "tessaro-update"), "new updater");
  EXPECT_TRUE(IsExecutable(dir_.path() / "tessaro-update"));
  EXPECT_EQ(Read(dir_.path() / "plugins/a.txt"), "a");
  EXPECT_EQ(Read(dir_.path() / "plugins/deeper/b.txt"), "b");
  EXPECT_FALSE(fs::exists(StagedUpdate::Folder(dir_.path())));
  // Nothing staged: nothing to do, and that is no failure.
  EXPECT_TRUE(StagedUpdate::ApplyStagedUpdate(dir_.path()));
}

TEST_F(StagedUpdateTest, ACopyThatFailsKeepsTheStagingFolderForTheNextStart) {
  dir_.WriteFile("plugins", "a file where the staged folder goes");
  EXPECT_FALSE(StagedUpdate::ApplyStagedUpdate(dir_.path()));
  EXPECT_TRUE(fs::exists(dir_.path() / "SelfUpdate_Template/plugins/deeper/b.txt"));
  fs::remove(dir_.path() / "plugins");
  EXPECT_TRUE(StagedUpdate::ApplyStagedUpdate(dir_.path()));
  EXPECT_EQ(Read(dir_.path() / "plugins/deeper/b.txt"), "b");
  EXPECT_FALSE(fs::exists(StagedUpdate::Folder(dir_.path())));
}

}  // namespace
}  // namespace tessaro
