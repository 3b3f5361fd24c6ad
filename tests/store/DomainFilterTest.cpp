#include <gtest/gtest.h>

#include <functional>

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
  const std::u16string all_suffixes = StrRes::Instance().Get(221);
  ASSERT_FALSE(all_suffixes.empty());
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
  for (const auto& c : kCases) {
    DomainFilter filter;
    c.set(&filter);
    EXPECT_EQ(Utf16ToUtf8(filter.WhereClause()), Utf16ToUtf8(c.where)) << c.name;
  }
}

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

}  // namespace
}  // namespace tessaro
