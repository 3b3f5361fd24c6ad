/*
 * Tests the txt lists: names are written one per line with CRLF in GB18030, and list files are
 * loaded back into text-box form. The writers ExportNameListTxt, ExportResultsTxt,
 * ExportAllResultsTxt and ExportUnregisteredTxt return false and create no file when there is
 * nothing to write. A failed write leaves an existing list as it was. LoadTxtIntoEdit detects
 * UTF-8 with or without a byte-order mark, treats everything else as GB18030, turns line breaks
 * into CRLF and ends the last line. SaveEditAsTxt is its counterpart in the other direction. Each
 * test runs in its own TempProgramDir, so relative paths land there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/TextFile.h"
#include "export/TxtExport.h"
#include "support/FileSizeLimit.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {
namespace {

// "中国" and "测试" in code page 936 (and so in GB18030).
constexpr char kZhongGuo[] = "\xD6\xD0\xB9\xFA";
constexpr char kCeShi[] = "\xB2\xE2\xCA\xD4";

std::string FileBytes(const std::filesystem::path& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(path, &bytes)) << path;
  return bytes;
}

// Leaves every other field, including state, as WhoisResult's defaults.
WhoisResult Result(std::u16string domain, std::u16string registrant_status = u"已注册") {
  WhoisResult result;
  result.domain = std::move(domain);
  result.registrant_status = std::move(registrant_status);
  return result;
}

TEST(TxtExportTest, ThreeNamesGiveThreeCrLfLinesWithIdnNamesInGb18030) {
  TempProgramDir dir;
  ASSERT_TRUE(TxtExport::ExportNameListTxt({u"example.com", u"中国.cn", u"测试.中国"}, "list.txt"));
  EXPECT_EQ(FileBytes("list.txt"), std::string("example.com\r\n") + kZhongGuo + ".cn\r\n" + kCeShi +
                                       "." + kZhongGuo + "\r\n");
}

// Code page 936 has no bytes for these; GB18030 does, so nothing is lost on the way back.
TEST(TxtExportTest, NamesBeyondCodePage936SurviveTheRoundTrip) {
  TempProgramDir dir;
  // A character outside the Basic Multilingual Plane and a Hangul name: neither has bytes in code
  // page 936, so they only round-trip through GB18030.
  ASSERT_TRUE(TxtExport::ExportNameListTxt({u"\U00020000.com", u"\ud55c\uad6d.kr"}, "list.txt"));
  std::u16string box_text;
  ASSERT_TRUE(TxtExport::LoadTxtIntoEdit("list.txt", &box_text));
  // The load side gives back both names with CRLF.
  EXPECT_EQ(box_text, u"\U00020000.com\r\n\ud55c\uad6d.kr\r\n");
}

TEST(TxtExportTest, AnExistingLongerFileIsReplaced) {
  TempProgramDir dir;
  // Five thousand bytes, longer than the new list, so leftover old bytes would show after it.
  dir.WriteFile("list.txt", std::string(5000, 'x'));
  ASSERT_TRUE(TxtExport::ExportNameListTxt({u"a.com"}, "list.txt"));
  EXPECT_EQ(FileBytes("list.txt"), "a.com\r\n");
}

// Sound behaviour: an export that runs out of disk space used to leave the old list destroyed.
TEST(TxtExportTest, AFullDiskKeepsTheOldList) {
  TempProgramDir dir;
  dir.WriteFile("list.txt", "old.com\r\n");
  // 20000 lines of 31 bytes each (29 characters and CRLF) make 620000 bytes, far over the 64 KiB
  // limit.
  const std::vector<std::u16string> names(20000, u"a-rather-long-domain-name.com");
  {
    // The limit only lasts until the end of this block, so the checks after it can read the file.
    FileSizeLimit full_disk(64 * 1024);
    EXPECT_FALSE(TxtExport::ExportNameListTxt(names, "list.txt"));
  }
  EXPECT_EQ(FileBytes("list.txt"), "old.com\r\n");
  // Only list.txt remains in the directory, so the failed export left no partial or temporary file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TxtExportTest, NothingToWriteOrNowhereToWriteIsFalse) {
  TempProgramDir dir;
  std::filesystem::create_directory("folder");
  const struct {
    const char* what;
    std::vector<std::u16string> names;
    std::filesystem::path path;
  } cases[] = {
      {"empty list", {}, "list.txt"},
      {"empty path", {u"a.com"}, ""},
      {"a folder", {u"a.com"}, "folder"},
      {"a missing folder", {u"a.com"}, "missing/list.txt"},
      {"a full disk", {u"a.com"}, "/dev/full"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(TxtExport::ExportNameListTxt(c.names, c.path)) << c.what;
  }
  // The empty-list case returns before any file is created.
  EXPECT_FALSE(std::filesystem::exists("list.txt"));
}

TEST(TxtExportTest, ResultIndexesAreWrittenInOrderAndAnIndexBeyondTheListIsSkipped) {
  TempProgramDir dir;
  const std::vector<WhoisResult> results = {Result(u"a.com"), Result(u"b.net"), Result(u"c.org")};
  // Index 2 gives c.org and 0 gives a.com. Index 3 equals the size and 1000 is far past it, so
  // both are skipped.
  ASSERT_TRUE(TxtExport::ExportResultsTxt(results, {2, 3, 0, 1000}, "some.txt"));
  EXPECT_EQ(FileBytes("some.txt"), "c.org\r\na.com\r\n");
  ASSERT_TRUE(TxtExport::ExportAllResultsTxt(results, "all.txt"));
  EXPECT_EQ(FileBytes("all.txt"), "a.com\r\nb.net\r\nc.org\r\n");
  // An empty result list or an empty index list returns false without creating none.txt.
  EXPECT_FALSE(TxtExport::ExportResultsTxt({}, {0}, "none.txt"));
  EXPECT_FALSE(TxtExport::ExportResultsTxt(results, {}, "none.txt"));
  EXPECT_FALSE(TxtExport::ExportAllResultsTxt({}, "none.txt"));
  EXPECT_FALSE(std::filesystem::exists("none.txt"));
}

TEST(TxtExportTest, OnlyExactlyUnregisteredResultsAreWritten) {
  TempProgramDir dir;
  const std::vector<WhoisResult> results = {Result(u"a.com", u"未注册"), Result(u"b.com"),
                                            Result(u"c.com", u"未注册 "),
                                            Result(u"中国.cn", u"未注册")};
  bool none = true;
  ASSERT_TRUE(TxtExport::ExportUnregisteredTxt(results, "free.txt", &none));
  EXPECT_FALSE(none);
  EXPECT_EQ(FileBytes("free.txt"), std::string("a.com\r\n") + kZhongGuo + ".cn\r\n");
}

// A query result carries the state it ended with: that decides, also when the string file had
// no text for it.
TEST(TxtExportTest, AQueryResultsStateDecidesWhetherItIsUnregistered) {
  TempProgramDir dir;
  std::vector<WhoisResult> results = {Result(u"free.com", u""), Result(u"taken.com", u"未注册"),
                                      Result(u"stored.com", u"未注册")};
  // The state overrides the text: free.com is written despite its empty status, and taken.com is
  // skipped despite its text.
  results[0].state = kWhoisUnregistered;
  results[1].state = kWhoisRegistered;
  // stored.com keeps WhoisResult's default state, so its status text decides, and it is written.
  bool none = true;
  ASSERT_TRUE(TxtExport::ExportUnregisteredTxt(results, "free.txt", &none));
  EXPECT_EQ(FileBytes("free.txt"), "free.com\r\nstored.com\r\n");
}

TEST(TxtExportTest, NoUnregisteredResultSetsTheFlagAndWritesNoFile) {
  TempProgramDir dir;
  for (const auto& results :
       {std::vector<WhoisResult>{Result(u"a.com"), Result(u"b.com")}, std::vector<WhoisResult>{}}) {
    // Starts false so the test sees the call set the flag to true, both for registered-only input
    // and for no input.
    bool none = false;
    EXPECT_FALSE(TxtExport::ExportUnregisteredTxt(results, "free.txt", &none));
    EXPECT_TRUE(none);
    EXPECT_FALSE(std::filesystem::exists("free.txt"));
  }
}

// A list saved by this program is GB18030; one saved by another Linux program is UTF-8, with or
// without its byte-order mark. Each loads as the same names.
TEST(TxtExportTest, LoadingReadsUtf8ListsAsUtf8AndOthersAsGb18030) {
  TempProgramDir dir;
  // The same name as UTF-8, written once with and once without the byte-order mark.
  const std::string utf8 = "\xE4\xB8\xAD\xE5\x9B\xBD.cn\n";
  for (const std::string& bytes : {std::string(kZhongGuo) + ".cn\n", utf8, "\xEF\xBB\xBF" + utf8}) {
    dir.WriteFile("in.txt", bytes);
    std::u16string box_text;
    ASSERT_TRUE(TxtExport::LoadTxtIntoEdit("in.txt", &box_text)) << bytes;
    EXPECT_EQ(box_text, u"中国.cn\r\n") << bytes;
  }
}

TEST(TxtExportTest, AFileLargerThanABoxTakesIsRefusedUnread) {
  TempProgramDir dir;
  dir.WriteFile("huge.txt", "a.com\n");
  // Growing the file only extends it sparsely, so the size check is tested without writing 4
  // MB-scale data; the limit is one byte over kMaxEditFileBytes.
  std::filesystem::resize_file("huge.txt", TxtExport::kMaxEditFileBytes + 1);  // sparse
  std::u16string box_text = u"kept";
  bool too_large = false;
  // The size alone refuses the file: too_large is set and the box keeps its text.
  EXPECT_FALSE(TxtExport::LoadTxtIntoEdit("huge.txt", &box_text, &too_large));
  EXPECT_TRUE(too_large);
  EXPECT_EQ(box_text, u"kept");
}

TEST(TxtExportTest, LoadingKeepsALastLineWithoutBreakAndTreatsLfLikeCrLf) {
  TempProgramDir dir;
  const struct {
    std::string bytes;
    std::u16string box_text;
  } cases[] = {
      {"a.com\r\nb.com\r\n", u"a.com\r\nb.com\r\n"},
      {"a.com\nb.com\n", u"a.com\r\nb.com\r\n"},
      {"a.com\r\nb.com", u"a.com\r\nb.com\r\n"},
      {"a.com\n\nb.com", u"a.com\r\n\r\nb.com\r\n"},
      {std::string(kZhongGuo) + ".cn\n", u"中国.cn\r\n"},
      {"", u""},
  };
  for (const auto& c : cases) {
    dir.WriteFile("in.txt", c.bytes);
    std::u16string box_text = u"old text";
    ASSERT_TRUE(TxtExport::LoadTxtIntoEdit("in.txt", &box_text)) << c.bytes;
    EXPECT_EQ(box_text, c.box_text) << c.bytes;
  }
}

TEST(TxtExportTest, LoadingNothingLeavesTheBoxAlone) {
  TempProgramDir dir;
  std::u16string box_text = u"kept";
  // An empty path, a missing file and a directory all return false and leave the box text
  // untouched.
  EXPECT_FALSE(TxtExport::LoadTxtIntoEdit("", &box_text));
  EXPECT_FALSE(TxtExport::LoadTxtIntoEdit("missing.txt", &box_text));
  std::filesystem::create_directory("folder");
  EXPECT_FALSE(TxtExport::LoadTxtIntoEdit("folder", &box_text));
  EXPECT_EQ(box_text, u"kept");
}

TEST(TxtExportTest, SavingWritesTheBoxTextWithCrLfBreaksInGb18030) {
  TempProgramDir dir;
  const struct {
    std::u16string box_text;
    std::string bytes;
  } cases[] = {
      {u"a.com\r\nb.com\r\n", "a.com\r\nb.com\r\n"},
      {u"a.com\nb.com", "a.com\r\nb.com"},
      {u"\n\r\n", "\r\n\r\n"},
      {u"中国.cn\r\n", std::string(kZhongGuo) + ".cn\r\n"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(TxtExport::SaveEditAsTxt(c.box_text, "out.txt"));
    EXPECT_EQ(FileBytes("out.txt"), c.bytes);
  }
  std::u16string loaded;
  // The last save, 中国.cn in GB18030, loads back as the same text.
  ASSERT_TRUE(TxtExport::LoadTxtIntoEdit("out.txt", &loaded));
  EXPECT_EQ(loaded, u"中国.cn\r\n");
  EXPECT_FALSE(TxtExport::SaveEditAsTxt(u"a", ""));
  // An empty path and a device that refuses writes both return false.
  EXPECT_FALSE(TxtExport::SaveEditAsTxt(u"a", "/dev/full"));
}

}  // namespace
}  // namespace tessaro::test
