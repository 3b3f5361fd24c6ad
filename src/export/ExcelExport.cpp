#include "export/ExcelExport.h"

#include <string_view>

#include "export/ResultSelection.h"
#include "export/XlsxSheet.h"

namespace tessaro::ExcelExport {
namespace {

// Followed domains and query results share one layout: fields 2 to 11 of the record.
const std::vector<std::u16string_view> kWhoisTitles = {
    u"域名",     u"注册状态", u"注册日期", u"过期日期", u"注册商",
    u"注册单位", u"联系人",   u"邮箱",     u"域名状态", u"DNS服务器"};
constexpr int kFirstWhoisField = 2;

// The writer creates the file itself; a file already there is removed first, as the user chose
// to replace it. Anything else at the path (a folder) is left for the writer to fail on.
void RemoveExistingFile(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
}

void WriteWhoisRow(const WhoisResult& record, XlsxSheet* sheet) {
  sheet->NextRow();
  for (size_t column = 0; column < kWhoisTitles.size(); ++column) {
    sheet->WriteText(static_cast<int>(column),
                     record.Field(kFirstWhoisField + static_cast<int>(column)));
  }
}

}  // namespace

bool ExportResultsExcel(const std::vector<WhoisResult>& results, const std::vector<size_t>& indexes,
                        const std::filesystem::path& path) {
  if (results.empty() || indexes.empty() || path.empty()) return false;
  RemoveExistingFile(path);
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
