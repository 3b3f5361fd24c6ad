/*
 * Checks SqlText::ParseDecimal: leading whitespace and one sign directly before the digits are
 * accepted, reading stops at the first non-digit, the int limits are exact, and empty, sign-only,
 * spaced-sign or out-of-range text yields 0.
 */
#include <gtest/gtest.h>

#include "store/SqlText.h"

namespace tessaro {
namespace {

TEST(SqlTextTest, ParseDecimalReadsAsAStreamDoes) {
  const struct {
    std::u16string text;
    int value;
  } cases[] = {
      {u"42", 42},
      {u"  \t\r\n7", 7},
      {u"+5", 5},
      {u"-12", -12},
      {u"30days", 30},
      {u"", 0},
      {u"abc", 0},
      {u"-", 0},
      {u" - 3", 0},
      {u"2147483647", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"2147483648", 0},
      {u"99999999999999999999", 0},
      {u"0012", 12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SqlText::ParseDecimal(c.text), c.value) << std::string(c.text.begin(), c.text.end());
  }
}

}  // namespace
}  // namespace tessaro
