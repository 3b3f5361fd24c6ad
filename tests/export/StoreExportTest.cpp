/*
 * Calls the workbook and txt exporters in process against rows put into the stores, and reads the
 * results back. Followed and Mine build store records, while FollowedRow and MineRow give the
 * cells those records should produce, in sheet column order. ReadSheet turns the single sheet of a
 * workbook into text cells to compare with those rows. The tests also check that the order of the
 * rowid list decides the row order, how the account id is typed, and that a failed read or an
 * empty store yields false and no file.
 */
#include <gtest/gtest.h>

#include "base/TextFile.h"
#include "export/ExcelExport.h"
#include "export/TxtExport.h"
#include "export/WorkbookReader.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "store/SqliteDb.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {
namespace {

using Table = std::vector<std::vector<std::string>>;

// Whatever order GetAllRowIDs returns is passed straight to the exporters.
std::vector<int> AllRowIds(bool mine) {
  std::vector<int> row_ids;
  if (mine) {
    MyDomainStore::Instance().GetAllRowIDs(&row_ids);
  } else {
    OtherDomainStore::Instance().GetAllRowIDs(&row_ids);
  }
  return row_ids;
}

WhoisResult Followed(std::u16string domain, std::u16string registrant_name) {
  WhoisResult r;
  r.domain = std::move(domain);
  r.registrant_status = u"已注册";
  r.registration_date = u"2001-02-03";
  r.expiration_date = u"2031-02-03";
  r.sponsoring_registrar = u"Registrar Inc.";
  r.registrant_organization = u"Org of " + r.domain;
  r.registrant_name = std::move(registrant_name);
  r.administrative_email = u"admin@example.com";
  r.status = u"ok;";
  r.name_server = u"ns1.example.com;";
  r.whois_server = u"whois.example";  // not stored, so never exported
  return r;
}

MyDomainRecord Mine(std::u16string domain, std::u16string varnel_id) {
  MyDomainRecord r;
  r.domain_name_id = u"1";
  r.domain_name = std::move(domain);
  r.status = u"正常";
  r.registrant_organization = u"O'Brien 科技";
  r.registrant_name = u"张三";
  r.registration_date = u"2020-01-02 03:04:05";
  r.expiration_date = u"2030-01-02 03:04:05";
  r.template_name = u"默认模板";
  r.my_group = u"";
  r.name_server = u"ns1.example.com;";
  r.is_regist_remind = u"1";
  r.is_auto_renew = u"0";
  r.name_remarks = u"备注 'x'";
  r.varnel_id = std::move(varnel_id);
  return r;
}

// Cells a Followed record with this domain and registrant name should give, in sheet column order.
std::vector<std::string> FollowedRow(const std::string& domain, const std::string& name) {
  return {domain,
          "已注册",
          "2001-02-03",
          "2031-02-03",
          "Registrar Inc.",
          "Org of " + domain,
          name,
          "admin@example.com",
          "ok;",
          "ns1.example.com;"};
}

// Cells of a Mine record. The empty my_group shows as "<empty>".
std::vector<std::string> MineRow(const std::string& domain, const std::string& account_cell) {
  return {domain,
          "正常",
          "O'Brien 科技",
          "张三",
          "2020-01-02 03:04:05",
          "2030-01-02 03:04:05",
          "默认模板",
          "<empty>",
          "ns1.example.com;",
          "1",
          "0",
          "备注 'x'",
          account_cell};
}

Table ReadSheet(const std::filesystem::path& path, const std::string& sheet_name) {
  const std::vector<SheetContent> sheets = ReadWorkbook(path);
  // Fails the test outright, rather than leaving only a mismatch, when the workbook does not have
  // exactly one sheet.
  if (sheets.size() != 1) {
    ADD_FAILURE() << "expected one sheet, found " << sheets.size();
    return {};
  }
  EXPECT_EQ(sheets[0].name, sheet_name);
  Table table;
  for (const auto& row : sheets[0].rows) {
    table.emplace_back();
    for (const auto& cell : row) table.back().push_back(CellText(cell));
  }
  return table;
}

TEST(StoreExportTest, FollowedRowsReachTheWorkbookUnchangedInTheChosenOrder) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  OtherDomainStore& store = OtherDomainStore::Instance();
  int quoted = 0, chinese = 0, gone = 0, plain = 0;
  ASSERT_TRUE(store.InsertToOther(Followed(u"quote.com", u"Pat O'Brien"), &quoted));
  ASSERT_TRUE(store.InsertToOther(Followed(u"中国.cn", u"张三"), &chinese));
  ASSERT_TRUE(store.InsertToOther(Followed(u"gone.com", u"x"), &gone));
  ASSERT_TRUE(store.InsertToOther(Followed(u"plain.net", u""), &plain));
  // Deleted after insertion, so its rowid points at no row.
  ASSERT_TRUE(store.DeleteFromOther(gone));

  // The rows come out in the order of this list, not in rowid order, and the deleted rowid is
  // skipped.
  ASSERT_TRUE(ExcelExport::ExportFollowedDomainsExcel({plain, gone, chinese, quoted}, "f.xlsx"));
  const Table expected = {{"域名", "注册状态", "注册日期", "过期日期", "注册商", "注册单位",
                           "联系人", "邮箱", "域名状态", "DNS服务器"},
                          FollowedRow("plain.net", "<empty>"),
                          FollowedRow("中国.cn", "张三"),
                          FollowedRow("quote.com", "Pat O'Brien")};
  EXPECT_EQ(ReadSheet("f.xlsx", "guanzhu"), expected);
}

// An empty account id used to make the whole export fail; it is an empty cell now, and an id
// that is no exact number stays text rather than losing digits.
TEST(StoreExportTest, MyDomainsSheetWritesTheAccountIdAsANumberOnlyWhenItIsOne) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  MyDomainStore& store = MyDomainStore::Instance();
  const struct {
    std::u16string domain;
    std::u16string varnel_id;
    std::vector<std::string> row;
  } cases[] = {
      {u"a.com", u"123456", MineRow("a.com", "123456")},
      {u"b.com", u"", MineRow("b.com", "<empty>")},
      {u"中文.中国", u"0", MineRow("中文.中国", "0")},
      {u"d.com", u"007", MineRow("d.com", "007")},
      {u"e.com", u"12ab", MineRow("e.com", "12ab")},
      {u"f.com", u"1234567890123456", MineRow("f.com", "1234567890123456")},
      {u"g.com", u"123456789012345", MineRow("g.com", "123456789012345")},
  };
  // Owned-domain sheet titles, thirteen columns with the account id last.
  Table expected = {{"域名", "状态", "注册者", "联系人", "注册日期", "过期日期", "域名模板", "分组",
                     "DNS服务器", "是否过期提醒", "是否自动续费", "域名备注", "所属禾鸥ID"}};
  // The expected rows follow insertion order, so the test relies on AllRowIds(true) returning rows
  // in that order.
  for (const auto& c : cases) {
    ASSERT_TRUE(store.InsertToMyDomainName(Mine(c.domain, c.varnel_id)));
    expected.push_back(c.row);
  }
  ASSERT_TRUE(ExcelExport::ExportMyDomainsExcel(AllRowIds(true), "m.xlsx"));
  EXPECT_EQ(ReadSheet("m.xlsx", "myname"), expected);

  // The reader gives number cells as numbers and the rest as strings.
  const std::vector<SheetContent> sheets = ReadWorkbook("m.xlsx");
  ASSERT_EQ(sheets.size(), 1u);
  // By case: "123456", "0" and the 15-digit id are numbers; the empty id, "007", "12ab" and the
  // 16-digit id are not.
  const std::vector<bool> is_number = {true, false, true, false, false, false, true};
  for (size_t i = 0; i < is_number.size(); ++i) {
    // Row i+1 skips the header row; column 12 is the account id.
    EXPECT_EQ(sheets[0].rows[i + 1][12].isNumeric(), is_number[i]) << i;
  }
}

TEST(StoreExportTest, AllNamesOfEitherStoreGoToATxtList) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  ASSERT_TRUE(OtherDomainStore::Instance().InsertToOther(Followed(u"a.com", u"")));
  ASSERT_TRUE(OtherDomainStore::Instance().InsertToOther(Followed(u"中国.cn", u"")));
  ASSERT_TRUE(MyDomainStore::Instance().InsertToMyDomainName(Mine(u"mine.net", u"1")));

  ASSERT_TRUE(TxtExport::ExportAllFollowedNamesTxt("followed.txt"));
  ASSERT_TRUE(TxtExport::ExportAllMyNamesTxt("mine.txt"));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes("followed.txt", &bytes));
  // The second name is in the same code page 936 bytes as kZhongGuo in the txt tests.
  EXPECT_EQ(bytes, "a.com\r\n\xD6\xD0\xB9\xFA.cn\r\n");
  ASSERT_TRUE(ReadFileBytes("mine.txt", &bytes));
  EXPECT_EQ(bytes, "mine.net\r\n");
}

// Sound behaviour: rows that cannot be read fail the export instead of leaving a workbook of
// titles reported as written.
TEST(StoreExportTest, AFailedReadFailsTheExport) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  int followed = 0;
  ASSERT_TRUE(OtherDomainStore::Instance().InsertToOther(Followed(u"a.com", u"x"), &followed));
  // Renaming both tables makes every read of followed and owned rows fail.
  for (const char16_t* sql : {u"ALTER TABLE other RENAME TO other_away;",
                              u"ALTER TABLE my_domain_name RENAME TO mine_away;"}) {
    ASSERT_EQ(SqliteDb::Exec(SqliteDb::Handle(), sql), SQLITE_OK);
  }
  EXPECT_FALSE(ExcelExport::ExportFollowedDomainsExcel({followed}, "followed.xlsx"));
  // Rowid 1 is chosen without any owned row being inserted; the missing table is what fails the
  // read.
  EXPECT_FALSE(ExcelExport::ExportMyDomainsExcel({1}, "mine.xlsx"));
}

TEST(StoreExportTest, EmptyStoresExportNothing) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  // With no rows in either store, all four exports return false and none of them creates its file.
  EXPECT_FALSE(TxtExport::ExportAllFollowedNamesTxt("followed.txt"));
  EXPECT_FALSE(TxtExport::ExportAllMyNamesTxt("mine.txt"));
  EXPECT_FALSE(ExcelExport::ExportFollowedDomainsExcel(AllRowIds(false), "followed.xlsx"));
  EXPECT_FALSE(ExcelExport::ExportMyDomainsExcel(AllRowIds(true), "mine.xlsx"));
  for (const char* file : {"followed.txt", "mine.txt", "followed.xlsx", "mine.xlsx"}) {
    EXPECT_FALSE(std::filesystem::exists(file)) << file;
  }
}

}  // namespace
}  // namespace tessaro::test
