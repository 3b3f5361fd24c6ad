/*
 * Checks that CaseMap::ToLower lowers ASCII, Latin, Greek and Cyrillic capitals and leaves CJK and
 * a surrogate pair as they are. The result must always have as many UTF-16 code units as the
 * input, and empty text must stay empty.
 */
#include <gtest/gtest.h>

#include "platform/CaseMap.h"

namespace tessaro::CaseMap {
namespace {

TEST(CaseMapTest, LowersLettersOneCodeUnitForOne) {
  const struct {
    std::u16string text;
    std::u16string lower;
  } cases[] = {
      {u"WWW.ABC.COM", u"www.abc.com"},
      {u"中文.中国", u"中文.中国"},
      {u"ÄÖÜ ΑΒΓ ДЖ", u"äöü αβγ дж"},
      {u"\U0001F600X", u"\U0001F600x"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    const std::u16string lower = ToLower(c.text);
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(lower.size(), c.text.size());
  }
}

}  // namespace
}  // namespace tessaro::CaseMap
