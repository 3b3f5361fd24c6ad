/*
 * Checks WrapText against the program's font, with widths given in widths of the character 国 so
 * the cases follow the font's size rather than fixed pixels. Each case lists the lines expected. A
 * property test then sweeps many widths over one mixed Chinese and Latin sentence, requiring every
 * line to fit and the lines, blanks removed, to rebuild the text.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "skin/TextWrap.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

struct WrapCase {
  const char* name;
  const char* text;
  int width;  // in widths of one Chinese character
  std::vector<const char*> lines;
};

// The program's font, as the statics use it.
QFontMetrics ProgramFont() {
  // Makes sure the shared application exists, with the program's look installed, before its font
  // is read.
  test::UiApplication();
  return QFontMetrics(QApplication::font());
}

class TextWrapTest : public testing::TestWithParam<WrapCase> {
 protected:
  // Built per test from the application font; unit_ depends on metrics_, so their declaration
  // order matters.
  QFontMetrics metrics_ = ProgramFont();
  int unit_ = metrics_.horizontalAdvance(QStringLiteral("国"));
};

TEST_P(TextWrapTest, BreaksAsExpected) {
  const WrapCase& c = GetParam();
  // For width 5 and a 16-pixel unit the limit passed is 81 pixels, one over five characters.
  const QStringList lines = WrapText(QString::fromUtf8(c.text), metrics_, c.width * unit_ + 1);
  QStringList expected;
  for (const char* line : c.lines) expected << QString::fromUtf8(line);
  EXPECT_EQ(lines, expected) << lines.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    testing::Values(
        WrapCase{"FitsOnOneLine", "域名信息已修改，是否保存？", 20, {"域名信息已修改，是否保存？"}},
        WrapCase{"FillsTheFullWidth",
                 "一二三四五六七八九十百千万",
                 5,
                 {"一二三四五", "六七八九十", "百千万"}},
        WrapCase{
            "NoLoneLastCharacter", "一二三四五六七八九十百", 10, {"一二三四五六七八九", "十百"}},
        WrapCase{"NoLonePunctuationOrCharacterWithIt",
                 "一二三四五六七八九十。",
                 10,
                 {"一二三四五六七八", "九十。"}},
        WrapCase{
            "NoLineStartsWithAClosingMark", "一二三四五，六七八", 5, {"一二三四", "五，六七八"}},
        WrapCase{"LineFeedsBreak", "第一行\n第二行", 20, {"第一行", "第二行"}},
        WrapCase{"APathBreaksAfterItsSeparators",
                 "已导出到 D:/导出/文档01.txt。",
                 12,
                 {"已导出到 D:/导出/", "文档01.txt。"}},
        WrapCase{"AnAddressKeepsItsDoubleSlash",
                 "打开 http://例子/更新/说明",
                 8,
                 {"打开 http://例子/", "更新/说明"}},
        WrapCase{"AnOverlongPieceBreaksBetweenCharacters",
                 "/一二三四五六七八九十",
                 4,
                 {"/一二三", "四五六七", "八九十"}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

// Whatever the width: no line wider than it, and the lines hold the whole text in order.
TEST(TextWrapPropertyTest, LinesFitAndKeepEveryCharacter) {
  const QFontMetrics metrics = ProgramFont();
  const QString text = QString::fromUtf8(
      "已成功导出 1,024 个域名到 /home/用户/导出/文档01.txt。Connection to whois.example.com "
      "timed out（连接超时），请检查网络设置后重试。");
  // Starts at two widths of W and steps 7 pixels at a time below 600, so many break positions are
  // tried.
  for (int width = metrics.horizontalAdvance(u'W') * 2; width < 600; width += 7) {
    const QStringList lines = WrapText(text, metrics, width);
    QString joined;
    for (const QString& line : lines) {
      EXPECT_LE(metrics.horizontalAdvance(line), width) << width << " " << line.toStdString();
      joined += line;
    }
    // Spaces are dropped from both sides before comparing, since lines need not keep the spaces
    // where they break; every other character must come back in order.
    QString without_blanks = text;
    without_blanks.remove(u' ');
    joined.remove(u' ');
    EXPECT_EQ(joined, without_blanks) << width;
  }
}

}  // namespace
}  // namespace tessaro
