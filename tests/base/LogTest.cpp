/*
 * Checks the log file: each line is level, message and local time, Debug lines are dropped, every
 * line is readable at once, and the file rolls over at 10 MiB into one backup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "base/Log.h"
#include "base/TextFile.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using test::TempProgramDir;

// A missing file fails the expectation but still returns an empty string.
std::string ReadLog(const char* name = "Test.log") {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(name, &bytes));
  return bytes;
}

TEST(LogTest, LinesHaveLevelMessageAndLocalTimeAndDebugIsNotWritten) {
  TempProgramDir dir;
  Log::Info(u"查询开始");
  Log::Debug("never written");
  Log::Error("GetRowsByPage() error!");
  const std::string log = ReadLog();  // readable at once: every line is flushed
  // regex_match must cover the whole file, so this proves exactly two lines, in order, with
  // nothing from Debug.
  const std::regex shape(
      "INFO: \xE6\x9F\xA5\xE8\xAF\xA2\xE5\xBC\x80\xE5\xA7\x8B - "
      "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\n"
      "ERROR: GetRowsByPage\\(\\) error! - \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\n");
  EXPECT_TRUE(std::regex_match(log, shape)) << log;
}

TEST(LogTest, RollsOverAtTenMebibytesIntoOneBackup) {
  TempProgramDir dir;
  const std::string line(1000, 'x');
  // About 25 MiB: enough to roll twice, which must still leave exactly one backup.
  for (int i = 0; i < 25 * 1024; ++i) Log::Info(line);
  const auto size = std::filesystem::file_size("Test.log");
  const auto backup_size = std::filesystem::file_size("Test.log.1");
  // 10485760 is 10 MiB; the 2000 bytes of slack allow about one line past the limit.
  EXPECT_LE(size, 10485760u + 2000u);
  EXPECT_GE(backup_size, 10485760u);
  EXPECT_LE(backup_size, 10485760u + 2000u);
  EXPECT_FALSE(std::filesystem::exists("Test.log.2"));
}

}  // namespace
}  // namespace tessaro
