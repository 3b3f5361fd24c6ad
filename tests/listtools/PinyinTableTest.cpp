/*
 * Tests whether PinyinTable can split a string into exactly one, two or three of its syllables. It
 * also covers how a syllable file is loaded, and how the installed table is reached through the
 * StrRes pinyin loader slot, including the log line when that file is missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "listtools/PinyinTable.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using test::TempProgramDir;

// Built on the first call and shared by every case; these eight syllables give texts with more
// than one possible cut.
const PinyinTable& SmallTable() {
  static const PinyinTable table({u"a", u"an", u"xi", u"xian", u"zhong", u"guo", u"ren", u"min"});
  return table;
}

// A check is true when some cut into exactly that many entries exists, so xianan passes two
// checks. A text needing four syllables, holding a hyphen, in other case or empty passes none.
TEST(PinyinTableTest, SyllableCountsFollowTheCuts) {
  struct Case {
    std::u16string text;
    bool one;
    bool two;
    bool three;
  };
  const Case cases[] = {
      {u"zhong", true, false, false},
      {u"xian", true, true, false},  // xian, or xi + an
      {u"zhongguo", false, true, false},
      {u"renmin", false, true, false},
      {u"zhongguoren", false, false, true},
      {u"xianan", false, true, true},  // xian + an, xi + an + an
      {u"aaa", false, false, true},
      {u"a", true, false, false},
      {u"aa", false, true, false},
      {u"", false, false, false},
      {u"Zhong", false, false, false},  // case-sensitive
      {u"zhong-guo", false, false, false},
      {u"zhongguorenmin", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(SmallTable().IsOneSyllable(c.text), c.one);
    EXPECT_EQ(SmallTable().IsTwoSyllables(c.text), c.two);
    EXPECT_EQ(SmallTable().IsThreeSyllables(c.text), c.three);
  }
}

TEST(PinyinTableTest, EveryLineExactlyAsReadIsOneEntry) {
  TempProgramDir dir;
  dir.WriteFile("syllables.str", "zhong\r\nguo \r\nZhong\nzhong\n\n");
  PinyinTable table;
  ASSERT_TRUE(table.Load(dir.path() / "syllables.str"));
  EXPECT_EQ(table.size(), 4u);  // "zhong", "guo ", "Zhong" and "": the duplicate collapsed
  EXPECT_TRUE(table.IsOneSyllable(u"guo "));
  EXPECT_FALSE(table.IsOneSyllable(u"guo"));
  EXPECT_TRUE(table.IsOneSyllable(u"Zhong"));
  // The failed Load leaves the table empty instead of keeping its four earlier entries.
  EXPECT_FALSE(table.Load(dir.path() / "missing.str"));
  EXPECT_EQ(table.size(), 0u);
}

TEST(PinyinTableTest, ResourceStoreLoadsTheInstalledTable) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  // The loader is registered before Instance so the singleton fills from the installed resources.
  StrRes::RegisterLoader(StrRes::LoaderSlot::kPinyin, PinyinTable::LoadInstalled);
  const PinyinTable& table = PinyinTable::Instance();
  EXPECT_GT(table.size(), 400u);
  EXPECT_TRUE(table.IsOneSyllable(u"zhuang"));
  EXPECT_TRUE(table.IsTwoSyllables(u"zhongguo"));
  EXPECT_FALSE(table.IsOneSyllable(u"abc"));
}

TEST(PinyinTableTest, MissingTableIsLoggedAndLeavesEveryTestFalse) {
  // The plain directory has no installed resources, so the load fails, the first log line reports
  // it, and every check answers false.
  TempProgramDir dir;
  StrRes::RegisterLoader(StrRes::LoaderSlot::kPinyin, PinyinTable::LoadInstalled);
  const PinyinTable& table = PinyinTable::Instance();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_FALSE(table.IsOneSyllable(u"zhong"));
  std::vector<std::u16string> log;
  ASSERT_TRUE(ReadTextLines("Test.log", &log));
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(log[0].starts_with(u"ERROR: Can't open file res\\pin.str! - "))
      << Utf16ToUtf8(log[0]);
}

}  // namespace
}  // namespace tessaro
