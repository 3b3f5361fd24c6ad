/*
 * Checks PendingFile and WriteFileBytes. Data goes to a temporary file beside the target, which
 * replaces the target only at Commit and is removed when the object ends without one. A failing
 * write leaves the old file whole and no temporary file behind. Writes through a symbolic link
 * reach the real file and keep its mode; devices are written directly, while folders and missing
 * parents are refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/PendingFile.h"
#include "base/TextFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using test::TempProgramDir;

std::string Bytes(const std::filesystem::path& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(path, &bytes)) << path;
  return bytes;
}

// The names in the folder: a temporary file left behind would show here.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PendingFileTest, TheTargetChangesOnlyAtCommit) {
  TempProgramDir dir;
  dir.WriteFile("out.txt", "old");
  {
    PendingFile file("out.txt");
    ASSERT_FALSE(file.path().empty());
    // A relative target gives a temporary name with no folder part, so it lands in the same folder
    // as the target.
    EXPECT_EQ(file.path().parent_path(), std::filesystem::path());
    std::ofstream(file.path()) << "new";
    EXPECT_EQ(Bytes("out.txt"), "old");
    ASSERT_TRUE(file.Commit());
  }
  EXPECT_EQ(Bytes("out.txt"), "new");
  {
    PendingFile abandoned("out.txt");
    std::ofstream(abandoned.path()) << "never";
  }
  EXPECT_EQ(Bytes("out.txt"), "new");
  // Only the target remains: the committed temporary file became it, and the abandoned one was
  // removed.
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"out.txt"});
}

// Sound behaviour: overwriting a file on a full disk used to destroy the old one.
TEST(PendingFileTest, AFullDiskLeavesTheOldFileWhole) {
  TempProgramDir dir;
  const std::string old_bytes(3000, 'o');
  dir.WriteFile("list.txt", old_bytes);
  {
    // Caps file size at 4096 bytes for this scope, so the 100000-byte write fails part-way.
    test::FileSizeLimit full_disk(4096);
    EXPECT_FALSE(WriteFileBytes("list.txt", std::string(100000, 'n')));
  }
  EXPECT_EQ(Bytes("list.txt"), old_bytes);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"list.txt"});
}

TEST(PendingFileTest, PermissionsCarryOverAndALinkKeepsPointingAtTheNewFile) {
  TempProgramDir dir;
  dir.WriteFile("real.txt", "old");
  std::filesystem::permissions("real.txt", std::filesystem::perms(0640));
  std::filesystem::create_symlink("real.txt", "link.txt");
  // Through the link, the real file gets the new bytes and keeps mode 0640, and the link stays a
  // link.
  ASSERT_TRUE(WriteFileBytes("link.txt", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink("link.txt"));
  EXPECT_EQ(Bytes("real.txt"), "new");
  EXPECT_EQ(std::filesystem::status("real.txt").permissions(), std::filesystem::perms(0640));
}

TEST(PendingFileTest, WhatIsNoRegularFileIsWrittenDirectlyOrRefused) {
  TempProgramDir dir;
  std::filesystem::create_directory("folder");
  EXPECT_TRUE(WriteFileBytes("/dev/null", "gone"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_FALSE(WriteFileBytes("/dev/full", "no room"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  EXPECT_FALSE(WriteFileBytes("folder", "x"));
  EXPECT_TRUE(std::filesystem::is_directory("folder"));
  EXPECT_FALSE(WriteFileBytes("missing/out.txt", "x"));
  // A missing folder also leaves PendingFile with an empty path.
  EXPECT_TRUE(PendingFile("missing/out.txt").path().empty());
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"folder"});
}

}  // namespace
}  // namespace tessaro
