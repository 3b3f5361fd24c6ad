/*
 * Checks FormatText, which fills a printf-style format from a list of FormatArg values that are
 * either 64-bit integers or UTF-16 texts, taken in order. The second test pins down how formats
 * that may come from a damaged text file fail: a conversion without a fitting argument writes
 * nothing, and an unknown one is copied as it stands.
 */
#include <gtest/gtest.h>

#include "base/TextFormat.h"

namespace tessaro {
namespace {

TEST(TextFormatTest, FormatsIntegersAndTextsInOrder) {
  struct Case {
    std::u16string format;
    std::initializer_list<FormatArg> args;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"共%d个，已完成%d个", {std::int64_t{12}, std::int64_t{3}}, u"共12个，已完成3个"},
      {u"%s 版本", {std::u16string(u"1.0.0")}, u"1.0.0 版本"},
      {u"%ld|%5d|%-3d|%03d",
       {std::int64_t{7}, std::int64_t{42}, std::int64_t{1}, std::int64_t{5}},
       u"7|   42|1  |005"},
      {u"100%%", {}, u"100%"},
      {u"%u", {std::int64_t{9}}, u"9"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.expected);
}

TEST(TextFormatTest, UntrustedFormatsNeverReadMissingOrWrongArguments) {
  EXPECT_EQ(FormatText(u"a%db%sc", {}), u"abc");
  EXPECT_EQ(FormatText(u"%s", {std::int64_t{1}}), u"");
  EXPECT_EQ(FormatText(u"%d", {std::u16string(u"x")}), u"");
  // %x and %n are not conversions here, so they are copied literally along with a trailing lone %,
  // and the argument is left unused.
  EXPECT_EQ(FormatText(u"%x %n %", {std::int64_t{1}}), u"%x %n %");
  // Widths from a damaged text file: a long one is written in full, an absurd one not at all.
  EXPECT_EQ(FormatText(u"[%200d]", {std::int64_t{7}}), u"[" + std::u16string(199, u' ') + u"7]");
  // A width of 200 is honoured, but 1025 and anything larger make the conversion write nothing at
  // all. The same applies to a precision after '.'.
  EXPECT_EQ(FormatText(u"[%99999999999d]", {std::int64_t{7}}), u"[]");
  EXPECT_EQ(FormatText(u"[%.2000000d]", {std::int64_t{7}}), u"[]");
  EXPECT_EQ(FormatText(u"[%-1077777777i]", {std::int64_t{7}}), u"[]");
  EXPECT_EQ(FormatText(u"[%1025d|%.1025d]", {std::int64_t{7}, std::int64_t{7}}), u"[|]");
}

}  // namespace
}  // namespace tessaro
