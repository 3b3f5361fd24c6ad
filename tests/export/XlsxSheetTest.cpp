#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/Text.h"
#include "export/WorkbookReader.h"
#include "export/XlsxSheet.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {
namespace {

constexpr uint32_t kMaxDataRows = 1048575;  // a worksheet's rows less the title row

std::string LogText() {
  std::ifstream in("Test.log");
  return {std::istreambuf_iterator<char>(in), {}};
}

// A workbook a person wants to open: the titles bold and frozen with a filter over every row,
// each column as wide as its widest value (a Chinese character counts two, plus room for the
// filter button), a very long value capped; the values themselves as written.
TEST(XlsxSheetTest, TitlesAreBoldFrozenAndFilteredAndColumnsFitTheirContent) {
  TempProgramDir dir;
  const std::u16string long_text(100, u'x');
  XlsxSheet sheet("laid-out.xlsx", "chaxun", {u"域名", u"注册商", u"所属禾鸥ID"});
  sheet.NextRow();
  sheet.WriteText(0, u"a.com");
  sheet.WriteText(1, long_text);
  sheet.WriteNumber(2, 42);
  sheet.NextRow();
  sheet.WriteText(0, u"中文域名.中国");
  ASSERT_TRUE(sheet.Close());

  const std::vector<SheetLayout> layouts = ReadLayout("laid-out.xlsx");
  ASSERT_EQ(layouts.size(), 1u);
  const SheetLayout& layout = layouts[0];
  EXPECT_EQ(layout.freeze, "A2");
  EXPECT_EQ(layout.filter, "A1:C3");
  EXPECT_EQ(layout.title_bold, (std::vector<bool>{true, true, true}));
  ASSERT_EQ(layout.widths.size(), 3u);
  EXPECT_NEAR(layout.widths[0], 13 + 3, 1);  // 中文域名.中国: 6 wide characters and a dot
  EXPECT_NEAR(layout.widths[1], XlsxSheet::kMaxColumnWidth, 1);
  EXPECT_NEAR(layout.widths[2], 10 + 3, 1);  // the title 所属禾鸥ID is the widest
  const std::vector<SheetContent> sheets = ReadWorkbook("laid-out.xlsx");
  ASSERT_EQ(sheets.size(), 1u);
  ASSERT_EQ(sheets[0].rows.size(), 3u);
  EXPECT_EQ(CellText(sheets[0].rows[1][1]), Utf16ToUtf8(long_text));
  EXPECT_EQ(CellText(sheets[0].rows[1][2]), "42");
  EXPECT_EQ(CellText(sheets[0].rows[2][0]), "中文域名.中国");
}

// More rows than a worksheet holds must fail the export, never drop rows silently.
TEST(XlsxSheetTest, ARowBeyondTheWorksheetLimitFailsTheWorkbook) {
  TempProgramDir dir;
  XlsxSheet sheet("big.xlsx", "chaxun", {u"域名"});
  for (uint32_t row = 0; row < kMaxDataRows; ++row) {
    sheet.NextRow();
    sheet.WriteNumber(0, row);
  }
  ASSERT_TRUE(sheet.ok());
  sheet.NextRow();
  sheet.WriteText(0, u"one too many");
  EXPECT_FALSE(sheet.ok());
  EXPECT_FALSE(sheet.Close());
  EXPECT_NE(LogText().find("big.xlsx"), std::string::npos) << LogText();
}

}  // namespace
}  // namespace tessaro::test
