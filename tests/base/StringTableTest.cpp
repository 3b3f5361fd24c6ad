#include <gtest/gtest.h>

#include "base/StringTable.h"

namespace tessaro {
namespace {

TEST(StringTableTest, NumberRules) {
  const std::map<int, std::u16string> table = ParseStringTable({
      u"12=a=b",    // the text is everything after the first "="
      u"=x",        // no number before "="
      u"abc",       // no "="
      u"0=x",       // out of range
      u" 7=x",      // leading blanks
      u"+8=plus",   // sign
      u"-9=minus",  // negative: out of range
      u"5=first",
      u"5=second",  // the first entry wins
      u"// 6=comment",
      u"",
      u"10abc=digits end",  // digits up to the first other character
      u"x11=no digits",     // number 0
      u"2147483646=max",
      u"2147483647=too big",
      u"99999999999999999999=overflow",
      u"20=",  // an empty text is a text
      u"21=中文 text",
  });
  const std::map<int, std::u16string> expected = {
      {5, u"first"}, {7, u"x"}, {8, u"plus"},       {10, u"digits end"},
      {12, u"a=b"},  {20, u""}, {21, u"中文 text"}, {2147483646, u"max"},
  };
  EXPECT_EQ(table, expected);
}

}  // namespace
}  // namespace tessaro
