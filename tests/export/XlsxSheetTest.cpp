#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "export/XlsxSheet.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {
namespace {

constexpr uint32_t kMaxDataRows = 1048575;  // a worksheet's rows less the title row

std::string LogText() {
  std::ifstream in("Test.log");
  return {std::istreambuf_iterator<char>(in), {}};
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
