/*
 * Compares the exports of the followed and owned stores, and the command-line listings, byte for
 * byte with golden files kept in the build's golden directory. FillFollowed and FillMine build
 * awkward tables, partly through the stores and partly with raw SQL that puts values there that
 * the stores themselves would not. They also return rowid lists with gaps, repeats and unknown
 * ids. Each test fills a fresh temporary home, runs the exporters in process or through RunCli,
 * and hands the result to ExpectSameAsGolden. Workbooks are compared through PackageParts, text
 * files and stdout as raw bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "base/Text.h"
#include "base/TextFile.h"
#include "export/ExcelExport.h"
#include "export/TxtExport.h"
#include "export/WorkbookReader.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "store/SqliteDb.h"
#include "support/CliProcess.h"
#include "support/TempProgramDir.h"

// The exports of the stores against files they wrote before they read their rows in one pass:
// the same bytes (a workbook: every part but its time of writing) from rows that are hard to
// carry: missing and repeated rowids, control characters, text that looks like the workbook's
// escapes, bytes that are no UTF-8, a NUL inside a value, numbers stored as numbers, texts longer
// than a column is wide, and a row without a name. TESSARO_WRITE_GOLDEN=1 writes the files anew.
namespace tessaro::test {
namespace {

namespace fs = std::filesystem;

// TESSARO_EXPORT_GOLDEN_DIR comes from the build, so the golden files are found wherever the test
// runs.
fs::path GoldenPath(const std::string& name) { return fs::path(TESSARO_EXPORT_GOLDEN_DIR) / name; }

void ExpectSameAsGolden(const std::string& actual, const std::string& golden_name) {
  const fs::path golden = GoldenPath(golden_name);
  // Any value of the variable, even 0 or empty, switches to writing. The test then returns without
  // comparing and passes.
  if (std::getenv("TESSARO_WRITE_GOLDEN") != nullptr) {
    ASSERT_TRUE(WriteFileBytes(golden, actual)) << golden;
    return;
  }
  std::string expected;
  ASSERT_TRUE(ReadFileBytes(golden, &expected)) << golden;
  // Uses == rather than EXPECT_EQ so that a failure prints the whole actual output, ready to
  // inspect or copy.
  EXPECT_TRUE(actual == expected) << golden_name << " differs from what the export wrote:\n"
                                  << actual;
}

std::string FileBytes(const fs::path& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(path, &bytes)) << path;
  return bytes;
}

// With the piece u"长name " (6 code units) and 3000 repeats, the text is 18000 units, far wider
// than any column.
std::u16string LongText(std::u16string_view piece, size_t times) {
  std::u16string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

WhoisResult Followed(std::u16string domain, std::u16string odd) {
  WhoisResult r;
  r.domain = std::move(domain);
  r.registrant_status = u"已注册";
  r.registration_date = u"2001-02-03";
  r.expiration_date = u"2031-02-03";
  // Angle brackets, an ampersand and double quotes must be escaped in the workbook XML. The
  // organisation's emoji is a surrogate pair in UTF-16.
  r.sponsoring_registrar = u"Registrar <&> \"Inc.\"";
  r.registrant_organization = u"O'Brien 科技 😀";
  r.registrant_name = std::move(odd);
  r.administrative_email = u"admin@example.com";
  r.status = u"ok;";
  r.name_server = u"ns1.example.com;ns2.example.com;";
  return r;
}

MyDomainRecord Mine(std::u16string domain, std::u16string odd, std::u16string varnel_id) {
  MyDomainRecord r;
  // Derived from the domain so that each row has a distinct id.
  r.domain_name_id = domain + u"-id";
  r.domain_name = std::move(domain);
  r.status = u"正常";
  r.registrant_organization = u"O'Brien <&> 科技";
  r.registrant_name = std::move(odd);
  r.registration_date = u"2020-01-02 03:04:05";
  r.expiration_date = u"2030-01-02 03:04:05";
  r.template_name = u"默认模板";
  r.name_server = u"ns1.example.com;";
  r.is_regist_remind = u"1";
  r.is_auto_renew = u"0";
  // Holds text shaped like the workbook's _xHHHH_ escape, which must come back literally.
  r.name_remarks = u"备注 _x0041_ 'x'";
  r.varnel_id = std::move(varnel_id);
  return r;
}

// Values the program itself could store, and those another program could.
const std::vector<std::u16string>& OddTexts() {
  // FillFollowed and FillMine index this list with 0 to 6, so it needs at least seven entries.
  // Entry 5 is empty and entry 6 has leading and trailing blanks.
  static const std::vector<std::u16string> texts = {
      u"plain",
      u"ctrl \x01\x02\x1f\x7f end",
      u"tab\tline\nbreak\r\nreturn",
      u"_x0041_ _x00zz_ a_x005F_b _X004A_",
      LongText(u"长name ", 3000),
      u"",
      u"  blanks  ",
  };
  return texts;
}

void Exec(const char16_t* sql) { ASSERT_EQ(SqliteDb::Exec(SqliteDb::Handle(), sql), SQLITE_OK); }

// Followed rows in rowid order; returns the rowids as the page would hand them (with a deleted
// one, a repeated one and one that never was).
std::vector<int> FillFollowed() {
  OtherDomainStore& store = OtherDomainStore::Instance();
  std::vector<int> ids;
  const std::vector<std::u16string> names = {u"a.com", u"中国.cn", u"c.net", u"d.org",
                                             u"e.com", u"f.com",   u"g.com"};
  for (size_t i = 0; i < names.size(); ++i) {
    int id = 0;
    // Each of the seven names gets the odd text at its own index as its registrant name.
    EXPECT_TRUE(store.InsertToOther(Followed(names[i], OddTexts()[i]), &id));
    ids.push_back(id);
  }
  int gone = 0, nameless = 0, raw = 0;
  EXPECT_TRUE(store.InsertToOther(Followed(u"gone.com", u"x"), &gone));
  EXPECT_TRUE(store.InsertToOther(Followed(u"nameless.com", u"x"), &nameless));
  EXPECT_TRUE(store.InsertToOther(Followed(u"raw.com", u"x"), &raw));
  // Deleted so its rowid remains in the returned list but no longer exists.
  EXPECT_TRUE(store.DeleteFromOther(gone));
  // Blanked by SQL rather than the store, giving a row without a name.
  Exec((u"UPDATE other SET domain_name = '' WHERE rowid = " + Utf8ToUtf16(std::to_string(nameless)))
           .c_str());
  // Puts values cast from blobs into two text columns and stores the dates as an integer and a
  // real, which only another program writing the table could leave.
  Exec((u"UPDATE other SET registrant_name = CAST(X'41FF42C3' AS TEXT), status = "
        u"CAST(X'6F6B00686964' AS TEXT), registration_date = 20010203, expiration_date = 2.5 "
        u"WHERE rowid = " +
        Utf8ToUtf16(std::to_string(raw)))
           .c_str());
  // Twelve ids in no sorted order: the deleted one, the raw and nameless rows, 999999 (above any
  // rowid inserted here), and 中国.cn twice.
  return {ids[6], gone,   ids[1], raw,    nameless, ids[0],
          ids[2], 999999, ids[3], ids[4], ids[5],   ids[1]};
}

std::vector<int> FillMine() {
  MyDomainStore& store = MyDomainStore::Instance();
  // Account ids that test the number-or-text rule: an empty id, leading zeros, letters, 16 and 1
  // digits.
  const std::vector<std::u16string> accounts = {u"123456",           u"",  u"007", u"12ab",
                                                u"1234567890123456", u"0", u"42"};
  for (size_t i = 0; i < accounts.size(); ++i) {
    const std::u16string name = u"m" + Utf8ToUtf16(std::to_string(i)) + u".com";
    EXPECT_TRUE(store.InsertToMyDomainName(Mine(name, OddTexts()[i], accounts[i]))) << i;
  }
  // Gives m6 blob-cast remarks and an integer account id, values the store itself would not write.
  Exec(
      u"UPDATE my_domain_name SET name_remarks = CAST(X'E4B8' AS TEXT), varnel_id = 77 "
      u"WHERE domain_name = 'm6.com'");
  // m5 loses its name, like the nameless followed row.
  Exec(u"UPDATE my_domain_name SET domain_name = '' WHERE domain_name = 'm5.com'");
  std::vector<int> ids;
  store.GetAllRowIDs(&ids);
  // Reversed so the export order cannot simply follow the table's own order.
  std::reverse(ids.begin(), ids.end());
  // An unknown rowid in third place, and the first id repeated at the end.
  ids.insert(ids.begin() + 2, 424242);
  ids.push_back(ids.front());
  return ids;
}

TEST(ExportGoldenTest, StoreExportsWriteTheSameFilesAsBefore) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  const std::vector<int> followed = FillFollowed();
  const std::vector<int> mine = FillMine();

  // Both workbook exports take the rowid lists with their gaps and repeats, while the txt exports
  // read whole stores.
  ASSERT_TRUE(ExcelExport::ExportFollowedDomainsExcel(followed, "followed.xlsx"));
  // The files were written to the current directory, which is the temporary home.
  ExpectSameAsGolden(PackageParts("followed.xlsx"), "followed.xlsx.parts");
  ASSERT_TRUE(ExcelExport::ExportMyDomainsExcel(mine, "mine.xlsx"));
  ExpectSameAsGolden(PackageParts("mine.xlsx"), "mine.xlsx.parts");
  ASSERT_TRUE(TxtExport::ExportAllFollowedNamesTxt("followed.txt"));
  ExpectSameAsGolden(FileBytes("followed.txt"), "followed.txt");
  ASSERT_TRUE(TxtExport::ExportAllMyNamesTxt("mine.txt"));
  ExpectSameAsGolden(FileBytes("mine.txt"), "mine.txt");
}

TEST(ExportGoldenTest, CommandLineExportsWriteTheSameFilesAsBefore) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  // The returned rowid lists are not needed; the command line chooses rows by its own filters.
  FillFollowed();
  FillMine();
  const struct {
    std::vector<std::string> args;
    std::string golden;
  } cases[] = {
      {{"followed", "f.xlsx"}, "cli-followed.xlsx.parts"},
      {{"followed", "f.txt"}, "cli-followed.txt"},
      {{"followed", "f-desc.xlsx", "--sort", "registrant_name", "--desc"},
       "cli-followed-desc.xlsx.parts"},
      {{"mine", "m.xlsx", "--sort", "account"}, "cli-mine.xlsx.parts"},
      {{"mine", "m.txt", "--suffix", ".com"}, "cli-mine.txt"},
  };
  for (const auto& c : cases) {
    // Each command runs against the home just filled, with "export" before the case's arguments.
    std::vector<std::string> args = {"--home", dir.path().string(), "export"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = RunCli(args);
    ASSERT_EQ(result.exit_code, 0) << c.golden << ": " << result.err;
    // The written file is the case's second argument, resolved in the temporary home.
    const fs::path written = dir.path() / c.args[1];
    // Only an exact lower-case ".xlsx" extension is compared through PackageParts. The other cases
    // are txt files, compared byte for byte.
    ExpectSameAsGolden(written.extension() == ".xlsx" ? PackageParts(written) : FileBytes(written),
                       c.golden);
  }
}

// The listings print the same JSON lines as before they were written from the rows' text.
TEST(ExportGoldenTest, CommandLineListingsPrintTheSameLinesAsBefore) {
  TempProgramDir dir(TempProgramDir::Contents::kInstalledResources);
  FillFollowed();
  FillMine();
  // Gives a.com the unregistered text, a status with stray blanks and empty entries, and name
  // servers split by a comma, a tab and a semicolon, so the listing's normalising shows in the
  // golden lines.
  Exec(
      u"UPDATE other SET registrant_status = '未注册', status = ' a ;;b; ', name_server = "
      u"'ns1.x, ns2.x\tns3.x;' WHERE domain_name = 'a.com'");
  // An empty registrant status, unlike every other followed row.
  Exec(u"UPDATE other SET registrant_status = '' WHERE domain_name = 'c.net'");
  const struct {
    std::vector<std::string> args;
    std::string golden;
  } cases[] = {
      {{"followed", "list"}, "cli-followed-list.jsonl"},
      {{"followed", "list", "--page", "1", "--sort", "registrant_name", "--desc"},
       "cli-followed-list-desc.jsonl"},
      {{"mine", "list"}, "cli-mine-list.jsonl"},
  };
  for (const auto& c : cases) {
    // Listings are their own subcommands, so no "export" is inserted. Their JSON lines go to
    // standard output.
    std::vector<std::string> args = {"--home", dir.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = RunCli(args);
    ASSERT_EQ(result.exit_code, 0) << c.golden << ": " << result.err;
    ExpectSameAsGolden(result.out, c.golden);
  }
}

}  // namespace
}  // namespace tessaro::test
