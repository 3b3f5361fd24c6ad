/*
 * Checks the plain-text file helpers. SplitLines breaks decoded text into lines, ReadTextLines
 * reads a GB18030 file into such lines, and ReadFileBytes and WriteFileBytes report failure and
 * replace old content. Each file test builds a TempProgramDir first and relies on relative paths
 * such as res/t.str resolving inside it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Text.h"
#include "base/TextFile.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using test::TempProgramDir;

// CRLF and LF both end a line, and a break after the last line adds no empty line. A lone CR stays
// in the text: "a\rb\r\n\r\n" gives "a\rb", then one empty line ended by the second CRLF.
TEST(TextFileTest, SplitsLinesLikeTextModeReading) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"a\n", {u"a"}},
      {u"a\r\nb\r\n", {u"a", u"b"}},
      {u"a\nb", {u"a", u"b"}},
      {u"a\n\nb\n", {u"a", u"", u"b"}},
      {u"a\rb\r\n\r\n", {u"a\rb", u""}},  // a lone CR is text
      {u"\r\n", {u""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines);
}

TEST(TextFileTest, ReadsGb18030FileWithChineseTextExactly) {
  TempProgramDir dir;
  // The text mixes Chinese, a Latin accent and a character outside the BMP, and its last line has
  // no line break, which must still be returned as a line.
  const std::u16string text = u"12=域名查询\r\n// 注释\r\n13=過期 é\U0001F600\r\nlast";
  dir.WriteFile("res/t.str", Utf16ToGb18030(text));
  std::vector<std::u16string> lines;
  ASSERT_TRUE(ReadTextLines("res/t.str", &lines));
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"12=域名查询", u"// 注释", u"13=過期 é\U0001F600",
                                                u"last"}));
}

TEST(TextFileTest, MissingFileIsReportedAndWriteReplacesContent) {
  TempProgramDir dir;
  std::vector<std::u16string> lines;
  EXPECT_FALSE(ReadTextLines("missing.str", &lines));
  // A folder whose name looks like a text file must count as a failure, not as an empty file.
  std::filesystem::create_directory("folder.str");
  EXPECT_FALSE(ReadTextLines("folder.str", &lines));
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes("/dev/null", &bytes));  // devices and pipes read to their end
  EXPECT_EQ(bytes, "");
  ASSERT_TRUE(WriteFileBytes("out.txt", "first version, longer"));
  // The second write is shorter than the first, so reading "second" back shows the old bytes were
  // truncated rather than overwritten in place.
  ASSERT_TRUE(WriteFileBytes("out.txt", "second"));
  ASSERT_TRUE(ReadFileBytes("out.txt", &bytes));
  EXPECT_EQ(bytes, "second");
  EXPECT_FALSE(WriteFileBytes("no/such/folder/out.txt", "x"));
}

}  // namespace
}  // namespace tessaro
