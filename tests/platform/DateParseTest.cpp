/*
 * Checks DateParse by a round trip: each text is parsed and, if accepted, formatted back as
 * YYYY-MM-DD, so one expected string checks both the parse and the normal form. Accepted forms
 * include ISO dates with times and offsets, slash and dot separators, month names and CJK
 * year-month-day. Impossible dates, mixed separators, packed digits, extra digits and surrounding
 * words must be refused.
 */
#include <gtest/gtest.h>

#include "base/Text.h"
#include "platform/DateParse.h"

namespace tessaro::DateParse {
namespace {

std::u16string Normalized(std::u16string_view text) {
  const auto date = ParseDate(text);
  return date ? FormatDate(*date) : u"<none>";
}

TEST(DateParseTest, ReadsTheFormsRegistriesPrint) {
  // Worked cases: 12-JUN-12 gives 2012 and 05-Sep-98 gives 1998; 2012/6/1 is padded to 2012-06-01;
  // surrounding spaces are trimmed.
  const struct {
    std::u16string text;
    std::u16string expected;
  } cases[] = {
      {u"2012-06-12", u"2012-06-12"},
      {u"1997-09-15T04:00:00Z", u"1997-09-15"},
      {u"2024-08-02T02:17:33+0000", u"2024-08-02"},
      {u"2023-11-30T23:59:59.123-05:00", u"2023-11-30"},
      {u"2014-01-10T16:59:05.0Z", u"2014-01-10"},
      {u"2003-03-17 12:20:05", u"2003-03-17"},
      {u"2012/6/1", u"2012-06-01"},
      {u"2012.06.12", u"2012-06-12"},
      {u"12-Jun-2012", u"2012-06-12"},
      {u"26-may-2013", u"2013-05-26"},
      {u"12-JUN-12", u"2012-06-12"},
      {u"05-Sep-98", u"1998-09-05"},
      {u"12 June 2012", u"2012-06-12"},
      {u"Jun 12 2012", u"2012-06-12"},
      {u"September 3, 2021", u"2021-09-03"},
      {u"2012年6月12日", u"2012-06-12"},
      {u"  2012-06-12  ", u"2012-06-12"},
  };
  for (const auto& c : cases) EXPECT_EQ(Normalized(c.text), c.expected) << Utf16ToUtf8(c.text);
}

TEST(DateParseTest, RefusesWhatIsNoCalendarDate) {
  const std::u16string texts[] = {
      u"",
      u"2012-13-01",
      u"2013-02-29",
      u"2012-06-1x",
      u"2012-06/12",
      u"20120612",
      u"12-Jux-2012",
      u"Tue Jun 12 10:20:30 GMT 2012",
      u"2012-06-123",
      u"before 2012-06-12",
      u"12-Jun-20123",
      u"ma 12 2012",
  };
  for (const auto& text : texts) EXPECT_EQ(Normalized(text), u"<none>") << Utf16ToUtf8(text);
}

TEST(DateParseTest, LeapDaysFollowTheCalendar) {
  EXPECT_EQ(Normalized(u"2012-02-29"), u"2012-02-29");
  // 2000 is divisible by 400 and so is a leap year; 1900 is divisible by 100 but not by 400, so
  // its February 29 is refused.
  EXPECT_EQ(Normalized(u"2000-02-29"), u"2000-02-29");
  EXPECT_EQ(Normalized(u"1900-02-29"), u"<none>");
}

}  // namespace
}  // namespace tessaro::DateParse
