/*
 * Tests the reply checks that throw MalformedReply. CheckCount compares a total with a page count,
 * a Listing follows ids page by page and checks that they can still add up to the counted total,
 * and CheckRecord checks a single domain record.
 */
#include <gtest/gtest.h>

#include "registrar/MalformedReply.h"
#include "registrar/SyncReplyChecks.h"

namespace tessaro::test {
namespace {

// With 500 per page, the page count must equal the count rounded up to whole pages. So 501 needs 2
// pages, 0 needs 0, and 500 with 2 pages is one page too many. The 2001-page row is expected to
// fail even though it is rounded up exactly, so some bound applies beyond 2000 pages.
TEST(SyncReplyChecksTest, ACountFitsItsPages) {
  const struct {
    std::int64_t pages;
    std::int64_t count;
    bool fits;
  } cases[] = {
      {0, 0, true},
      {1, 1, true},
      {1, 500, true},
      {2, 501, true},
      {2000, 1000000, true},
      {1, 0, false},
      {2, 500, false},
      {0, 1, false},
      {-1, -500, false},
      {2001, 1000001, false},
      {2147483647, 20000, false},
  };
  for (const auto& c : cases) {
    if (c.fits) {
      EXPECT_NO_THROW(SyncReplyChecks::CheckCount(c.pages, c.count, 500)) << c.count;
    } else {
      EXPECT_THROW(SyncReplyChecks::CheckCount(c.pages, c.count, 500), MalformedReply) << c.count;
    }
  }
}

TEST(SyncReplyChecksTest, AListingHoldsExactlyTheCountedDomains) {
  // Going by the test's own comments, the arguments are the counted total, the pages and the page
  // size: 3 ids over 2 pages of 2. Announcing 3 ids on one page therefore throws.
  SyncReplyChecks::Listing listing(3, 2, 2);
  EXPECT_THROW(listing.BeginPage(1, 3), MalformedReply);
  listing.BeginPage(1, 2);
  EXPECT_TRUE(listing.AddId(u"1"));
  EXPECT_FALSE(listing.AddId(u"1"));  // repeated: not new
  EXPECT_THROW(listing.AddId(u""), MalformedReply);
  EXPECT_THROW(listing.AddId(u"1 OR 1=1"), MalformedReply);
  listing.EndPage(1);  // 1 + 2 more can still reach 3
  EXPECT_THROW(listing.CheckComplete(), MalformedReply);
  listing.AddId(u"2");
  listing.AddId(u"3");
  EXPECT_NO_THROW(listing.CheckComplete());
  listing.AddId(u"4");
  EXPECT_THROW(listing.CheckComplete(), MalformedReply);  // more than counted

  SyncReplyChecks::Listing short_of_it(6, 3, 2);
  short_of_it.AddId(u"1");
  EXPECT_THROW(short_of_it.EndPage(1), MalformedReply);  // 1 + 2 pages of 2 cannot make 6
}

TEST(SyncReplyChecksTest, ARecordHasADecimalIdAndAName) {
  MyDomainRecord record;
  record.domain_name_id = u"12";
  record.domain_name = u"a.com";
  EXPECT_NO_THROW(SyncReplyChecks::CheckRecord(record));
  record.domain_name.clear();
  EXPECT_THROW(SyncReplyChecks::CheckRecord(record), MalformedReply);
  record.domain_name = u"a.com";
  record.domain_name_id = u"12a";
  EXPECT_THROW(SyncReplyChecks::CheckRecord(record), MalformedReply);
}

}  // namespace
}  // namespace tessaro::test
