/*
 * Checks the domain generator's logic. It covers letter and digit combinations, joining the front
 * and back boxes, the size notices that gate large joins, collecting suffixes from checked and
 * custom choices, and handing names to the query engine. Static helpers are called directly. Join
 * and the query hand-over run on the DomainGenerator singleton inside a temporary program
 * directory, so usage counts and posted messages can be seen. RequestAddToQuery comes before
 * AddToQueryList and ForEachName, because those take no names and read what the request left in
 * the generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Messages.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "listtools/DomainGenerator.h"
#include "listtools/ListToolsTestSupport.h"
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

// Each count is 26 per letter times 10 per digit: 2 letters and 2 digits give 26·26·10·10 =
// 67,600. The rightmost character turns fastest, so aa00 is followed by aa01. With letters_first
// false, the digit block leads, as in 000a.
TEST(DomainGeneratorTest, CombinationsRunLikeAnOdometer) {
  struct Case {
    int letters;
    int digits;
    bool letters_first;
    size_t count;
    Lines first_lines;
    std::u16string last_line;
  };
  const Case cases[] = {
      {2, 0, true, 676, {u"aa", u"ab"}, u"zz"},
      {0, 4, true, 10'000, {u"0000", u"0001"}, u"9999"},
      {1, 1, true, 260, {u"a0", u"a1", u"a2"}, u"z9"},
      {1, 1, false, 260, {u"0a", u"0b", u"0c"}, u"9z"},
      {2, 2, true, 67'600, {u"aa00", u"aa01"}, u"zz99"},
      {1, 3, false, 26'000, {u"000a", u"000b"}, u"999z"},
      {4, 0, false, 456'976, {u"aaaa", u"aaab"}, u"zzzz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.letters << " letters, " << c.digits << " digits");
    const DomainGenerator::Combinations result =
        DomainGenerator::GenerateCombinations(c.letters, c.digits, c.letters_first);
    EXPECT_TRUE(result.notice.IsNone());
    ASSERT_TRUE(result.text.has_value());
    // The raw text is checked before BoxLines drops the breaks, so this shows that the last line
    // also ends with CRLF.
    EXPECT_TRUE(result.text->ends_with(c.last_line + u"\r\n"));
    const Lines lines = BoxLines(*result.text);
    ASSERT_EQ(lines.size(), c.count);
    // Only the listed leading lines are compared, because std::equal walks just the length of
    // first_lines.
    EXPECT_TRUE(std::equal(c.first_lines.begin(), c.first_lines.end(), lines.begin()));
    EXPECT_EQ(lines.back(), c.last_line);
  }
}

TEST(DomainGeneratorTest, CombinationsOfFiveOrMoreCharactersAreRefused) {
  // Totals of 5 and 8 and a negative letter count all get the same refusal; 4 letters and 0 digits
  // in the test above is still allowed.
  const std::pair<int, int> refused[] = {{3, 2}, {0, 5}, {4, 1}, {4, 4}, {-1, 2}};
  for (const auto& [letters, digits] : refused) {
    const DomainGenerator::Combinations result =
        DomainGenerator::GenerateCombinations(letters, digits, true);
    EXPECT_EQ(result.notice, Notice::Refusal(30, 31)) << letters << "+" << digits;
    EXPECT_FALSE(result.text.has_value());
  }
  // Asking for no characters at all is neither refused nor answered, so the result has no notice
  // and no text.
  const DomainGenerator::Combinations nothing = DomainGenerator::GenerateCombinations(0, 0, true);
  EXPECT_TRUE(nothing.notice.IsNone());
  EXPECT_FALSE(nothing.text.has_value());
}

// The first part is the outer loop, so with swap the back lines lead: a,b and x,y give xa, xb, ya,
// yb. An empty side drops out, and two empty sides give an empty string, not a lone line break.
TEST(DomainGeneratorTest, JoinPutsEveryOuterPartBeforeEveryInnerPart) {
  struct Case {
    Lines front;
    Lines back;
    bool swap;
    std::u16string text;
  };
  const Case cases[] = {
      {{u"a", u"b"}, {u"x", u"y"}, false, u"ax\r\nay\r\nbx\r\nby\r\n"},
      {{u"a", u"b"}, {u"x", u"y"}, true, u"xa\r\nxb\r\nya\r\nyb\r\n"},
      {{}, {u"x"}, false, u"x\r\n"},
      {{}, {u"x", u"y"}, true, u"x\r\ny\r\n"},
      {{u"a", u"b"}, {}, false, u"a\r\nb\r\n"},
      {{u"a"}, {}, true, u"a\r\n"},
      {{}, {}, false, u""},
      {{u"中"}, {u"文", u"国"}, false, u"中文\r\n中国\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DomainGenerator::JoinParts(c.front, c.back, c.swap), c.text) << Utf16ToUtf8(c.text);
  }
}

// A box text of that many lines as the edit control counts them.
std::u16string BoxOfLines(size_t lines) { return std::u16string(lines - 1, u'\n'); }

// The notice follows the product of the line counts: above 100,000 asks with 570, above 10,000,000
// asks with 722, and above 15,000,000 is refused. So 10,000 × 1,000 still gets 570, while 5,000 ×
// 3,000 = 15,000,000 gets 722.
TEST(DomainGeneratorTest, LargeJoinsAskFirstAndHugeOnesAreRefused) {
  struct Case {
    size_t front_lines;
    size_t back_lines;
    Notice notice;
  };
  const Case cases[] = {
      {1, 1, {}},
      {100'000, 1, {}},
      {1, 100'001, Notice::Question(570, 571)},
      {10'000, 1'000, Notice::Question(570, 571)},
      {10'000'001, 1, Notice::Question(722, 571)},
      {5'000, 3'000, Notice::Question(722, 571)},
      {15'000'001, 1, Notice::Refusal(723, 571)},
      {10'000'000, 10'000'000, Notice::Refusal(723, 571)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DomainGenerator::JoinSizeNotice(BoxOfLines(c.front_lines), BoxOfLines(c.back_lines)),
              c.notice)
        << c.front_lines << " x " << c.back_lines;
  }
  // The edit control counts an empty box as one line and a final line break as opening another.
  EXPECT_EQ(DomainGenerator::JoinSizeNotice(u"", BoxOfLines(100'001)), Notice::Question(570, 571));
  // BoxOfLines(50,000) plus a final break makes 50,001 lines, and a\r\n counts as 2, so the
  // product 100,002 passes 100,000.
  EXPECT_EQ(DomainGenerator::JoinSizeNotice(BoxOfLines(50'000) + u"\r\n", u"a\r\n"),
            Notice::Question(570, 571));
}

// Join trims blanks and tabs from each line and drops empty lines before joining. It counts a
// make_domain use only when its result is non-empty: the first two calls bring the counter to 2,
// and the all-blank third leaves it there.
TEST(DomainGeneratorTest, JoinTrimsTheBoxesAndCountsOnlyUsefulRuns) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  DomainGenerator& generator = DomainGenerator::Instance();
  EXPECT_EQ(generator.Join(u" a \r\n\r\n\tb\r\n", u"x\r\n  \r\ny", false),
            u"ax\r\nay\r\nbx\r\nby\r\n");
  EXPECT_EQ(generator.Join(u"\r\n", u"x\r\n", false), u"x\r\n");
  EXPECT_EQ(UsageTimes(u"make_domain"), u"2");
  EXPECT_EQ(generator.Join(u" \r\n", u"", true), u"");
  EXPECT_EQ(UsageTimes(u"make_domain"), u"2");
}

TEST(DomainGeneratorTest, JoinStillWorksWhenTheUseCannotBeCounted) {
  TempProgramDir dir;
  std::filesystem::create_directory(dir.path() / "sqlite.dll");  // no database can open here
  // The failed count does not change the result; it shows up only as an ERROR line in Test.log.
  EXPECT_EQ(DomainGenerator::Instance().Join(u"a", u"b", false), u"ab\r\n");
  std::vector<std::u16string> log;
  ASSERT_TRUE(ReadTextLines("Test.log", &log));
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::u16string& line) {
    return line.starts_with(u"ERROR: SQL: UPDATE statistics_use_info");
  }));
}

// Custom suffixes come first, in typed order, then the checked ones in SuffixOrder, whatever order
// they were checked in. Custom text is split at semicolons and each piece trimmed. An empty piece
// between semicolons stays, a trailing one is dropped, and with custom off the text is ignored.
TEST(DomainGeneratorTest, SuffixesComeCustomFirstThenCheckedInTheirOrder) {
  struct Case {
    Lines checked;
    bool custom;
    std::u16string custom_text;
    Lines suffixes;
  };
  const Case cases[] = {
      {{u".com"}, true, u".xyz;.abc", {u".xyz", u".abc", u".com"}},
      {{u".中国", u".cc", u".cn", u".com"}, false, u"junk", {u".com", u".cc", u".cn", u".中国"}},
      {{u".org.cn", u".top", u".wang", u".name"},
       false,
       u"",
       {u".name", u".wang", u".top", u".org.cn"}},
      {{}, true, u".a;;.b;", {u".a", u"", u".b"}},
      {{}, true, u".a ; xyz\t", {u".a", u"xyz"}},
      {{u".net"}, true, u"", {u".net"}},
      {{}, false, u"", {}},
  };
  // One generator serves every case, so each CollectSuffixes call must replace suffix_list, not
  // add to it.
  DomainGenerator generator;
  for (const Case& c : cases) {
    SuffixChoice choice;
    for (const std::u16string& suffix : c.checked) ASSERT_TRUE(choice.Check(suffix));
    choice.custom = c.custom;
    choice.custom_text = c.custom_text;
    EXPECT_TRUE(generator.CollectSuffixes(choice).IsNone()) << Utf16ToUtf8(c.custom_text);
    EXPECT_EQ(generator.suffix_list(), c.suffixes) << Utf16ToUtf8(c.custom_text);
  }
  SuffixChoice all;
  // Checking every entry of SuffixOrder gives the fixed list of 14; .me is not among them, so
  // Check refuses it.
  for (std::u16string_view suffix : SuffixChoice::SuffixOrder()) all.Check(suffix);
  ASSERT_TRUE(generator.CollectSuffixes(all).IsNone());
  EXPECT_EQ(generator.suffix_list(),
            (Lines{u".com", u".net", u".org", u".biz", u".info", u".name", u".wang", u".top",
                   u".cc", u".cn", u".com.cn", u".net.cn", u".org.cn", u".中国"}));
  EXPECT_FALSE(all.Check(u".me"));
}

// Custom text that does not start with a dot, even after a leading blank, gets Refusal(124, 125).
// Text that starts with a dot but holds a full-width semicolon gets Refusal(122, 123). Only the
// start of the whole text needs the dot, since xyz after an ASCII semicolon passed above.
TEST(DomainGeneratorTest, CustomSuffixesMustStartWithADotAndUseTheAsciiSemicolon) {
  struct Case {
    std::u16string custom_text;
    Notice notice;
  };
  const Case cases[] = {
      {u"xyz", Notice::Refusal(124, 125)},        {u" .xyz", Notice::Refusal(124, 125)},
      {u"xyz；.abc", Notice::Refusal(124, 125)},  {u".xyz；.abc", Notice::Refusal(122, 123)},
      {u".xyz;abc；", Notice::Refusal(122, 123)},
  };
  DomainGenerator generator;
  for (const Case& c : cases) {
    SuffixChoice choice;
    choice.Check(u".com");
    choice.custom = true;
    choice.custom_text = c.custom_text;
    EXPECT_EQ(generator.CollectSuffixes(choice), c.notice) << Utf16ToUtf8(c.custom_text);
    EXPECT_TRUE(generator.suffix_list().empty());
  }
}

TEST(DomainGeneratorTest, QueryListGetsEveryPrefixWithEverySuffixInOrder) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  RecordingMessageSink sink;
  QueryEngine& engine = QueryEngine::Instance();
  ASSERT_TRUE(engine.Add(u"b.cn"));
  DomainGenerator& generator = DomainGenerator::Instance();
  SuffixChoice choice;
  choice.Check(u".cn");
  choice.custom = true;
  choice.custom_text = u".xyz";
  ASSERT_TRUE(generator.RequestAddToQuery(u" A \r\n\r\nb\r\nwww.c\r\n", choice, engine).IsNone());
  // The request only posts one message; the names reach the engine in AddToQueryList, which
  // returns how many it added.
  EXPECT_EQ(sink.Count(msg::kGeneratorToQuery), 1);
  EXPECT_EQ(generator.AddToQueryList(engine), 5);
  Lines domains;
  for (const WhoisResult& item : engine.Items()) domains.push_back(item.domain);
  EXPECT_EQ(domains, (Lines{u"b.cn", u"a.xyz", u"a.cn", u"b.xyz", u"c.xyz", u"c.cn"}));
}

// With no suffix, each prefix line is a whole name, and abc.com and ABC.COM collapse into one
// entry.
TEST(DomainGeneratorTest, WithoutSuffixesThePrefixLinesAreTheNames) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  RecordingMessageSink sink;
  QueryEngine& engine = QueryEngine::Instance();
  DomainGenerator& generator = DomainGenerator::Instance();
  ASSERT_TRUE(
      generator.RequestAddToQuery(u"abc.com\r\nABC.COM\r\n", SuffixChoice{}, engine).IsNone());
  EXPECT_EQ(generator.AddToQueryList(engine), 1);
  ASSERT_EQ(engine.Count(), 1);
  EXPECT_EQ(engine.Item(0).domain, u"abc.com");
  // An empty prefix list still reaches the query page and adds nothing.
  ASSERT_TRUE(generator.RequestAddToQuery(u"\r\n", SuffixChoice{}, engine).IsNone());
  EXPECT_EQ(sink.Count(msg::kGeneratorToQuery), 2);
  EXPECT_EQ(generator.AddToQueryList(engine), 0);
}

// The refusal from the suffix check is returned as is, and no hand-over message is posted.
TEST(DomainGeneratorTest, RefusedCustomSuffixesPostNothing) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  RecordingMessageSink sink;
  SuffixChoice choice;
  choice.custom = true;
  choice.custom_text = u"xyz";
  EXPECT_EQ(DomainGenerator::Instance().RequestAddToQuery(u"abc", choice, QueryEngine::Instance()),
            Notice::Refusal(124, 125));
  EXPECT_EQ(sink.Count(msg::kGeneratorToQuery), 0);
}

// The names streamed from the boxes are the names of the page's way: the joined prefix box, then
// the names of the query hand-over, encoded as UTF-8. Boxes with blanks, tabs, empty lines,
// Chinese text, one box empty, and halves of a surrogate pair that only the join makes whole.
TEST(DomainGeneratorTest, StreamedNamesAreThoseOfTheJoinedBox) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  RecordingMessageSink sink;
  QueryEngine& engine = QueryEngine::Instance();
  DomainGenerator& generator = DomainGenerator::Instance();
  const std::u16string front = u" Alpha \r\n\r\n\tbeta\t\r\n中文\r\nx\ry\r\n";
  const std::u16string back = u"one\r\n  \r\nTwo \r\n网";
  // Each half alone is an unpaired surrogate, and only a\xD83D joined with \xDE00z makes a whole
  // character, so the stream must join before converting to UTF-8.
  const std::u16string half_pairs[] = {u"a\xD83D\r\nb", u"\xDE00z\r\nc"};
  const struct {
    std::u16string front, back;
    bool swap;
    std::u16string custom;
  } cases[] = {
      {front, back, false, u""},
      {front, back, true, u".a;.中国"},
      {front, u"", false, u".b"},
      {u"\r\n", back, true, u""},
      {u"", u"", false, u".c"},
      {u"only", u" ", false, u""},
      {half_pairs[0], half_pairs[1], false, u""},
  };
  for (const auto& c : cases) {
    SuffixChoice choice;
    choice.Check(u".com");
    // Custom suffixes are on only when the case gives text, while .com is checked in every case.
    choice.custom = !c.custom.empty();
    choice.custom_text = c.custom;
    // The expected names take the page's path: Join, then RequestAddToQuery, then ForEachName over
    // what the request stored. ForEachJoinedName must give the same names straight from the two
    // boxes.
    const std::u16string prefixes = generator.Join(c.front, c.back, c.swap);
    ASSERT_TRUE(generator.RequestAddToQuery(prefixes, choice, engine).IsNone());
    std::vector<std::string> expected;
    generator.ForEachName(
        [&expected](const std::u16string& name) { expected.push_back(Utf16ToUtf8(name)); });
    std::vector<std::string> streamed;
    generator.ForEachJoinedName(c.front, c.back, c.swap, [&streamed](std::string_view name) {
      streamed.emplace_back(name);
    });
    EXPECT_EQ(streamed, expected) << Utf16ToUtf8(c.front) << " | " << Utf16ToUtf8(c.back);
  }
}

}  // namespace
}  // namespace tessaro
