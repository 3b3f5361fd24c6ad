/*
 * Exercises DomainFilter, which holds the criteria and sort order behind the domain lists, and the
 * helpers that fill its fields from dialog input. The WHERE-text cases compare exact strings,
 * spaces included, so any change in how clauses are joined shows up here. The other tests cover
 * resetting, column-title clicks, reading the length boxes and splitting the suffix list. Tests
 * that read string resources need the temporary program directory with the delivered files.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "base/StrRes.h"
#include "base/Text.h"
#include "store/DomainFilter.h"
#include "store/StoreTestSupport.h"

namespace tessaro {
namespace {

using test::Delivered;
using test::TempProgramDir;

TEST(DomainFilterTest, WhereClauseFollowsTheCriteria) {
  TempProgramDir dir(Delivered());
  // The all-suffixes entry is read from the resources rather than spelled out, because the filter
  // must treat exactly that text as no suffix criterion.
  const std::u16string all_suffixes = StrRes::Instance().Get(221);
  ASSERT_FALSE(all_suffixes.empty());
  // Each case starts from a default filter, applies one setter and expects the whole clause. A
  // date range is added only when both ends are set, and a quote in the keyword is doubled,
  // turning o'k into o''k.
  const struct {
    const char* name;
    std::function<void(DomainFilter*)> set;
    std::u16string where;
  } kCases[] = {
      {"defaults", [](DomainFilter*) {}, u" WHERE length(prefix) >= 0 "},
      {"length bounds",
       [](DomainFilter* f) {
         f->prefix_min = 3;
         f->prefix_max = 5;
       },
       u" WHERE length(prefix) >= 3  AND length(prefix) <= 5 "},
      {"one registration date only", [](DomainFilter* f) { f->registration_from = u"2020-01-01"; },
       u" WHERE length(prefix) >= 0 "},
      {"both registration dates",
       [](DomainFilter* f) {
         f->registration_from = u"2020-01-01";
         f->registration_to = u"2020-12-31";
       },
       u" WHERE length(prefix) >= 0  AND substr(registration_date, 1, 10) BETWEEN '2020-01-01' "
       u"AND '2020-12-31' "},
      {"both expiration dates",
       [](DomainFilter* f) {
         f->expiration_from = u"2021-01-01";
         f->expiration_to = u"2021-06-30";
       },
       u" WHERE length(prefix) >= 0  AND substr(expiration_date, 1, 10) BETWEEN '2021-01-01' "
       u"AND '2021-06-30' "},
      {"keyword anywhere", [](DomainFilter* f) { f->keyword = u"ab"; },
       u" WHERE length(prefix) >= 0  AND prefix LIKE '%ab%' "},
      {"keyword at the start",
       [](DomainFilter* f) {
         f->keyword = u"ab";
         f->keyword_position = 1;
       },
       u" WHERE length(prefix) >= 0  AND prefix LIKE 'ab%' "},
      {"keyword at the end",
       [](DomainFilter* f) {
         f->keyword = u"ab";
         f->keyword_position = 2;
       },
       u" WHERE length(prefix) >= 0  AND prefix LIKE '%ab' "},
      {"unknown position acts as anywhere",
       [](DomainFilter* f) {
         f->keyword = u"o'k";
         f->keyword_position = 7;
       },
       u" WHERE length(prefix) >= 0  AND prefix LIKE '%o''k%' "},
      {"suffix", [](DomainFilter* f) { f->suffix = u".com"; },
       u" WHERE length(prefix) >= 0  AND suffix = '.com' "},
      {"all suffixes", [&](DomainFilter* f) { f->suffix = all_suffixes; },
       u" WHERE length(prefix) >= 0 "},
      {"owned-domain criteria are not shared",
       [](DomainFilter* f) {
         f->status = u"x";
         f->group = u"y";
         f->template_name = u"z";
       },
       u" WHERE length(prefix) >= 0 "},
  };
  // A fresh filter per case keeps criteria from leaking between cases; comparing as UTF-8 makes
  // failures print readably.
  for (const auto& c : kCases) {
    DomainFilter filter;
    c.set(&filter);
    EXPECT_EQ(Utf16ToUtf8(filter.WhereClause()), Utf16ToUtf8(c.where)) << c.name;
  }
}

// The sort fields survive, while the keyword, its position, both length bounds and the
// owned-domain group return to empty or zero.
TEST(DomainFilterTest, ResetKeepsTheSort) {
  DomainFilter filter;
  filter.keyword = u"a";
  filter.keyword_position = 2;
  filter.prefix_min = 1;
  filter.prefix_max = 9;
  filter.group = u"g";
  filter.sort_column = 4;
  filter.ascending = false;
  filter.ResetCriteria();
  EXPECT_EQ(filter.keyword, u"");
  EXPECT_EQ(filter.group, u"");
  EXPECT_EQ(filter.keyword_position, 0);
  EXPECT_EQ(filter.prefix_min, 0);
  EXPECT_EQ(filter.prefix_max, 0);
  EXPECT_EQ(filter.sort_column, 4);
  EXPECT_FALSE(filter.ascending);
}

// Clicks on column titles: the sorted column turns, another one starts ascending.
TEST(DomainFilterTest, SortByTurnsTheSortedColumnAndStartsAnotherAscending) {
  DomainFilter filter;
  // The first click on column 0 gives descending, so a default filter already sorts column 0
  // ascending; a second click turns it back, and a new column 5 starts ascending.
  const struct {
    int clicked;
    int column;
    bool ascending;
  } kClicks[] = {{0, 0, false}, {0, 0, true}, {5, 5, true}, {5, 5, false}, {2, 2, true}};
  for (const auto& click : kClicks) {
    filter.SortBy(click.clicked);
    EXPECT_EQ(filter.sort_column, click.column) << click.clicked;
    EXPECT_EQ(filter.ascending, click.ascending) << click.clicked;
  }
}

// The two boxes are read as a stream reads numbers; a maximum of 0 is no limit.
TEST(DomainFilterTest, PrefixLengthsAreReadAsTheBoxesHoldThem) {
  // Each row gives the two box texts, whether they are accepted and the lengths then expected. As
  // with stream extraction, blanks are skipped, a sign is allowed and text after the leading
  // digits is ignored, while 99999999999 fails.
  const struct {
    const char16_t* minimum;
    const char16_t* maximum;
    bool accepted;
    int low, high;
  } kCases[] = {
      {u"0", u"0", true, 0, 0},
      {u"3", u"0", true, 3, 0},  // no maximum
      {u"2", u"5", true, 2, 5},
      {u"4", u"4", true, 4, 4},
      {u"5a", u"12页", true, 5, 12},  // the leading digits count
      {u"  7", u"\t8", true, 7, 8},   // leading blanks are skipped
      {u"+2", u"-0", true, 2, 0},
      {u"3", u"2", false, 0, 0},   // minimum above maximum
      {u"-1", u"0", false, 0, 0},  // negative
      {u"0", u"-3", false, 0, 0},
      {u"", u"0", false, 0, 0},  // empty
      {u"0", u"", false, 0, 0},
      {u"abc", u"0", false, 0, 0},          // no number
      {u"0", u"99999999999", false, 0, 0},  // beyond any length
  };
  for (const auto& c : kCases) {
    const std::optional<PrefixLengths> lengths = ParsePrefixLengths(c.minimum, c.maximum);
    const std::string name = Utf16ToUtf8(c.minimum) + " / " + Utf16ToUtf8(c.maximum);
    ASSERT_EQ(lengths.has_value(), c.accepted) << name;
    // Rejected pairs carry no lengths, so only accepted ones are compared.
    if (!lengths) continue;
    EXPECT_EQ(lengths->minimum, c.low) << name;
    EXPECT_EQ(lengths->maximum, c.high) << name;
  }
}

// Only the pieces a ";" ends are suffixes; the entry for every suffix comes first.
TEST(DomainFilterTest, SuffixChoicesAreThePiecesEndedBySemicolons) {
  // An empty piece between two semicolons is kept as an empty choice, while text after the last
  // semicolon, such as .tail, is dropped.
  EXPECT_EQ(SuffixChoices(u"全部后缀", u".com;.中国;;.top;.tail"),
            (std::vector<std::u16string>{u"全部后缀", u".com", u".中国", u"", u".top"}));
  EXPECT_EQ(SuffixChoices(u"全部后缀", u".tail"), (std::vector<std::u16string>{u"全部后缀"}));
  TempProgramDir dir(Delivered());
  const std::vector<std::u16string> installed =
      SuffixChoices(StrRes::Instance().Get(221), StrRes::Instance().Get(220));
  // The delivered list gives 20 suffixes after the all-suffixes entry, from .com to .网络.
  ASSERT_EQ(installed.size(), 21u);
  EXPECT_EQ(installed[1], u".com");
  EXPECT_EQ(installed.back(), u".网络");
}

}  // namespace
}  // namespace tessaro
