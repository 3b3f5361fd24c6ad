#include <gtest/gtest.h>

#include "base/TextFile.h"
#include "export/WorkbookReader.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "support/CliProcess.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {
namespace {

using Table = std::vector<std::vector<std::string>>;

const std::vector<std::string> kWhoisTitles = {"域名",     "注册状态", "注册日期", "过期日期",
                                               "注册商",   "注册单位", "联系人",   "邮箱",
                                               "域名状态", "DNS服务器"};

// Two lines as `tessaro-cli whois` prints them, a blank line, and a free domain.
const std::string kResultLines =
    R"({"domain":"example.com","state":0,"registrant_status":"已注册",)"
    R"("registration_date":"2001-02-03","expiration_date":"2031-02-03",)"
    R"("sponsoring_registrar":"Registrar Inc.","registrant_organization":"O'Brien Ltd",)"
    R"("registrant_name":"Pat O'Brien","administrative_email":"pat@example.com",)"
    R"("status":"ok;","name_server":"ns1.example.com;","whois_server":"whois.example",)"
    R"("updated_date":"2024-01-01"})"
    "\n\n"
    R"({"domain":"空闲.中国","state":6,"registrant_status":"未注册","registration_date":"",)"
    R"("expiration_date":"","sponsoring_registrar":"","registrant_organization":"",)"
    R"("registrant_name":"","administrative_email":"","status":"","name_server":"",)"
    R"("whois_server":"","updated_date":""})"
    "\n";

const std::vector<std::string> kExampleRow = {
    "example.com", "已注册",      "2001-02-03",      "2031-02-03", "Registrar Inc.",
    "O'Brien Ltd", "Pat O'Brien", "pat@example.com", "ok;",        "ns1.example.com;"};
const std::vector<std::string> kFreeRow = {"空闲.中国", "未注册",  "<empty>", "<empty>", "<empty>",
                                           "<empty>",   "<empty>", "<empty>", "<empty>", "<empty>"};

Table ReadSheet(const std::filesystem::path& path, const std::string& sheet_name) {
  const std::vector<SheetContent> sheets = ReadWorkbook(path);
  if (sheets.size() != 1) return {};
  EXPECT_EQ(sheets[0].name, sheet_name);
  Table table;
  for (const auto& row : sheets[0].rows) {
    table.emplace_back();
    for (const auto& cell : row) table.back().push_back(CellText(cell));
  }
  return table;
}

std::string FileBytes(const std::filesystem::path& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(path, &bytes)) << path;
  return bytes;
}

CliResult Export(const TempProgramDir& dir, std::vector<std::string> args,
                 const std::string& input = "") {
  args.insert(args.begin(), {"--home", dir.path().string(), "export"});
  return RunCli(args, input);
}

TEST(ExportCommandTest, QueryResultsFromJsonLinesGoToAWorkbookOrATxtList) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  dir.WriteFile("results.jsonl", kResultLines);
  const std::string xlsx = (dir.path() / "results.xlsx").string();
  const CliResult to_xlsx = Export(dir, {"results", xlsx, "--input", "results.jsonl"});
  EXPECT_EQ(to_xlsx.exit_code, 0) << to_xlsx.err;
  EXPECT_EQ(to_xlsx.out, "2 rows written to " + xlsx + "\n");
  EXPECT_EQ(ReadSheet(xlsx, "chaxun"), (Table{kWhoisTitles, kExampleRow, kFreeRow}));

  const CliResult to_txt = Export(dir, {"results", "free.list", "--format=TXT", "--unregistered"},
                                  kResultLines);  // from standard input
  EXPECT_EQ(to_txt.exit_code, 0) << to_txt.err;
  EXPECT_EQ(to_txt.out, "1 row written to " + (dir.path() / "free.list").string() + "\n");
  EXPECT_EQ(FileBytes(dir.path() / "free.list"), "\xBF\xD5\xCF\xD0.\xD6\xD0\xB9\xFA\r\n");
}

TEST(ExportCommandTest, FollowedAndOwnedDomainsComeFromTheDatabase) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  WhoisResult followed;
  followed.domain = u"example.com";
  followed.registrant_status = u"已注册";
  followed.registration_date = u"2001-02-03";
  followed.expiration_date = u"2031-02-03";
  followed.sponsoring_registrar = u"Registrar Inc.";
  followed.registrant_organization = u"O'Brien Ltd";
  followed.registrant_name = u"Pat O'Brien";
  followed.administrative_email = u"pat@example.com";
  followed.status = u"ok;";
  followed.name_server = u"ns1.example.com;";
  ASSERT_TRUE(OtherDomainStore::Instance().InsertToOther(followed));
  MyDomainRecord mine;
  mine.domain_name_id = u"9";
  mine.domain_name = u"mine.cn";
  mine.varnel_id = u"4242";
  ASSERT_TRUE(MyDomainStore::Instance().InsertToMyDomainName(mine));

  const CliResult followed_xlsx = Export(dir, {"followed", "f.xlsx"});
  EXPECT_EQ(followed_xlsx.exit_code, 0) << followed_xlsx.err;
  EXPECT_EQ(ReadSheet(dir.path() / "f.xlsx", "guanzhu"), (Table{kWhoisTitles, kExampleRow}));

  const CliResult mine_xlsx = Export(dir, {"mine", "m.XLSX"});
  EXPECT_EQ(mine_xlsx.exit_code, 0) << mine_xlsx.err;
  const Table mine_sheet = ReadSheet(dir.path() / "m.XLSX", "myname");
  ASSERT_EQ(mine_sheet.size(), 2u);
  EXPECT_EQ(mine_sheet[1].front(), "mine.cn");
  EXPECT_EQ(mine_sheet[1].back(), "4242");

  EXPECT_EQ(Export(dir, {"mine", "m.txt"}).exit_code, 0);
  EXPECT_EQ(FileBytes(dir.path() / "m.txt"), "mine.cn\r\n");
  EXPECT_EQ(Export(dir, {"followed", "f.txt"}).exit_code, 0);
  EXPECT_EQ(FileBytes(dir.path() / "f.txt"), "example.com\r\n");
}

TEST(ExportCommandTest, BadUsageAndNothingToExportAreClearErrors) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  dir.WriteFile("bad.jsonl", kResultLines + "{\"domain\": 5}\n");
  dir.WriteFile("busy.jsonl", kResultLines.substr(0, kResultLines.find('\n')) + "\n");
  const struct {
    std::vector<std::string> args;
    int exit_code;
    std::string message;
  } cases[] = {
      {{"everything", "out.txt"}, 2, "must be followed, mine or results"},
      {{"followed"}, 2, "needs KIND and FILE"},
      {{"followed", "out.xls"}, 2, "--format txt or --format xlsx"},
      {{"followed", "out.txt", "--format", "csv"}, 2, "--format txt or --format xlsx"},
      {{"mine", "out.txt", "--unregistered"}, 2, "belong to export results"},
      {{"followed", "out.xlsx"}, 1, "nothing to export"},
      {{"mine", "out.txt"}, 1, "nothing to export"},
      {{"results", "out.xlsx", "--input", "missing.jsonl"}, 1, "cannot read missing.jsonl"},
      {{"results", "out.xlsx", "--input", "bad.jsonl"}, 1, "line 4 is not a result object"},
      {{"results", "out.txt", "--input", "busy.jsonl", "--unregistered"}, 1, "nothing to export"},
      {{"results", "no/such/folder/out.xlsx", "--input", "busy.jsonl"}, 1, "cannot write"},
  };
  for (const auto& c : cases) {
    const CliResult result = Export(dir, c.args);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.args[0] << " " << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  for (const char* file : {"out.txt", "out.xlsx", "out.xls"}) {
    EXPECT_FALSE(std::filesystem::exists(dir.path() / file)) << file;
  }
}

}  // namespace
}  // namespace tessaro::test
