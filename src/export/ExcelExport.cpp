#include "export/ExcelExport.h"

#include <string_view>

#include "export/ResultSelection.h"
#include "export/XlsxSheet.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"
#include "store/SqlText.h"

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
bool IsExactNumber(std::u16string_view text) {
  return text.size() <= kMaxExactDigits && SqlText::IsDecimalId(text) &&
         (text.size() == 1 || text[0] != u'0');
}

double NumberOf(std::u16string_view digits) {
  double value = 0;
  for (char16_t c : digits) value = value * 10 + (c - u'0');
  return value;
}

void WriteMyDomainRow(const MyDomainRecord& record, XlsxSheet* sheet) {
  sheet->NextRow();
  const std::u16string* texts[] = {&record.domain_name,
                                   &record.status,
                                   &record.registrant_organization,
                                   &record.registrant_name,
                                   &record.registration_date,
                                   &record.expiration_date,
                                   &record.template_name,
                                   &record.my_group,
                                   &record.name_server,
                                   &record.is_regist_remind,
                                   &record.is_auto_renew,
                                   &record.name_remarks};
  for (size_t column = 0; column < std::size(texts); ++column) {
    sheet->WriteText(static_cast<int>(column), *texts[column]);
  }
  if (IsExactNumber(record.varnel_id)) {
    sheet->WriteNumber(kAccountIdColumn, NumberOf(record.varnel_id));
  } else {
    sheet->WriteText(kAccountIdColumn, record.varnel_id);
  }
}

}  // namespace

bool ExportMyDomainsExcel(const std::vector<int>& row_ids, const std::filesystem::path& path) {
  if (row_ids.empty() || path.empty()) return false;
  XlsxSheet sheet(path, "myname", kMyDomainTitles);
  MyDomainStore& store = MyDomainStore::Instance();
  bool read = true;
  for (int row_id : row_ids) {
    if (!sheet.ok()) break;
    MyDomainRecord record;
    read = store.GetInfoByRowID(&record, row_id);
    if (!read) break;
    if (!record.domain_name.empty()) WriteMyDomainRow(record, &sheet);
  }
  return sheet.Close() && read;
}

bool ExportFollowedDomainsExcel(const std::vector<int>& row_ids,
                                const std::filesystem::path& path) {
  if (row_ids.empty() || path.empty()) return false;
  XlsxSheet sheet(path, "guanzhu", kWhoisTitles);
  OtherDomainStore& store = OtherDomainStore::Instance();
  bool read = true;
  for (int row_id : row_ids) {
    if (!sheet.ok()) break;
    WhoisResult record;
    read = store.GetInfoByRowID(&record, row_id);
    if (!read) break;
    if (!record.domain.empty()) WriteWhoisRow(record, &sheet);
  }
  return sheet.Close() && read;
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
