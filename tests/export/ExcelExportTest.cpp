/*
 * Writes lists of WhoisResult to .xlsx files with ExcelExport, reads them back with ReadWorkbook,
 * and compares every cell as text through CellText. This catches column mix-ups, lost characters
 * and escaping faults. Each test runs in a TempProgramDir with relative file names. The failure
 * tests also read Test.log from the current folder to check that the failing path was logged.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "export/ExcelExport.h"
#include "export/WorkbookReader.h"
#include "support/FileSizeLimit.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {
namespace {

using Table = std::vector<std::vector<std::string>>;

// These are the ten column titles of the sheet, in the order used by the expected rows below.
const std::vector<std::string> kWhoisTitles = {"域名",     "注册状态", "注册日期", "过期日期",
                                               "注册商",   "注册单位", "联系人",   "邮箱",
                                               "域名状态", "DNS服务器"};

// Every field set, so a column mix-up shows; the single quote and the Chinese name must reach the
// workbook unchanged.
WhoisResult FullResult() {
  // row_id, whois_server and updated_date are also set, but kFullRow has no column for them. The
  // test therefore also checks that these fields are not exported.
  WhoisResult r;
  r.row_id = u"17";
  r.domain = u"example.com";
  r.registrant_status = u"已注册";
  r.registration_date = u"2001-02-03";
  r.expiration_date = u"2031-02-03";
  r.sponsoring_registrar = u"Registrar Inc.";
  r.registrant_organization = u"O'Brien & Sons <Ltd>";
  r.registrant_name = u"Pat O'Brien";
  r.administrative_email = u"pat@example.com";
  r.status = u"clientTransferProhibited;ok;";
  r.name_server = u"ns1.example.com;ns2.example.com;";
  r.whois_server = u"whois.registrar.example";
  r.updated_date = u"2024-05-06";
  return r;
}

WhoisResult ChineseResult() {
  WhoisResult r;
  r.domain = u"中国.cn";
  r.registrant_status = u"已注册";
  r.registrant_organization = u"北京某某科技有限公司";
  r.registrant_name = u"张三";
  return r;
}

WhoisResult FreeResult(std::u16string domain) {
  WhoisResult r;
  r.domain = std::move(domain);
  r.registrant_status = u"未注册";
  return r;
}

const std::vector<std::string> kFullRow = {"example.com",
                                           "已注册",
                                           "2001-02-03",
                                           "2031-02-03",
                                           "Registrar Inc.",
                                           "O'Brien & Sons <Ltd>",
                                           "Pat O'Brien",
                                           "pat@example.com",
                                           "clientTransferProhibited;ok;",
                                           "ns1.example.com;ns2.example.com;"};
// "<empty>" is what the expected rows hold for every field that ChineseResult leaves unset.
const std::vector<std::string> kChineseRow = {
    "中国.cn", "已注册",  "<empty>", "<empty>", "<empty>", "北京某某科技有限公司",
    "张三",    "<empty>", "<empty>", "<empty>"};

std::vector<std::string> FreeRow(const std::string& domain) {
  // A free result fills only the domain and status columns. The other eight of the ten stay
  // "<empty>".
  std::vector<std::string> row(10, "<empty>");
  row[0] = domain;
  row[1] = "未注册";
  return row;
}

// Checks that the workbook holds exactly one sheet of that name and exactly these cells.
void ExpectWorkbook(const std::filesystem::path& path, const std::string& sheet_name,
                    const Table& expected) {
  const std::vector<SheetContent> sheets = ReadWorkbook(path);
  // The export must write exactly one sheet. The name check below requires it to be "chaxun".
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].name, sheet_name);
  Table actual;
  for (const auto& row : sheets[0].rows) {
    actual.emplace_back();
    for (const auto& cell : row) actual.back().push_back(CellText(cell));
  }
  EXPECT_EQ(actual, expected);
}

std::string LogText() {
  // If Test.log does not exist the stream fails, and the result is an empty string.
  std::ifstream in("Test.log");
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ExcelExportTest, ResultsSheetHoldsTheTitlesAndEveryCellUnchanged) {
  TempProgramDir dir;
  ASSERT_TRUE(ExcelExport::ExportAllResultsExcel({FullResult(), ChineseResult()}, "out.xlsx"));
  ExpectWorkbook("out.xlsx", "chaxun", {kWhoisTitles, kFullRow, kChineseRow});
}

TEST(ExcelExportTest, ChosenIndexesAreWrittenInOrderAndOneBeyondTheListIsSkipped) {
  TempProgramDir dir;
  const std::vector<WhoisResult> results = {FullResult(), ChineseResult(), FreeResult(u"a.com")};
  // Index 2 is a.com, index 3 is beyond the three results and is skipped, and index 0 is the full
  // result. Rows follow the order of the index list, not the order of the results.
  ASSERT_TRUE(ExcelExport::ExportResultsExcel(results, {2, 3, 0}, "out.xlsx"));
  ExpectWorkbook("out.xlsx", "chaxun", {kWhoisTitles, FreeRow("a.com"), kFullRow});
}

TEST(ExcelExportTest, OnlyUnregisteredResultsAreWritten) {
  TempProgramDir dir;
  const std::vector<WhoisResult> results = {FreeResult(u"a.com"), FullResult(),
                                            FreeResult(u"新.中国")};
  bool none = true;
  // none starts true so the test can see the export clear it when at least one 未注册 result is
  // found. The registered result in between is left out.
  ASSERT_TRUE(ExcelExport::ExportUnregisteredExcel(results, "free.xlsx", &none));
  EXPECT_FALSE(none);
  ExpectWorkbook("free.xlsx", "chaxun", {kWhoisTitles, FreeRow("a.com"), FreeRow("新.中国")});
}

TEST(ExcelExportTest, NoUnregisteredResultSetsTheFlagAndWritesNoFile) {
  TempProgramDir dir;
  for (const auto& results :
       {std::vector<WhoisResult>{FullResult(), ChineseResult()}, std::vector<WhoisResult>{}}) {
    bool none = false;
    EXPECT_FALSE(ExcelExport::ExportUnregisteredExcel(results, "free.xlsx", &none));
    EXPECT_TRUE(none);
    EXPECT_FALSE(std::filesystem::exists("free.xlsx"));
  }
}

TEST(ExcelExportTest, AnExistingWorkbookIsReplaced) {
  TempProgramDir dir;
  // The old file is 100000 bytes of non-workbook data. The second export is much smaller, so any
  // leftover bytes would spoil the read below.
  dir.WriteFile("out.xlsx", std::string(100000, 'x'));  // not even a workbook
  ASSERT_TRUE(ExcelExport::ExportAllResultsExcel({FullResult(), ChineseResult()}, "out.xlsx"));
  ASSERT_TRUE(ExcelExport::ExportAllResultsExcel({FreeResult(u"b.com")}, "out.xlsx"));
  ExpectWorkbook("out.xlsx", "chaxun", {kWhoisTitles, FreeRow("b.com")});
}

// Sound behaviour: the old workbook used to be deleted before the new one was written.
TEST(ExcelExportTest, AFullDiskKeepsTheOldWorkbook) {
  TempProgramDir dir;
  ASSERT_TRUE(ExcelExport::ExportAllResultsExcel({FreeResult(u"old.com")}, "out.xlsx"));
  const std::vector<WhoisResult> many(20000, FullResult());
  {
    // The 64 KiB limit lasts only for this block, so the old workbook is read back without it. The
    // export of 20000 full rows must fail under the limit while the earlier workbook stays
    // readable and unchanged.
    FileSizeLimit full_disk(64 * 1024);
    EXPECT_FALSE(ExcelExport::ExportAllResultsExcel(many, "out.xlsx"));
  }
  ExpectWorkbook("out.xlsx", "chaxun", {kWhoisTitles, FreeRow("old.com")});
  EXPECT_NE(LogText().find("out.xlsx"), std::string::npos) << LogText();
}

TEST(ExcelExportTest, NothingToWriteIsFalseWithoutAFile) {
  TempProgramDir dir;
  // The three cases are an index into an empty list, an empty index list and an empty path. Each
  // returns false, and none creates out.xlsx.
  EXPECT_FALSE(ExcelExport::ExportResultsExcel({}, {0}, "out.xlsx"));
  EXPECT_FALSE(ExcelExport::ExportResultsExcel({FullResult()}, {}, "out.xlsx"));
  EXPECT_FALSE(ExcelExport::ExportAllResultsExcel({FullResult()}, ""));
  EXPECT_FALSE(std::filesystem::exists("out.xlsx"));
}

TEST(ExcelExportTest, AWriterFailureIsLoggedAndFalse) {
  TempProgramDir dir;
  std::filesystem::create_directory("folder");
  // One path has a parent folder that does not exist and the other is an existing folder. Both
  // must fail and both paths must appear in the log.
  for (const char* path : {"missing/out.xlsx", "folder"}) {
    EXPECT_FALSE(ExcelExport::ExportAllResultsExcel({FullResult()}, path)) << path;
    EXPECT_NE(LogText().find(path), std::string::npos) << LogText();
  }
  // The failed write must not remove or replace the folder it was pointed at.
  EXPECT_TRUE(std::filesystem::is_directory("folder"));
}

TEST(ExcelExportTest, ControlCharactersInWhoisTextKeepTheWorkbookReadable) {
  TempProgramDir dir;
  WhoisResult odd = FreeResult(u"a.com");
  // The tab is a control character too, yet the expected cell keeps it as it is. Only U+0007 is
  // escaped.
  odd.registrant_name = u"bell\u0007tab\tend";
  ASSERT_TRUE(ExcelExport::ExportAllResultsExcel({odd}, "out.xlsx"));
  std::vector<std::string> row = FreeRow("a.com");
  // XML cannot hold U+0007 itself: the workbook carries the escape that spreadsheet programs
  // decode, which this reader shows as it is.
  row[6] = "bell_x0007_tab\tend";
  ExpectWorkbook("out.xlsx", "chaxun", {kWhoisTitles, row});
}

// Sound behaviour: text that looks like the workbook's own character escape keeps its meaning.
// The reader shows stored text undecoded, so the protected underscore is what it sees.
TEST(ExcelExportTest, TextThatLooksLikeAnEscapeIsProtected) {
  TempProgramDir dir;
  WhoisResult odd = FreeResult(u"a.com");
  // The input mixes real escape shapes (_x0041_, _xABCD_, _x0042_) with one that has only two hex
  // digits, _x12_, which the expected text leaves alone.
  odd.registrant_name = u"x_x0041_y _x12_ _xABCD_x0042_";
  ASSERT_TRUE(ExcelExport::ExportAllResultsExcel({odd}, "out.xlsx"));
  std::vector<std::string> row = FreeRow("a.com");
  // Once the first escape is protected, its closing underscore opens the next one.
  row[6] = "x_x005F_x0041_y _x12_ _x005F_xABCD_x005F_x0042_";
  ExpectWorkbook("out.xlsx", "chaxun", {kWhoisTitles, row});
}

}  // namespace
}  // namespace tessaro::test
