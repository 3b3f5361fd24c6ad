/*
 * Pins down how UiConfig reads its line-based file of sections and key=value pairs. Parsed feeds
 * lines straight to Parse, and each parameterised case looks up one section and key, expecting its
 * value or an empty string. The plain tests check pair order and sections without pairs. They also
 * load a GB18030 file with CRLF endings from a temporary program directory, and check that a
 * failed Load drops what earlier parsing stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Text.h"
#include "skin/UiConfig.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

// Builds a config without touching any file, so the lookup cases need no program directory.
UiConfig Parsed(const std::vector<std::u16string>& lines) {
  UiConfig config;
  config.Parse(lines);
  return config;
}

// An empty expected value covers both an absent key and a key with an empty value, since Get
// returns "" for both.
struct LookupCase {
  const char* name;
  std::vector<std::u16string> lines;
  std::u16string section;
  std::u16string key;
  std::u16string expected;
};

class UiConfigLookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(UiConfigLookupTest, FindsTheValueTheFileMeans) {
  const LookupCase& c = GetParam();
  EXPECT_EQ(Parsed(c.lines).Get(c.section, c.key), c.expected);
}

// Later repeats of a section name are skipped together with their pairs, and those pairs do not
// spill into the next section. Pairs before any section, or under an empty [] name, end up in the
// next named section.
INSTANTIATE_TEST_SUITE_P(
    ReaderRules, UiConfigLookupTest,
    testing::Values(
        LookupCase{"plain", {u"[133]", u"bg_pic=a.png"}, u"133", u"bg_pic", u"a.png"},
        // The first and last characters of a section line are dropped, whatever they are.
        LookupCase{"unclosed_bracket", {u"[abc", u"k=v"}, u"ab", u"k", u"v"},
        LookupCase{"unclosed_bracket_full_name_absent", {u"[abc", u"k=v"}, u"abc", u"k", u""},
        LookupCase{"blanks_kept_in_key", {u"[s]", u"key = value"}, u"s", u"key ", u" value"},
        LookupCase{"blank_key_without_blank_absent", {u"[s]", u"key = value"}, u"s", u"key", u""},
        LookupCase{"value_with_equals", {u"[s]", u"text=a=b=c"}, u"s", u"text", u"a=b=c"},
        LookupCase{"empty_value", {u"[s]", u"text="}, u"s", u"text", u""},
        LookupCase{"first_of_repeated_key", {u"[s]", u"k=1", u"k=2"}, u"s", u"k", u"1"},
        LookupCase{"repeated_section_keeps_first",
                   {u"[system_btn]", u"close_normal_pic=first.png", u"[other]", u"x=1",
                    u"[system_btn]", u"close_normal_pic=second.png", u"min_normal_pic=m.png"},
                   u"system_btn",
                   u"close_normal_pic",
                   u"first.png"},
        LookupCase{"repeated_section_ignored_entirely",
                   {u"[system_btn]", u"close_normal_pic=first.png", u"[system_btn]",
                    u"min_normal_pic=m.png"},
                   u"system_btn",
                   u"min_normal_pic",
                   u""},
        LookupCase{"repeated_section_pairs_not_carried",
                   {u"[a]", u"k=1", u"[a]", u"k=2", u"[b]", u"j=3"},
                   u"b",
                   u"k",
                   u""},
        LookupCase{"pairs_before_first_section",
                   {u"early=1", u"[first]", u"late=2"},
                   u"first",
                   u"early",
                   u"1"},
        LookupCase{"empty_name_carries_pairs",
                   {u"[]", u"k=carried", u"[next]", u"own=1"},
                   u"next",
                   u"k",
                   u"carried"},
        LookupCase{"comment_and_empty_lines", {u"[s]", u"//k=1", u"", u"k=2"}, u"s", u"k", u"2"},
        LookupCase{
            "line_without_equals", {u"[s]", u"nothing here", u"k=v"}, u"s", u"nothing here", u""},
        LookupCase{"line_starting_with_equals", {u"[s]", u"=v", u"k=v"}, u"s", u"", u""},
        LookupCase{
            "case_sensitive_keys", {u"[s]", u"Pressed_pic=p.png"}, u"s", u"pressed_pic", u""},
        LookupCase{"missing_section", {u"[s]", u"k=v"}, u"t", u"k", u""}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST(UiConfigTest, KeepsPairsInFileOrder) {
  const UiConfig config = Parsed({u"[s]", u"b=2", u"a=1", u"b=3"});
  // ASSERT ends the test before a null section pointer is dereferenced.
  ASSERT_NE(config.Section(u"s"), nullptr);
  const UiConfig::Pairs expected = {{u"b", u"2"}, {u"a", u"1"}, {u"b", u"3"}};
  EXPECT_EQ(*config.Section(u"s"), expected);
}

TEST(UiConfigTest, SectionWithoutPairsIsNotStored) {
  const UiConfig config = Parsed({u"[empty]", u"[full]", u"k=v"});
  EXPECT_EQ(config.Section(u"empty"), nullptr);
  EXPECT_EQ(config.Get(u"full", u"k"), u"v");
}

// The file is written in GB18030 with CRLF endings, so Load must decode it and strip the carriage
// returns for the values to match exactly.
TEST(UiConfigTest, LoadsGb18030FileWithCrLf) {
  test::TempProgramDir dir;
  dir.WriteFile(
      "res/uiconfigure.str",
      Utf16ToGb18030(u"[102-1274]\r\ntext=当前位置\r\n[dialog]\r\nlogo_pic=skin/logo.png\r\n"));
  UiConfig config;
  ASSERT_TRUE(config.Load());
  EXPECT_EQ(config.Get(u"102-1274", u"text"), u"当前位置");
  EXPECT_EQ(config.Get(u"dialog", u"logo_pic"), u"skin/logo.png");
}

// The earlier Parse fills the config, so the check shows that a failed Load empties it rather than
// keeping old pairs.
TEST(UiConfigTest, MissingFileGivesEmptyConfiguration) {
  test::TempProgramDir dir;
  UiConfig config;
  config.Parse({u"[s]", u"k=v"});
  EXPECT_FALSE(config.Load());
  EXPECT_EQ(config.Get(u"s", u"k"), u"");
}

}  // namespace
}  // namespace tessaro
