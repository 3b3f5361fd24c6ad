/*
 * Checks StrRes, one shared instance that loads the numbered texts of res/strres.str and the first
 * line of res/version.str, then runs the loaders registered for its slots. The tests either write
 * their own files or use the installed ones, including their GB18030 encoding and the pinyin
 * syllable list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/RequiredStringNumbers.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using test::TempProgramDir;

// Each test runs in its own process, so Instance() loads from the directory the test prepared.

TEST(StrResTest, LoadsTextsVersionAndOtherResourcesInOrder) {
  TempProgramDir dir;
  // Lines are number=text, and the text is everything after the first =, so 12 gives a=b. The //
  // line is skipped, and an unlisted number such as 13 gives an empty text.
  dir.WriteFile("res/strres.str", Utf16ToGb18030(u"// 界面文字\r\n606=未注册\r\n12=a=b\r\n"));
  dir.WriteFile("res/version.str", "2.3.4\r\nignored\r\n");
  std::vector<std::string> order;
  StrRes::RegisterLoader(StrRes::LoaderSlot::kWhoisRules, [&] { order.push_back("whois"); });
  StrRes::RegisterLoader(StrRes::LoaderSlot::kPinyin, [&] { order.push_back("pin"); });

  const StrRes& res = StrRes::Instance();
  EXPECT_EQ(res.Get(606), u"未注册");
  EXPECT_EQ(res.Get(12), u"a=b");
  EXPECT_EQ(res.Get(13), u"");
  EXPECT_EQ(res.Version(), u"2.3.4");
  EXPECT_FALSE(res.IsWow64());
  // The whois loader was registered first, yet pin ran first, so the order comes from the slots,
  // not from registration.
  EXPECT_EQ(order, (std::vector<std::string>{"pin", "whois"}));
  EXPECT_EQ(&StrRes::Instance(), &res);
}

TEST(StrResTest, MissingFilesGiveEmptyTextsAndOneLogLine) {
  TempProgramDir dir;
  const StrRes& res = StrRes::Instance();
  EXPECT_EQ(res.Get(606), u"");
  EXPECT_EQ(res.Version(), u"");
  std::vector<std::u16string> log;
  ASSERT_TRUE(ReadTextLines("Test.log", &log));
  // Only version.str is logged, with a backslash path; the missing strres.str adds no line.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].starts_with(u"ERROR: Can't open file res\\version.str! - "))
      << Utf16ToUtf8(log[0]);
}

TEST(StrResTest, InstalledTableHasEveryTextTheProgramLooksUp) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  const StrRes& res = StrRes::Instance();
  for (int number : test::kRequiredStringNumbers) {
    EXPECT_FALSE(res.Get(number).empty()) << "no text for " << number;
  }
  EXPECT_EQ(res.Get(606), u"未注册");
  for (int header = 100; header <= 109; ++header) {
    // Texts 100 to 109 must each start with --.
    EXPECT_TRUE(res.Get(header).starts_with(u"--")) << header;
  }
  EXPECT_FALSE(res.Version().empty());
}

TEST(StrResTest, InstalledResourceFilesAreGb18030) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes("res/strres.str", &bytes));
  // "未注册" as GB18030 bytes, never as UTF-8.
  EXPECT_NE(bytes.find("\xCE\xB4\xD7\xA2\xB2\xE1"), std::string::npos);
  EXPECT_EQ(bytes.find("\xE6\x9C\xAA"), std::string::npos);
  std::vector<std::u16string> syllables;
  ASSERT_TRUE(ReadTextLines("res/pin.str", &syllables));
  // The installed file must hold more than 390 lines, and each syllable below must be a whole
  // line.
  EXPECT_GT(syllables.size(), 390u);
  for (const char16_t* syllable : {u"zhong", u"lv", u"nve", u"er", u"a"}) {
    EXPECT_NE(std::find(syllables.begin(), syllables.end(), syllable), syllables.end());
  }
}

}  // namespace
}  // namespace tessaro
