#include <gtest/gtest.h>

#include <string>

#include "skin/UiColor.h"

namespace tessaro {
namespace {

struct ColorCase {
  std::u16string value;
  std::uint8_t missing;
  UiColor expected;
};

class UiColorTest : public testing::TestWithParam<ColorCase> {};

TEST_P(UiColorTest, ReadsComponentsInOrder) {
  EXPECT_EQ(ParseUiColor(GetParam().value, GetParam().missing), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, UiColorTest,
    testing::Values(ColorCase{u"252 252 252", 255, {252, 252, 252}},
                    ColorCase{u"0 128", 255, {0, 128, 255}},    // missing blue
                    ColorCase{u"300 0 0", 255, {44, 0, 0}},     // low byte only
                    ColorCase{u"", 255, {255, 255, 255}},       // nothing readable
                    ColorCase{u"", 0, {0, 0, 0}},               // the key's own default
                    ColorCase{u"12 x 5", 0, {12, 0, 0}},        // a bad one ends reading
                    ColorCase{u"-1 2 3", 255, {255, 2, 3}},     // negative: low byte
                    ColorCase{u" 7\t8  9 10", 255, {7, 8, 9}},  // any white space
                    ColorCase{u"1,2,3", 255, {1, 255, 255}}));  // commas stop the stream

}  // namespace
}  // namespace tessaro
