#include <gtest/gtest.h>

#include "base/Text.h"

namespace tessaro {
namespace {

TEST(TextTest, Utf8RoundTripsEveryPlane) {
  const std::u16string text = u"abc 中文域名 ü \U0001F600 \u00e9";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  EXPECT_EQ(Utf16ToUtf8(u"中"), "\xE4\xB8\xAD");
}

TEST(TextTest, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string input;
    std::u16string expected;
  };
  const Case cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFDb"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xE4\xB8", u"\uFFFD"},                  // truncated at the end
      {"\xE4\xB8"
       "a",
       u"\uFFFDa"},                                       // truncated before ASCII
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.input), c.expected) << c.input;
}

TEST(TextTest, UnpairedSurrogatesAreReplacedWhenEncoding) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Utf16ToGb18030(std::u16string(u"a") + char16_t(0xDC00)), "a?");
}

TEST(TextTest, Gb18030MatchesCodePage936AndCoversAllUnicode) {
  // "中文" in code page 936 is D6 D0 CE C4; GB18030 keeps those bytes.
  EXPECT_EQ(Utf16ToGb18030(u"中文.com"), "\xD6\xD0\xCE\xC4.com");
  EXPECT_EQ(Gb18030ToUtf16("\xD6\xD0\xCE\xC4.com"), u"中文.com");
  const std::u16string beyond_936 = u"\u00e9\U0001F600\u4dae";
  EXPECT_EQ(Gb18030ToUtf16(Utf16ToGb18030(beyond_936)), beyond_936);
}

TEST(TextTest, InvalidGb18030BytesAreReplacedAndTheRestKept) {
  EXPECT_EQ(Gb18030ToUtf16("a\xFF"
                           "b\xD6\xD0"),
            u"a\uFFFDb中");
  EXPECT_EQ(Gb18030ToUtf16("ab\xD6"), u"ab\uFFFD");  // truncated double-byte character
}

// A list the user hands in may come from this program's TXT export (GB18030), a UTF-8 editor, or
// Windows editors that write a byte-order mark.
TEST(TextTest, UserTextIsDecodedByItsMarkOrAsUtf8WhenValidElseGb18030) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  };
  const Case cases[] = {
      {"abc.com\r\n", u"abc.com\r\n"},
      {"\xE4\xB8\xAD\xE6\x96\x87.com", u"中文.com"},
      {"\xD6\xD0\xCE\xC4.com\r\n\xBF\xD5\xCF\xD0.\xD6\xD0\xB9\xFA", u"中文.com\r\n空闲.中国"},
      {"\xEF\xBB\xBF\xE4\xB8\xAD.cn", u"中.cn"},
      {"\x84\x31\x95\x33\xD6\xD0.cn", u"中.cn"},
      {std::string("\xFF\xFE\x2D\x4E.\0c\0n\0", 10), u"中.cn"},
      {std::string("\xFE\xFF\x4E\x2D\0.\0c\0n", 10), u"中.cn"},
      {"\xEF\xBF\xBD.com", u"\uFFFD.com"},  // a replacement character typed as such is UTF-8
      {"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUserText(c.bytes), c.expected) << c.bytes;
  EXPECT_TRUE(IsValidUtf8("a\xE4\xB8\xAD"));
  EXPECT_FALSE(IsValidUtf8("a\xE4\xB8"));
  EXPECT_FALSE(IsValidUtf8("\xD6\xD0"));
}

TEST(TextTest, TrimRemovesOnlyBlanksLineBreaksAndTabs) {
  EXPECT_EQ(Trim(u" \t\r\n a b \r\n\t "), u"a b");
  EXPECT_EQ(Trim(u"\u3000x\u3000"), u"\u3000x\u3000");  // ideographic space stays
  EXPECT_EQ(Trim(u" \t "), u"");
  EXPECT_EQ(Trim(std::string_view("\tabc \n")), "abc");
}

TEST(TextTest, LowerCaseTouchesAsciiLettersOnly) {
  EXPECT_EQ(ToLowerAscii(u"ABC.Com-中文Ä"), u"abc.com-中文Ä");
  EXPECT_EQ(ToLowerAscii(std::string_view("WHOIS Server:")), "whois server:");
}

}  // namespace
}  // namespace tessaro
