/*
 * Runs the export subcommand as a child process against a temporary program home and checks the
 * files it writes and the messages it prints. Query results reach it as JSON lines from a file or
 * from standard input. Followed and owned domains are first put into the database through the
 * store singletons, which the child then reads. Each file goes through Export to build the command
 * line, then through ReadSheet or FileBytes to check the workbook cells or the raw bytes. The last
 * test checks that usage errors exit with 2 and runtime failures exit with 1, and that neither
 * leaves an output file.
 */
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

// Header row of the followed and query-result sheets, ten columns in the order kExampleRow and
// kFreeRow fill them.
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

// The first result as a sheet row. Its whois_server and updated_date have no column, so they are
// absent here.
const std::vector<std::string> kExampleRow = {
    "example.com", "已注册",      "2001-02-03",      "2031-02-03", "Registrar Inc.",
    "O'Brien Ltd", "Pat O'Brien", "pat@example.com", "ok;",        "ns1.example.com;"};
// The reader reports an empty cell as "<empty>", so each blank field of the free result shows as
// that text.
const std::vector<std::string> kFreeRow = {"空闲.中国", "未注册",  "<empty>", "<empty>", "<empty>",
                                           "<empty>",   "<empty>", "<empty>", "<empty>", "<empty>"};

// Returns an empty table if the workbook does not hold exactly one sheet, so the caller's
// comparison fails instead of indexing past the end.
Table ReadSheet(const std::filesystem::path& path, const std::string& sheet_name) {
  const std::vector<SheetContent> sheets = ReadWorkbook(path);
  if (sheets.size() != 1) return {};
  // A wrong sheet name is reported, but the rows are still returned so the cell comparison also
  // runs.
  EXPECT_EQ(sheets[0].name, sheet_name);
  Table table;
  for (const auto& row : sheets[0].rows) {
    table.emplace_back();
    for (const auto& cell : row) table.back().push_back(CellText(cell));
  }
  return table;
}

// Raw bytes of the file, so that line endings and the encoding are compared exactly.
std::string FileBytes(const std::filesystem::path& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(path, &bytes)) << path;
  return bytes;
}

// Prepends --home so the child uses the temporary directory's database, then the subcommand name.
// The input is fed to the child as standard input.
CliResult Export(const TempProgramDir& dir, std::vector<std::string> args,
                 const std::string& input = "") {
  args.insert(args.begin(), {"--home", dir.path().string(), "export"});
  return RunCli(args, input);
}

// The three input lines include a blank one. Only two rows are counted, so blank lines are skipped
// rather than treated as results.
TEST(ExportCommandTest, QueryResultsFromJsonLinesGoToAWorkbookOrATxtList) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  dir.WriteFile("results.jsonl", kResultLines);
  const std::string xlsx = (dir.path() / "results.xlsx").string();
  const CliResult to_xlsx = Export(dir, {"results", xlsx, "--input", "results.jsonl"});
  EXPECT_EQ(to_xlsx.exit_code, 0) << to_xlsx.err;
  EXPECT_EQ(to_xlsx.out, "2 rows written to " + xlsx + "\n");
  // Header, the registered result, then the free one: rows keep their input order.
  EXPECT_EQ(ReadSheet(xlsx, "chaxun"), (Table{kWhoisTitles, kExampleRow, kFreeRow}));

  // The --format=TXT spelling checks that the option takes an '=' form and that its value ignores
  // case. --unregistered keeps only the state-6 result.
  const CliResult to_txt = Export(dir, {"results", "free.list", "--format=TXT", "--unregistered"},
                                  kResultLines);  // from standard input
  EXPECT_EQ(to_txt.exit_code, 0) << to_txt.err;
  // A relative file name is reported as its full path in the temporary directory, and a single row
  // reads "1 row".
  EXPECT_EQ(to_txt.out, "1 row written to " + (dir.path() / "free.list").string() + "\n");
  // Holds only the unregistered name, in the encoding the txt lists use, followed by CRLF.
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
  // Written in this process through the store singleton; the child reads it from the same database
  // under the temporary home.
  ASSERT_TRUE(OtherDomainStore::Instance().InsertToOther(followed));
  MyDomainRecord mine;
  mine.domain_name_id = u"9";
  mine.domain_name = u"mine.cn";
  mine.varnel_id = u"4242";
  ASSERT_TRUE(MyDomainStore::Instance().InsertToMyDomainName(mine));

  const CliResult followed_xlsx = Export(dir, {"followed", "f.xlsx"});
  EXPECT_EQ(followed_xlsx.exit_code, 0) << followed_xlsx.err;
  // Header plus the one followed row, in the same columns as a query result.
  EXPECT_EQ(ReadSheet(dir.path() / "f.xlsx", "guanzhu"), (Table{kWhoisTitles, kExampleRow}));

  // The upper-case extension still selects the workbook format.
  const CliResult mine_xlsx = Export(dir, {"mine", "m.XLSX"});
  EXPECT_EQ(mine_xlsx.exit_code, 0) << mine_xlsx.err;
  const Table mine_sheet = ReadSheet(dir.path() / "m.XLSX", "myname");
  // Header and the single owned domain.
  ASSERT_EQ(mine_sheet.size(), 2u);
  EXPECT_EQ(mine_sheet[1].front(), "mine.cn");
  // The last of the owned sheet's columns is the account id.
  EXPECT_EQ(mine_sheet[1].back(), "4242");

  EXPECT_EQ(Export(dir, {"mine", "m.txt"}).exit_code, 0);
  // A txt export of either store holds only the names, each ended by CRLF.
  EXPECT_EQ(FileBytes(dir.path() / "m.txt"), "mine.cn\r\n");
  EXPECT_EQ(Export(dir, {"followed", "f.txt"}).exit_code, 0);
  EXPECT_EQ(FileBytes(dir.path() / "f.txt"), "example.com\r\n");
}

// export followed|mine take the filters of list, and every kind writes csv and jsonl with the
// keys the listing commands print.
TEST(ExportCommandTest, StoreExportsTakeTheListFiltersAndWriteCsvAndJsonLines) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  // Inserted in the order b, a, c, so b.com gets rowid 1, which the jsonl check below depends on.
  for (const auto& [name, expiry] :
       {std::pair{u"b.com", u"2031-02-03"}, {u"a.com", u"2030-01-01"}, {u"c.net", u"2031-05-05"}}) {
    WhoisResult followed;
    followed.domain = name;
    followed.registrant_status = u"已注册";
    followed.expiration_date = expiry;
    followed.name_server = u"ns1.x.com;ns2.x.com;";
    ASSERT_TRUE(OtherDomainStore::Instance().InsertToOther(followed));
  }
  MyDomainRecord mine;
  mine.domain_name_id = u"9";
  mine.domain_name = u"mine.cn";
  mine.expiration_date = u"2031-02-03 18:00:00";
  // Comma-separated on purpose; the jsonl check below expects semicolons instead.
  mine.name_server = u"ns1.example-dns.cn,ns2.example-dns.cn";
  mine.varnel_id = u"4242";
  ASSERT_TRUE(MyDomainStore::Instance().InsertToMyDomainName(mine));

  // --suffix .com drops c.net, and sorting by expiry descending puts b.com (2031) before a.com
  // (2030).
  const CliResult csv =
      Export(dir, {"followed", "f.csv", "--suffix", ".com", "--sort", "expiration_date", "--desc"});
  EXPECT_EQ(csv.exit_code, 0) << csv.err;
  const std::string csv_text = FileBytes(dir.path() / "f.csv");
  EXPECT_TRUE(csv_text.starts_with("domain,state,state_name,registrant_status,")) << csv_text;
  // The row follows a CRLF. The empty registration date leaves two adjacent commas, and state 0 is
  // named "registered".
  EXPECT_NE(csv_text.find("\r\nb.com,0,registered,已注册,,2031-02-03,"), std::string::npos)
      << csv_text;
  EXPECT_LT(csv_text.find("b.com"), csv_text.find("a.com"));
  EXPECT_EQ(csv_text.find("c.net"), std::string::npos);
  // The stored "ns1.x.com;ns2.x.com;" loses its trailing semicolon in the csv.
  EXPECT_NE(csv_text.find(",ns1.x.com;ns2.x.com,"), std::string::npos) << csv_text;

  // The 2031-01-01 lower bound drops a.com (2030-01-01) and keeps b.com and c.net.
  const CliResult jsonl = Export(dir, {"followed", "f.jsonl", "--exp-from", "2031-01-01"});
  EXPECT_EQ(jsonl.exit_code, 0) << jsonl.err;
  const std::string jsonl_text = FileBytes(dir.path() / "f.jsonl");
  EXPECT_EQ(jsonl_text.find("a.com"), std::string::npos);
  EXPECT_NE(jsonl_text.find("\"domain\":\"b.com\""), std::string::npos);
  // The rowid is written as a JSON string, not a number.
  EXPECT_NE(jsonl_text.find("\"rowid\":\"1\""), std::string::npos);
  EXPECT_NE(jsonl_text.find("\"domain\":\"c.net\""), std::string::npos);

  // The end day holds a value with a time of that day.
  const CliResult owned = Export(dir, {"mine", "m.jsonl", "--exp-to", "2031-02-03"});
  EXPECT_EQ(owned.exit_code, 0) << owned.err;
  // The owned row's comma-separated name servers come out joined by semicolons.
  EXPECT_NE(FileBytes(dir.path() / "m.jsonl")
                .find("\"name_server\":\"ns1.example-dns.cn;ns2.example-dns.cn\""),
            std::string::npos)
      << FileBytes(dir.path() / "m.jsonl");
  // One day earlier excludes the only owned row. An empty selection exits with 1 rather than
  // writing an empty file.
  const CliResult none = Export(dir, {"mine", "none.txt", "--exp-to", "2031-02-02"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_NE(none.err.find("nothing to export"), std::string::npos);

  // a.com and b.com have a "c" only in ".com", yet only c.net is exported.
  const CliResult filtered_xlsx = Export(dir, {"followed", "f.xlsx", "--keyword", "c"});
  EXPECT_EQ(filtered_xlsx.exit_code, 0) << filtered_xlsx.err;
  const Table sheet = ReadSheet(dir.path() / "f.xlsx", "guanzhu");
  ASSERT_EQ(sheet.size(), 2u);
  EXPECT_EQ(sheet[1][0], "c.net");
  const std::vector<SheetLayout> layout = ReadLayout(dir.path() / "f.xlsx");
  ASSERT_EQ(layout.size(), 1u);
  // The header row is frozen and the autofilter covers columns A to J (ten titles) over the header
  // and one data row.
  EXPECT_EQ(layout[0].freeze, "A2");
  EXPECT_EQ(layout[0].filter, "A1:J2");
}

TEST(ExportCommandTest, QueryResultsGoToCsvAndJsonLinesWithTheirStates) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  // Both results come from standard input because no --input is given.
  const CliResult csv = Export(dir, {"results", "r.csv"}, kResultLines);
  EXPECT_EQ(csv.exit_code, 0) << csv.err;
  const std::string text = FileBytes(dir.path() / "r.csv");
  EXPECT_NE(text.find("\r\nexample.com,0,registered,已注册,2001-02-03,"), std::string::npos)
      << text;
  // State 6 is named "unregistered" in the csv.
  EXPECT_NE(text.find("\r\n空闲.中国,6,unregistered,未注册,"), std::string::npos) << text;
  const CliResult jsonl = Export(dir, {"results", "free.jsonl", "--unregistered"}, kResultLines);
  EXPECT_EQ(jsonl.exit_code, 0) << jsonl.err;
  EXPECT_NE(FileBytes(dir.path() / "free.jsonl").find("\"state_name\":\"unregistered\""),
            std::string::npos);
  // With --unregistered, the registered result is absent from the jsonl.
  EXPECT_EQ(FileBytes(dir.path() / "free.jsonl").find("example.com"), std::string::npos);
}

TEST(ExportCommandTest, BadUsageAndNothingToExportAreClearErrors) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  dir.WriteFile("bad.jsonl", kResultLines + "{\"domain\": 5}\n");
  // Only the first, registered line, so --unregistered finds nothing and a write into a missing
  // folder has a row to attempt.
  dir.WriteFile("busy.jsonl", kResultLines.substr(0, kResultLines.find('\n')) + "\n");
  // Exit code 2 marks a command-line mistake, checked before any work. Exit code 1 marks a failure
  // while reading or writing.
  const struct {
    std::vector<std::string> args;
    int exit_code;
    std::string message;
  } cases[] = {
      {{"everything", "out.txt"}, 2, "must be followed, mine or results"},
      {{"followed"}, 2, "needs KIND and FILE"},
      {{"followed", "out.xls"}, 2, "--format txt, xlsx, csv or jsonl"},
      {{"followed", "out.txt", "--format", "xml"}, 2, "--format txt, xlsx, csv or jsonl"},
      {{"mine", "out.txt", "--unregistered"}, 2, "--unregistered does not belong to export mine"},
      {{"followed", "out.txt", "--group", "g"}, 2, "--group does not belong to export followed"},
      {{"results", "out.txt", "--suffix", ".com"}, 2, "--suffix does not belong to export results"},
      {{"followed", "out.txt", "--exp-from", "2024-02-30"}, 2, "--exp-from takes a date"},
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
  // No failing case may leave a file behind, including the refused .xls name.
  for (const char* file : {"out.txt", "out.xlsx", "out.xls", "out.csv"}) {
    EXPECT_FALSE(std::filesystem::exists(dir.path() / file)) << file;
  }
}

}  // namespace
}  // namespace tessaro::test
