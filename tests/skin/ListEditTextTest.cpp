#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Text.h"
#include "skin/ListEditText.h"

namespace tessaro {
namespace {

std::vector<std::u16string> AllLines(const ListEditText& text) {
  std::vector<std::u16string> lines;
  for (size_t i = 0; i < text.LineCount(); ++i) lines.emplace_back(text.Line(i));
  return lines;
}

std::u16string Whole(const ListEditText& text) { return text.Slice({}, text.End(), u"|"); }

TEST(ListEditTextTest, AnEmptyTextHasOneEmptyLine) {
  const ListEditText text;
  EXPECT_EQ(text.LineCount(), 1u);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(text.Line(0), u"");
  EXPECT_EQ(text.End(), (TextPosition{0, 0}));
}

// Each case replaces a range of "ab|cd|ef" (lines ab, cd, ef); the chunks hold two lines, so
// edits fall inside a chunk, across two and across all of them.
TEST(ListEditTextTest, ReplacingARangeJoinsWhatIsLeftAroundTheInsertedLines) {
  const struct {
    TextPosition from;
    TextPosition to;
    std::u16string inserted;
    std::u16string expected;
    TextPosition end;
  } cases[] = {
      {{0, 1}, {0, 1}, u"X", u"aXb|cd|ef", {0, 2}},
      {{0, 1}, {0, 2}, u"", u"a|cd|ef", {0, 1}},
      {{0, 2}, {1, 0}, u"", u"abcd|ef", {0, 2}},  // a line break removed
      {{1, 1}, {2, 1}, u"", u"ab|cf", {1, 1}},    // across the chunks' border
      {{0, 0}, {2, 2}, u"", u"", {0, 0}},
      {{1, 2}, {1, 2}, u"\n", u"ab|cd||ef", {2, 0}},
      {{1, 1}, {1, 1}, u"1\r\n2\r3\n4", u"ab|c1|2|3|4d|ef", {4, 1}},
      {{2, 2}, {2, 2}, u"\r\n", u"ab|cd|ef|", {3, 0}},
      {{0, 0}, {0, 0}, u"\n\n", u"||ab|cd|ef", {2, 0}},
  };
  for (const auto& c : cases) {
    ListEditText text(2);
    text.Replace({}, {}, u"ab\ncd\nef");
    const TextPosition end = text.Replace(c.from, c.to, c.inserted);
    EXPECT_EQ(Whole(text), c.expected) << Utf16ToUtf8(Whole(text));
    EXPECT_EQ(end, c.end) << Utf16ToUtf8(Whole(text));
    EXPECT_EQ(end, ListEditText::EndOfInsert(c.from, c.inserted));
    // Counts and the line index agree with the lines themselves.
    size_t chars = 0;
    for (const auto& line : AllLines(text)) chars += line.size();
    EXPECT_EQ(text.CharCount(), chars) << Utf16ToUtf8(Whole(text));
  }
}

TEST(ListEditTextTest, ManyEditsAcrossSmallChunksKeepEveryLineInPlace) {
  ListEditText text(3);
  std::vector<std::u16string> expected;
  std::u16string joined;
  for (int i = 0; i < 50; ++i) {
    expected.push_back(u"n" + std::u16string(static_cast<size_t>(i % 7), u'x'));
    joined += expected.back() + u"\r\n";
  }
  expected.emplace_back();
  text.Replace({}, {}, joined);
  ASSERT_EQ(AllLines(text), expected);
  // Insert a line after every fourth line, then remove every fifth line, from the end.
  for (size_t line = 48; line > 0; line -= 4) {
    text.Replace({line, 0}, {line, 0}, u"new\n");
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(line), u"new");
  }
  for (size_t line = expected.size() - 2; line > 5; line -= 5) {
    text.Replace({line, 0}, {line + 1, 0}, u"");
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(line));
  }
  EXPECT_EQ(AllLines(text), expected);
  EXPECT_EQ(text.LineCount(), expected.size());
  EXPECT_EQ(text.Line(text.LongestLine()).size(), 7u);
}

// A text handed over whole keeps its memory and its breaks of every kind until an edit lays its
// lines out in chunks.
TEST(ListEditTextTest, AnAdoptedTextReadsAndEditsLikeALaidOutOne) {
  ListEditText text(2);
  text.Replace({}, {}, u"old");
  text.Adopt(u"a\r\nbb\nccc\rdd\r\n");
  EXPECT_EQ(AllLines(text), (std::vector<std::u16string>{u"a", u"bb", u"ccc", u"dd", u""}));
  EXPECT_EQ(text.CharCount(), 8u);
  EXPECT_EQ(text.LongestLine(), 2u);
  EXPECT_EQ(text.Slice({1, 1}, {3, 1}, u"|"), u"b|ccc|d");
  EXPECT_EQ(text.Replace({2, 1}, {3, 0}, u"X\n"), (TextPosition{3, 0}));
  EXPECT_EQ(Whole(text), u"a|bb|cX|dd|");
  EXPECT_EQ(text.CharCount(), 7u);
}

TEST(ListEditTextTest, SlicesJoinLinesWithTheSeparatorAndCutTheEnds) {
  ListEditText text(2);
  text.Replace({}, {}, u"alpha\nbeta\ngamma\ndelta");
  EXPECT_EQ(text.Slice({0, 2}, {0, 4}, u"\r\n"), u"ph");
  EXPECT_EQ(text.Slice({0, 2}, {2, 3}, u"\r\n"), u"pha\r\nbeta\r\ngam");
  EXPECT_EQ(text.Slice({}, text.End(), u"\r\n"), u"alpha\r\nbeta\r\ngamma\r\ndelta");
  EXPECT_EQ(text.Slice({3, 5}, {3, 5}, u"\n"), u"");
}

TEST(ListEditTextTest, ClampKeepsAPositionInsideTheText) {
  ListEditText text;
  text.Replace({}, {}, u"ab\ncde");
  EXPECT_EQ(text.Clamp({0, 9}), (TextPosition{0, 2}));
  EXPECT_EQ(text.Clamp({7, 1}), (TextPosition{1, 1}));
  EXPECT_EQ(text.Clamp({9, 9}), text.End());
}

}  // namespace
}  // namespace tessaro
