/*
 * Tests AutoStart against a temporary config home and program directory. Enabling must write a
 * desktop entry under XDG_CONFIG_HOME/autostart whose Exec line quotes the program path, that
 * desktop-file-validate accepts with no output, and that stays byte for byte the same when enabled
 * again. Disabling must remove the entry. Parameterized cases use folder names with spaces, CJK
 * text, quotes, backticks, dollars, backslashes and percents. Other cases block the entry's folder
 * or file, and the failing call must then appear in the log. A program directory whose name
 * contains a line break must produce no entry.
 */
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "base/DataDir.h"
#include "base/ProgramDir.h"
#include "base/TextFile.h"
#include "platform/AutoStart.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

// The user's settings folder and the program directory in a temporary directory.
class AutoStartTest : public testing::Test {
 protected:
  // setenv overwrites any inherited value, so EntryFile resolves under dir_/config for every test
  // of the fixture.
  AutoStartTest() { setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1); }

  std::string EntryText() const {
    std::string text;
    ReadFileBytes(AutoStart::EntryFile(), &text);
    return text;
  }
  // The log is where the program directory of the moment keeps its data.
  static std::string LogText() {
    std::string text;
    // Each test expects this log to be empty after a success and to hold an "ERROR: SetAutoRun() -
    // ...() return: " line after a failure.
    ReadFileBytes(DataDir::Path() / "Test.log", &text);
    return text;
  }
  // Searching for "\nExec=" matches only a line that starts with Exec=. The result is that whole
  // line without its newline, e.g. Exec="/t/tessaro" start. If Exec is the last line, find returns
  // npos and substr takes the rest of the text. With no such line the result is empty.
  static std::string ExecLine(const std::string& entry) {
    const size_t start = entry.find("\nExec=");
    if (start == std::string::npos) return {};
    return entry.substr(start + 1, entry.find('\n', start + 1) - start - 1);
  }

  test::TempProgramDir dir_;
};

// What desktop-file-validate says about the file (errors, warnings and hints), and its status.
int Validate(const std::filesystem::path& file, std::string* output) {
  // Single quotes keep the path as one shell word, and 2>&1 puts warnings and hints into output.
  // pclose returns the wait status, which is 0 only for a clean exit; -1 means popen failed.
  const std::string command = "desktop-file-validate '" + file.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) *output += buffer;
  return pclose(pipe);
}

TEST_F(AutoStartTest, EnablingWritesAValidEntryThatStartsTheProgramAndDisablingRemovesIt) {
  EXPECT_EQ(AutoStart::EntryFile(), dir_.path() / "config" / "autostart" / "tessaro.desktop");
  ASSERT_TRUE(AutoStart::SetAutoRun(true));
  const std::string entry = EntryText();
  // Without ProgramDir::Set the expected program is dir_/tessaro, so the temporary directory
  // itself acts as the program directory.
  EXPECT_EQ(ExecLine(entry), "Exec=\"" + (dir_.path() / "tessaro").string() + "\" start");
  EXPECT_NE(entry.find("\nIcon=" + (dir_.path() / "skin/logo.png").string() + "\n"),
            std::string::npos);
  std::string output;
  EXPECT_EQ(Validate(AutoStart::EntryFile(), &output), 0) << output;
  EXPECT_EQ(output, "");
  ASSERT_TRUE(AutoStart::SetAutoRun(true));  // again: the same entry
  EXPECT_EQ(EntryText(), entry);

  ASSERT_TRUE(AutoStart::SetAutoRun(false));
  EXPECT_FALSE(std::filesystem::exists(AutoStart::EntryFile()));
  EXPECT_TRUE(AutoStart::SetAutoRun(false));  // nothing to remove is no failure
  EXPECT_EQ(LogText(), "");
}

struct PathCase {
  const char* name;
  const char* folder;
  const char* exec;  // the Exec line for <dir>/<folder>/tessaro, with <dir> left out
};

class AutoStartPathTest : public AutoStartTest, public testing::WithParamInterface<PathCase> {};

// Whatever the program directory is called, the entry is valid and names it exactly.
TEST_P(AutoStartPathTest, TheProgramDirectoryIsQuotedAsDesktopEntriesRequire) {
  const PathCase& c = GetParam();
  const std::filesystem::path program_dir = dir_.path() / c.folder;
  std::filesystem::create_directories(program_dir);
  ProgramDir::Set(program_dir);
  ASSERT_TRUE(AutoStart::SetAutoRun(true));
  const std::string dir = dir_.path().string();
  EXPECT_EQ(ExecLine(EntryText()), "Exec=\"" + dir + "/" + c.exec + "\" start");
  std::string output;
  EXPECT_EQ(Validate(AutoStart::EntryFile(), &output), 0) << output;
  EXPECT_EQ(output, "");
}

// Exec quoting puts a backslash before each ", `, $ and \, and the desktop file's string escaping
// doubles that backslash. So the folder $HOME\x is expected as \\$HOME\\\\x and a"b`c as
// a\\"b\\`c, while % is written as %%.
INSTANTIATE_TEST_SUITE_P(
    Folders, AutoStartPathTest,
    testing::Values(PathCase{"Blank", "my programs", "my programs/tessaro"},
                    PathCase{"Chinese", "程序 目录", "程序 目录/tessaro"},
                    PathCase{"QuoteAndBacktick", "a\"b`c", "a\\\\\"b\\\\`c/tessaro"},
                    PathCase{"DollarAndBackslash", "$HOME\\x", "\\\\$HOME\\\\\\\\x/tessaro"},
                    PathCase{"Percent", "100%u", "100%%u/tessaro"}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

struct FailureCase {
  const char* name;
  bool enable;
  const char* blocker;  // what stands where the entry's folder or the entry should be
  bool blocker_is_folder;
  const char* log;
};

class AutoStartFailureTest : public AutoStartTest,
                             public testing::WithParamInterface<FailureCase> {};

TEST_P(AutoStartFailureTest, IsLoggedWithItsCallAndLeavesTheEntryAsItWas) {
  const FailureCase& c = GetParam();
  // The blocker goes under config, where the autostart folder or the entry itself would be.
  const std::filesystem::path blocker = dir_.path() / "config" / c.blocker;
  if (c.blocker_is_folder) {
    // A child inside the folder makes it non-empty, so std::filesystem::remove cannot delete it
    // and the disabling case fails at remove.
    std::filesystem::create_directories(blocker / "inside");
  } else {
    dir_.WriteFile(std::filesystem::path("config") / c.blocker, "not an entry");
  }
  EXPECT_FALSE(AutoStart::SetAutoRun(c.enable));
  EXPECT_NE(LogText().find(std::string("ERROR: SetAutoRun() - ") + c.log + "() return: "),
            std::string::npos)
      << LogText();
  // The blocker must still be there and be of the same kind, showing that a failed call left it as
  // it was.
  EXPECT_EQ(std::filesystem::is_directory(blocker), c.blocker_is_folder);
}

INSTANTIATE_TEST_SUITE_P(
    Blocked, AutoStartFailureTest,
    testing::Values(
        FailureCase{"FolderIsAFile", true, "autostart", false, "create_directories"},
        FailureCase{"EntryIsAFolder", true, "autostart/tessaro.desktop", true, "WriteFileBytes"},
        FailureCase{"EntryFolderCannotGo", false, "autostart/tessaro.desktop", true, "remove"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(AutoStartTest, AProgramDirectoryNoEntryCanNameWritesNothing) {
  // A line break cannot be written inside an Exec line, so enabling is expected to fail before any
  // file is written and to log EntryText().
  const std::filesystem::path program_dir = dir_.path() / "line\nbreak";
  std::filesystem::create_directories(program_dir);
  ProgramDir::Set(program_dir);
  EXPECT_FALSE(AutoStart::SetAutoRun(true));
  EXPECT_FALSE(std::filesystem::exists(AutoStart::EntryFile()));
  EXPECT_NE(LogText().find("SetAutoRun() - EntryText() return: "), std::string::npos);
}

}  // namespace
}  // namespace tessaro
