#include "export/ExcelExport.h"

#include <string_view>

#include "export/ResultSelection.h"
#include "export/XlsxSheet.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"

namespace tessaro::ExcelExport {
namespace {

// Followed domains and query results share one layout: fields 2 to 11 of the record.
const std::vector<std::u16string_view> kWhoisTitles = {
    u"域名",     u"注册状态", u"注册日期", u"过期日期", u"注册商",
    u"注册单位", u"联系人",   u"邮箱",     u"域名状态", u"DNS服务器"};
constexpr int kFirstWhoisField = 2;

const std::vector<std::u16string_view> kMyDomainTitles = {
    u"域名", u"状态",      u"注册者",       u"联系人",       u"注册日期", u"过期日期",  u"域名模板",
    u"分组", u"DNS服务器", u"是否过期提醒", u"是否自动续费", u"域名备注", u"所属禾鸥ID"};
constexpr int kAccountIdColumn = 12;

// Longer decimals would not survive the spreadsheet's double-precision numbers.
constexpr size_t kMaxExactDigits = 15;

void WriteWhoisRow(const WhoisResult& record, XlsxSheet* sheet) {
  sheet->NextRow();
  for (size_t column = 0; column < kWhoisTitles.size(); ++column) {
    sheet->WriteText(static_cast<int>(column),
                     record.Field(kFirstWhoisField + static_cast<int>(column)));
  }
}

// True when the text is the usual decimal form of a number a spreadsheet holds exactly, so the
// number cell shows the same digits: no sign, no leading zero, at most 15 digits.
bool IsExactNumber(std::string_view text) {
  return !text.empty() && text.size() <= kMaxExactDigits &&
         text.find_first_not_of("0123456789") == std::string_view::npos &&
         (text.size() == 1 || text[0] != '0');
}

double NumberOf(std::string_view digits) {
  double value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// A row of the stores' text reads (cells in sheet order) as the next sheet row; a row without a
// domain name is left out, as a row that is gone is. False once the writer has failed.
bool WriteFollowedRow(const TextRow& row, XlsxSheet* sheet) {
  if (row.Cell(0).empty()) return true;
  sheet->NextRow();
  for (size_t column = 0; column < kWhoisTitles.size(); ++column) {
    sheet->WriteText(static_cast<int>(column), row.Cell(static_cast<int>(column)));
  }
  return sheet->ok();
}

bool WriteMyDomainRow(const TextRow& row, XlsxSheet* sheet) {
  if (row.Cell(0).empty()) return true;
  sheet->NextRow();
  for (int column = 0; column < kAccountIdColumn; ++column) {
    sheet->WriteText(column, row.Cell(column));
  }
  const std::string_view account = row.Cell(kAccountIdColumn);
  if (IsExactNumber(account)) {
    sheet->WriteNumber(kAccountIdColumn, NumberOf(account));
  } else {
    sheet->WriteText(kAccountIdColumn, account);
  }
  return sheet->ok();
}

// What a store read hands to the sheet, and how the store reads.
struct SheetKind {
  const char* sheet_name;
  const std::vector<std::u16string_view>* titles;
  bool (*write_row)(const TextRow& row, XlsxSheet* sheet);
};

const SheetKind kFollowedSheet = {"guanzhu", &kWhoisTitles, WriteFollowedRow};
const SheetKind kMyDomainSheet = {"myname", &kMyDomainTitles, WriteMyDomainRow};

// Streams the rows a store read gives into a new workbook. With counted, a read of no rows
// writes nothing and fails, and *counted gets the number of rows read.
template <typename Read>
bool ExportRead(const SheetKind& kind, const std::filesystem::path& path, const Read& read,
                size_t* counted = nullptr) {
  XlsxSheet sheet(path, kind.sheet_name, *kind.titles);
  size_t rows = 0;
  const bool read_all = read([&](const TextRow& row) {
    ++rows;
    return kind.write_row(row, &sheet);
  });
  if (counted != nullptr) {
    *counted = rows;
    if (rows == 0) {
      sheet.Abandon();
      return false;
    }
  }
  return sheet.Close() && read_all;
}

}  // namespace

bool ExportMyDomainsExcel(const std::vector<int>& row_ids, const std::filesystem::path& path) {
  if (row_ids.empty() || path.empty()) return false;
  return ExportRead(kMyDomainSheet, path, [&row_ids](const TextRowVisit& visit) {
    return MyDomainStore::Instance().ReadRows(row_ids, visit);
  });
}

bool ExportFollowedDomainsExcel(const std::vector<int>& row_ids,
                                const std::filesystem::path& path) {
  if (row_ids.empty() || path.empty()) return false;
  return ExportRead(kFollowedSheet, path, [&row_ids](const TextRowVisit& visit) {
    return OtherDomainStore::Instance().ReadRows(row_ids, visit);
  });
}

bool ExportMyDomainsPageExcel(int page, const std::filesystem::path& path, size_t* rows) {
  *rows = 0;
  if (path.empty()) return false;
  return ExportRead(
      kMyDomainSheet, path,
      [page](const TextRowVisit& visit) { return MyDomainStore::Instance().ReadPage(page, visit); },
      rows);
}

bool ExportFollowedPageExcel(int page, const std::filesystem::path& path, size_t* rows) {
  *rows = 0;
  if (path.empty()) return false;
  return ExportRead(
      kFollowedSheet, path,
      [page](const TextRowVisit& visit) {
        return OtherDomainStore::Instance().ReadPage(page, visit);
      },
      rows);
}

bool ExportResultsExcel(const std::vector<WhoisResult>& results, const std::vector<size_t>& indexes,
                        const std::filesystem::path& path) {
  if (results.empty() || indexes.empty() || path.empty()) return false;
  XlsxSheet sheet(path, "chaxun", kWhoisTitles);
  for (size_t index : indexes) {
    if (!sheet.ok()) break;
    if (index < results.size()) WriteWhoisRow(results[index], &sheet);
  }
  return sheet.Close();
}

bool ExportAllResultsExcel(const std::vector<WhoisResult>& results,
                           const std::filesystem::path& path) {
  return ExportResultsExcel(results, ResultSelection::AllIndexes(results.size()), path);
}

bool ExportUnregisteredExcel(const std::vector<WhoisResult>& results,
                             const std::filesystem::path& path, bool* none_unregistered) {
  const std::vector<size_t> indexes = ResultSelection::UnregisteredIndexes(results);
  *none_unregistered = indexes.empty();
  return ExportResultsExcel(results, indexes, path);
}

}  // namespace tessaro::ExcelExport
