/*
 * Tests DomainAnalyzer: line cleaning, manual filtering with its refusals, automatic grouping, and
 * sending results on to the query engine. The fixture gives each test a fresh program directory
 * with the installed string table and database, plus an analyzer over a small pinyin table. Tests
 * look at both the Outcome returned and the analyzer's result_lines. They also look at the usage
 * counters that successful runs increase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Messages.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "listtools/DomainAnalyzer.h"
#include "listtools/ListToolsTestSupport.h"
#include "listtools/PinyinTable.h"
#include "query/QueryEngine.h"
#include "support/RecordingMessageSink.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

using test::BoxLines;
using test::RecordingMessageSink;
using test::TempProgramDir;
using test::UsageTimes;
using Lines = std::vector<std::u16string>;

// Built once for the run. Its six syllables are the only pinyin the filters can match, so zhongguo
// reads as two syllables and zhongguoren as three.
const PinyinTable& Syllables() {
  static const PinyinTable table({u"zhong", u"guo", u"ren", u"min", u"hao", u"a"});
  return table;
}

// Each line is followed by CRLF, the last one too, as in the text box the analyzer reads.
std::u16string Box(const Lines& lines) {
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\r\n";
  return text;
}

// Every test of the analysis runs on the installed program directory: string table and database.
class DomainAnalyzerTest : public testing::Test {
 protected:
  // Members are built in declaration order, so the program directory exists before the analyzer is
  // constructed.
  TempProgramDir dir_{TempProgramDir::Contents::kInstalledResources};
  DomainAnalyzer analyzer_{Syllables()};
};

TEST(DomainAnalyzerCleaningTest, CleaningKeepsOnlyWhatANameMayHold) {
  struct Case {
    std::u16string line;
    std::u16string cleaned;
  };
  // The cases show that underscores, spaces and other characters are dropped and case is kept.
  // Digits and hyphens are removed after the last dot, so c0m becomes cm. A line with no dot gets
  // one put in front, so abc becomes .abc.
  const Case cases[] = {
      {u"a_b-c.com", u"ab-c.com"},
      {u"ABC.com", u"ABC.com"},
      {u"a1 b2.c0m", u"a1b2.cm"},
      {u"www.abc.com", u"www.abc.com"},
      {u"abc.com.cn", u"abc.com.cn"},
      {u"中文.中国", u"中文.中国"},
      {u"a-b.c-n_", u"a-b.cn"},
      {u"abc", u".abc"},
      {u"a_b", u".ab"},
      {u".com", u".com"},
      {u"abc.", u"abc."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DomainAnalyzer::CleanInputLine(c.line), c.cleaned) << Utf16ToUtf8(c.line);
  }
}

TEST_F(DomainAnalyzerTest, PreparationCleansLowersSortsAndDropsDuplicates) {
  AnalyzerConditions conditions;
  conditions.hyphen = true;
  const DomainAnalyzer::Outcome outcome =
      analyzer_.AnalyzeManual(u"  ABC.com\r\n\r\nabc.com\r\na_b-c.com\r\nabc\r\n", conditions);
  EXPECT_EQ(outcome.cleaned_input, u"ABC.com\r\nabc.com\r\nab-c.com\r\n.abc\r\n");
  ASSERT_TRUE(outcome.ran);
  EXPECT_EQ(analyzer_.result_lines(), (Lines{u"ab-c.com", u"abc.com"}));
  EXPECT_EQ(outcome.result_text, u"ab-c.com\r\nabc.com\r\n");
}

TEST_F(DomainAnalyzerTest, ManualFiltersKeepWhatEveryConditionAllows) {
  const Lines input = {u"abc.com",    u"ab-c.com",        u"888.com",       u"a8.com",
                       u"abc.cn",     u"abc.xyz",         u"zhong-guo.com", u"zhongguo.cn",
                       u"renmin.com", u"zhongguoren.com", u"hao.net",       u"中文.cn",
                       u"abcdef.com"};
  struct Case {
    const char* what;
    AnalyzerConditions conditions;
    Lines kept;
  };
  // Starts from the default conditions and applies one change. The first case shows that the
  // defaults keep names made of letters only, with any length and any suffix.
  const auto with = [](auto change) {
    AnalyzerConditions conditions;
    change(conditions);
    return conditions;
  };
  const Case cases[] = {
      {"letters only, any length",
       {},
       {u"abc.cn", u"abc.com", u"abcdef.com", u"hao.net", u"renmin.com", u"zhongguo.cn",
        u"zhongguoren.com"}},
      {"digits only", with([](auto& c) { c.letters = false, c.digits = true; }), {u"888.com"}},
      {"letters and digits",
       with([](auto& c) { c.digits = true, c.min_length = u"3", c.max_length = u"3"; }),
       {u"888.com", u"abc.cn", u"abc.com", u"hao.net"}},
      {"letters and hyphens up to 4",
       with([](auto& c) { c.hyphen = true, c.max_length = u"4"; }),
       {u"ab-c.com", u"abc.cn", u"abc.com", u"hao.net"}},
      {"length from 6 without limit",
       with([](auto& c) { c.min_length = u"6"; }),
       {u"abcdef.com", u"renmin.com", u"zhongguo.cn", u"zhongguoren.com"}},
      {".com",
       with([](auto& c) { c.com = true; }),
       {u"abc.com", u"abcdef.com", u"renmin.com", u"zhongguoren.com"}},
      {".com and .cn",
       with([](auto& c) { c.com = true, c.cn = true; }),
       {u"abc.cn", u"abc.com", u"abcdef.com", u"renmin.com", u"zhongguo.cn", u"zhongguoren.com"}},
      {"custom .xyz",
       with([](auto& c) { c.custom = true, c.custom_text = u".xyz;"; }),
       {u"abc.xyz"}},
      {"custom .xyz with .cn",
       with([](auto& c) { c.cn = true, c.custom = true, c.custom_text = u".xyz"; }),
       {u"abc.cn", u"abc.xyz", u"zhongguo.cn"}},
      {"two syllables without hyphens",
       with([](auto& c) { c.two_syllables = true; }),
       {u"renmin.com", u"zhongguo.cn"}},
      {"two syllables with hyphens",
       with([](auto& c) { c.hyphen = true, c.two_syllables = true; }),
       {u"renmin.com", u"zhong-guo.com", u"zhongguo.cn"}},
      {"one or three syllables",
       with([](auto& c) { c.one_syllable = true, c.three_syllables = true; }),
       {u"hao.net", u"zhongguoren.com"}},
      {"every pinyin box on .com",
       with([](auto& c) {
         // The comma operator sets com, then the chained assignment turns on all three pinyin
         // boxes. Between themselves the boxes are alternatives, but the suffix still has to
         // match, so hao.net is left out.
         c.com = true, c.one_syllable = c.two_syllables = c.three_syllables = true;
       }),
       {u"renmin.com", u"zhongguoren.com"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case reruns on the same input, and result_lines holds only the latest run.
    const DomainAnalyzer::Outcome outcome = analyzer_.AnalyzeManual(Box(input), c.conditions);
    EXPECT_TRUE(outcome.notice.IsNone());
    ASSERT_TRUE(outcome.ran);
    EXPECT_EQ(analyzer_.result_lines(), c.kept);
  }
  // Each run that ran adds one to the counter, kept as text: 13 cases give "13".
  EXPECT_EQ(UsageTimes(u"custom_parse_domain"), Utf8ToUtf16(std::to_string(std::size(cases))));
}

TEST_F(DomainAnalyzerTest, ManualConditionsAreCheckedInOrderAndRefusalsChangeNoResult) {
  struct Case {
    const char* what;
    AnalyzerConditions conditions;
    Notice notice;
  };
  const auto with = [](auto change) {
    AnalyzerConditions conditions;
    change(conditions);
    return conditions;
  };
  // The cases fix the order of the checks. "no composition" also has an unreadable minimum, yet it
  // gets 118/119, so composition is checked before length. "full-width semicolon" has a bad
  // maximum, yet it gets 122/123, so the custom text is checked before length.
  const Case cases[] = {
      {"no composition", with([](auto& c) { c.letters = false, c.min_length = u"x"; }),
       Notice::Refusal(118, 119)},
      {"custom without dot", with([](auto& c) { c.custom = true, c.custom_text = u";"; }),
       Notice::Refusal(124, 125)},
      {"full-width semicolon",
       with([](auto& c) { c.custom = true, c.custom_text = u".a；.b", c.max_length = u"x"; }),
       Notice::Refusal(122, 123)},
      {"maximum below minimum", with([](auto& c) { c.min_length = u"3", c.max_length = u"2"; }),
       Notice::Refusal(120, 121)},
      {"negative minimum", with([](auto& c) { c.min_length = u"-1"; }), Notice::Refusal(120, 121)},
      {"empty minimum", with([](auto& c) { c.min_length = u""; }), Notice::Refusal(120, 121)},
      {"word maximum", with([](auto& c) { c.max_length = u"abc"; }), Notice::Refusal(120, 121)},
      {"huge maximum", with([](auto& c) { c.max_length = u"99999999999"; }),
       Notice::Refusal(120, 121)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleaning happens even when the conditions are refused: a_bc.com still comes back as abc.com.
    const DomainAnalyzer::Outcome outcome = analyzer_.AnalyzeManual(u"a_bc.com\r\n", c.conditions);
    EXPECT_EQ(outcome.notice, c.notice);
    EXPECT_FALSE(outcome.ran);
    EXPECT_EQ(outcome.cleaned_input, u"abc.com\r\n");
    EXPECT_TRUE(outcome.result_text.empty());
  }
  // Refused runs do not touch the counter.
  EXPECT_EQ(UsageTimes(u"custom_parse_domain"), u"0");
  // Custom suffixes that are not in use are not checked; leading digits of a length count.
  AnalyzerConditions unchecked_custom;
  unchecked_custom.custom_text = u"xyz";
  // custom stays false, so the text is not checked, and "3rd" reads as a minimum of 3.
  unchecked_custom.min_length = u"3rd";
  EXPECT_TRUE(analyzer_.AnalyzeManual(u"abc.com", unchecked_custom).ran);
  EXPECT_EQ(analyzer_.result_lines(), Lines{u"abc.com"});
}

TEST_F(DomainAnalyzerTest, EmptyInputStopsSilently) {
  // A line holding only spaces or tabs counts as empty, so both modes stop without a notice and
  // without counting a use.
  for (const DomainAnalyzer::Outcome& outcome :
       {analyzer_.AnalyzeManual(u" \r\n\t\r\n", AnalyzerConditions{}),
        analyzer_.AnalyzeAuto(u"\r\n", AnalyzerConditions{})}) {
    EXPECT_TRUE(outcome.notice.IsNone());
    EXPECT_FALSE(outcome.ran);
    EXPECT_EQ(outcome.cleaned_input, u"");
  }
  EXPECT_EQ(UsageTimes(u"auto_parse_domain"), u"0");
  EXPECT_EQ(UsageTimes(u"custom_parse_domain"), u"0");
}

TEST_F(DomainAnalyzerTest, AutomaticAnalysisGroupsEveryNameOnce) {
  const StrRes& strings = StrRes::Instance();
  const auto header = [&strings](int number) { return strings.Get(number); };
  // The .com groups (headers 100, 102, 104, 105, 107) come before the .cn groups (101, 103, 106,
  // 108). Names that fit no group, such as 88888.com, a8.cn and abc.com.cn, go under 109. A blank
  // line follows every group except the 109 group.
  const DomainAnalyzer::Outcome outcome = analyzer_.AnalyzeAuto(
      Box({u"88888.com", u"8888.cn", u"zhong.cn", u"中文.cn", u"abc.com.cn", u"zhongguo.com",
           u"abc.com", u"a8.com", u"888.com", u"8888.com", u"abc.cn", u"888.cn", u"guo.com",
           u"a8.cn", u"hao.net", u"abc.xyz"}),
      AnalyzerConditions{});
  ASSERT_TRUE(outcome.ran);
  const Lines expected = {
      header(100), u"888.com",      u"",              //
      header(102), u"abc.com",      u"guo.com", u"",  // three letters come first
      header(104), u"a8.com",       u"",              //
      header(105), u"8888.com",     u"",              //
      header(107), u"zhongguo.com", u"",              //
      header(101), u"888.cn",       u"",              //
      header(103), u"abc.cn",       u"",              //
      header(106), u"8888.cn",      u"",              //
      header(108), u"zhong.cn",     u"",              //
      header(109), u"88888.com",    u"a8.cn",   u"abc.com.cn", u"hao.net", u"中文.cn"};
  EXPECT_EQ(analyzer_.result_lines(), expected);
  EXPECT_EQ(BoxLines(outcome.result_text), expected);
  EXPECT_EQ(UsageTimes(u"auto_parse_domain"), u"1");
  // Every group header must exist in the installed string table.
  for (int number = 100; number <= 109; ++number) EXPECT_FALSE(header(number).empty());
}

TEST_F(DomainAnalyzerTest, AutomaticAnalysisLeavesOutEmptyGroupsAndWidensSuffixes) {
  AnalyzerConditions conditions;
  conditions.custom = true;
  conditions.custom_text = u";.xyz";  // not checked by the automatic analysis
  // A custom suffix in use adds to the 109 group: abc.xyz is kept there, while abc.qq falls in no
  // group and is left out. The later run on abc.com alone shows that empty groups produce no
  // header.
  analyzer_.AnalyzeAuto(u"abc.xyz\r\nabc.cn\r\nabc.qq\r\n", conditions);
  EXPECT_EQ(analyzer_.result_lines(), (Lines{StrRes::Instance().Get(103), u"abc.cn", u"",
                                             StrRes::Instance().Get(109), u"abc.xyz"}));
  analyzer_.AnalyzeAuto(u"abc.com\r\n", AnalyzerConditions{});
  EXPECT_EQ(analyzer_.result_lines(), (Lines{StrRes::Instance().Get(102), u"abc.com", u""}));
}

TEST_F(DomainAnalyzerTest, SendToQuerySkipsHeadersAndEmptyLines) {
  RecordingMessageSink sink;
  QueryEngine& engine = QueryEngine::Instance();
  const DomainAnalyzer::Outcome outcome =
      analyzer_.AnalyzeAuto(u"888.com\r\nabc.cn\r\n88888.com\r\n", AnalyzerConditions{});
  std::int64_t added = 0;
  // The grouped text holds headers, blank lines and three names. The appended whitespace line is
  // skipped, and -x.com, which has only one hyphen, counts as a name, so four names are added.
  ASSERT_TRUE(
      DomainAnalyzer::SendToQuery(outcome.result_text + u"  \r\n-x.com", engine, &added).IsNone());
  EXPECT_EQ(added, 4);
  Lines domains;
  for (const WhoisResult& item : engine.Items()) domains.push_back(item.domain);
  // Only a line beginning with two hyphens is a header.
  EXPECT_EQ(domains, (Lines{u"888.com", u"abc.cn", u"88888.com", u"-x.com"}));
  // One call sends exactly one notice to the sink.
  EXPECT_EQ(sink.Count(msg::kAnalyzerToQuery), 1);
}

}  // namespace
}  // namespace tessaro
