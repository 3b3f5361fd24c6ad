#include <gtest/gtest.h>

#include "base/Text.h"
#include "query/DomainName.h"

namespace tessaro::DomainName {
namespace {

TEST(DomainNameTest, NormalizeQueryNameTrimsLowersAndDropsOneLeadingWww) {
  const struct {
    std::u16string raw;
    std::u16string expected;
  } cases[] = {
      {u"  WWW.Abc.COM\r\n", u"abc.com"},
      {u"www.", u""},
      {u"\t \r\n", u""},
      {u"www.www.abc.com", u"www.abc.com"},
      {u"WWW.中文.中国", u"中文.中国"},
      {u"ww.abc.com", u"ww.abc.com"},
      {u"a b.COM", u"a b.com"},
      {u"ÄBC.DE", u"äbc.de"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeQueryName(c.raw), c.expected) << Utf16ToUtf8(c.raw);
  }
}

// What users paste: a URL from the browser, a name with the root's dot, text typed with a
// Chinese input method (full-width letters and digits, "。" between labels, ideographic spaces).
TEST(DomainNameTest, NormalizeQueryNameReducesPastedFormsToTheName) {
  const struct {
    std::u16string raw;
    std::u16string expected;
  } cases[] = {
      {u"https://www.example.com/path", u"example.com"},
      {u"HTTP://Example.COM", u"example.com"},
      {u"https://user:secret@www.example.com:8443/a/b?c=d#e", u"example.com"},
      {u"http://例子.中国/", u"例子.中国"},
      {u"example.com/index.html", u"example.com"},
      {u"example.com:80", u"example.com"},
      {u"example.com?ref=1", u"example.com"},
      {u"example.com.", u"example.com"},
      {u"www.example.com.", u"example.com"},
      {u"例子。中国", u"例子.中国"},
      {u"例子｡中国", u"例子.中国"},
      {u"　ＥＸＡＭＰＬＥ１２３．ＣＯＭ　", u"example123.com"},
      {u"ｗｗｗ．ａｂｃ．ｃｏｍ", u"abc.com"},
      {u"www.", u""},
      {u".", u""},
      {u"https://", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeQueryName(c.raw), c.expected) << Utf16ToUtf8(c.raw);
  }
}

TEST(DomainNameTest, OnlyNamesARegistryCanHoldAreDomainNames) {
  const struct {
    std::u16string name;
    bool domain_name;
  } cases[] = {
      {u"abc.com", true},
      {u"a-b.com.cn", true},
      {u"中文.中国", true},
      {u"xn--fiq228c.com", true},
      {std::u16string(63, u'a') + u".com", true},
      {u"-abc.com", false},
      {u"abc-.com", false},
      {u"a_b.com", false},
      {u"a..com", false},
      {u"abc.com-", false},
      {u"a b.com", false},
      {u"a!b.com", false},
      {u"中_文.com", false},
      {std::u16string(64, u'a') + u".com", false},
      {u"abc", false},
      {u"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDomainName(c.name), c.domain_name) << Utf16ToUtf8(c.name);
  }
}

TEST(DomainNameTest, SplitDomainCutsAtTheFirstDotAndRefusesMalformedNames) {
  const struct {
    std::u16string name;
    bool well_formed;
    std::u16string prefix;
    std::u16string suffix;
  } cases[] = {
      {u"abc.com.cn", true, u"abc", u".com.cn"},
      {u"abc.中国", true, u"abc", u".中国"},
      {u"a.bc", true, u"a", u".bc"},
      {u"a.b", false, u"", u""},
      {u".com", false, u"", u""},
      {u"abc.", false, u"", u""},
      {u"abc", false, u"", u""},
  };
  for (const auto& c : cases) {
    DomainParts parts;
    EXPECT_EQ(SplitDomain(c.name, &parts), c.well_formed) << Utf16ToUtf8(c.name);
    if (!c.well_formed) continue;
    EXPECT_EQ(parts.prefix, c.prefix);
    EXPECT_EQ(parts.suffix, c.suffix);
  }
}

TEST(DomainNameTest, ServerKeysAndAsciiNamesOfTheCatalogue) {
  const struct {
    std::u16string name;
    std::u16string key;
    std::u16string ascii_name;
  } cases[] = {
      {u"abc.com", u".com", u"abc.com"},
      {u"abc.com.cn", u".cn", u"abc.com.cn"},
      {u"abc.gov.cn", u".cn", u"abc.gov.cn"},
      {u"中文.com", u"--.com", u"xn--fiq228c.com"},
      {u"中文.net.cn", u"--.cn", u"xn--fiq228c.net.cn"},
      {u"abc.中国", u".xn--fiqs8s", u"abc.xn--fiqs8s"},
      {u"中文.中国", u"--.xn--fiqs8s", u"xn--fiq228c.xn--fiqs8s"},
      {u"abc.中國", u".xn--fiqz9s", u"abc.xn--fiqz9s"},
      {u"abc.公司", u".xn--55qx5d", u"abc.xn--55qx5d"},
      {u"中文.网络", u"--.xn--io0a7i", u"xn--fiq228c.xn--io0a7i"},
      {u"abc.網絡", u".xn--od0alg", u"abc.xn--od0alg"},
      {u"中文.org", u"--.org", u"xn--fiq228c.org"},
      // Everything after the suffix's dot is one label, so this matches no server key.
      {u"abc.公司.cn", u".xn--.cn-tw1em0j", u"abc.xn--.cn-tw1em0j"},
  };
  for (const auto& c : cases) {
    DomainParts parts;
    ASSERT_TRUE(SplitDomain(c.name, &parts)) << Utf16ToUtf8(c.name);
    const ServerKey key = MakeServerKey(parts.prefix, parts.suffix);
    EXPECT_EQ(key.key, c.key) << Utf16ToUtf8(c.name);
    EXPECT_EQ(key.AsciiName(), c.ascii_name) << Utf16ToUtf8(c.name);
  }
}

TEST(DomainNameTest, PunycodeEncodesTheChineseSamplesOfRfc3492AsPublished) {
  const struct {
    std::u16string label;
    std::u16string encoded;
  } cases[] = {
      {u"他们为什么不说中文", u"xn--ihqwcrb4cv8a8dqg056pqjye"},
      {u"他們爲什麽不說中文", u"xn--ihqwctvzc91f659drss3x8bo0yb"},
      // Basic characters keep their case.
      {u"PorquénopuedensimplementehablarenEspañol",
       u"xn--PorqunopuedensimplementehablarenEspaol-fmd56a"},
      {u"中文", u"xn--fiq228c"},
      {u"中国", u"xn--fiqs8s"},
      {u"中國", u"xn--fiqz9s"},
      {u"公司", u"xn--55qx5d"},
      {u"网络", u"xn--io0a7i"},
      {u"網絡", u"xn--od0alg"},
      {u"abc", u"xn--abc-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PunycodeEncodeLabel(c.label), c.encoded) << Utf16ToUtf8(c.label);
  }
}

TEST(DomainNameTest, PunycodeKeepsAsciiInFrontOfTheDeltas) {
  EXPECT_TRUE(PunycodeEncodeLabel(u"a中b").starts_with(u"xn--ab-"));
}

TEST(DomainNameTest, PunycodeOverflowGivesAnEmptyString) {
  // With 40000 handled characters the first delta step no longer fits in 31 bits.
  std::u16string label(39999, u'a');
  label += u'\uFFFF';
  EXPECT_EQ(PunycodeEncodeLabel(label), u"");
}

TEST(DomainNameTest, IsAnalyzableDomainAppliesTheAcceptanceRule) {
  const std::vector<std::u16string> custom = {u".xyz"};
  const struct {
    std::u16string name;
    bool with_custom;
    bool accepted;
  } cases[] = {
      {u"abc.com", false, true},      {u"-abc.com", false, false},  {u"abc-.com", false, false},
      {u"a--b.com", false, false},    {u"中文.cn", false, true},    {u"中文.org", false, false},
      {u"中文.com.cn", false, false}, {u"中文a.com", false, false}, {u"中-文.cn", false, false},
      {u"abc.xyz", false, false},     {u"abc.xyz", true, true},     {u"abc.XYZ", true, false},
      {u"中文.中国", false, true},    {u"abc.中国", false, true},   {u".com", false, false},
      {u"abc.", false, false},        {u"abc.com.cn", false, true}, {u"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAnalyzableDomain(c.name, c.with_custom ? custom : std::vector<std::u16string>{}),
              c.accepted)
        << Utf16ToUtf8(c.name);
  }
}

TEST(DomainNameTest, SuffixTablesFollowTheCatalogue) {
  EXPECT_EQ(kAnalyzerKnownSuffixes.front(), u".com");
  EXPECT_EQ(kAnalyzerKnownSuffixes[10], u".中国");
  EXPECT_EQ(kAnalyzerKnownSuffixes.back(), u".cc");
  for (auto suffix : kGeneratorForeignSuffixes) {
    EXPECT_NE(std::find(kAnalyzerKnownSuffixes.begin(), kAnalyzerKnownSuffixes.end(), suffix),
              kAnalyzerKnownSuffixes.end());
  }
}

}  // namespace
}  // namespace tessaro::DomainName
