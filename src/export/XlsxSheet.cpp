#include "export/XlsxSheet.h"

#include <xlsxwriter.h>

#include "base/Log.h"
#include "base/StrRes.h"
#include "base/Text.h"

namespace tessaro {
namespace {

// Logged when the writer cannot even start a workbook ("cannot create the workbook").
constexpr int kCannotCreateWorkbook = 510;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Workbook text decodes "_xHHHH_" as the character HHHH. Text that holds such a sequence itself
// gets its underscore written as "_x005F_", so a spreadsheet shows the text as it was.
std::string ProtectEscapes(std::string text) {
  constexpr char kUnderscore[] = "_x005F";
  for (size_t at = text.find("_x"); at != std::string::npos; at = text.find("_x", at + 1)) {
    const bool escape_like = at + 7 <= text.size() && IsHexDigit(text[at + 2]) &&
                             IsHexDigit(text[at + 3]) && IsHexDigit(text[at + 4]) &&
                             IsHexDigit(text[at + 5]) && text[at + 6] == '_';
    if (!escape_like) continue;
    text.insert(at, kUnderscore);
    at += sizeof kUnderscore - 1;
  }
  return text;
}

}  // namespace

XlsxSheet::XlsxSheet(const std::filesystem::path& path, const std::string& sheet_name,
                     const std::vector<std::u16string_view>& titles)
    : path_(path.string()) {
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  workbook_ = workbook_new_opt(path_.c_str(), &options);
  if (workbook_ != nullptr) worksheet_ = workbook_add_worksheet(workbook_, sheet_name.c_str());
  if (worksheet_ == nullptr) {
    Log::Error(StrRes::Instance().Get(kCannotCreateWorkbook));
    if (workbook_ != nullptr) lxw_workbook_free(workbook_);  // nothing worth writing
    workbook_ = nullptr;
    ok_ = false;
    return;
  }
  for (size_t column = 0; column < titles.size(); ++column) {
    WriteText(static_cast<int>(column), titles[column]);
  }
}

XlsxSheet::~XlsxSheet() {
  if (workbook_ != nullptr) Close();
}

void XlsxSheet::NextRow() { ++row_; }

void XlsxSheet::WriteText(int column, std::u16string_view text) {
  if (!ok_ || text.empty()) return;
  const std::string utf8 = ProtectEscapes(Utf16ToUtf8(text));
  Fail(worksheet_write_string(worksheet_, row_, static_cast<lxw_col_t>(column), utf8.c_str(),
                              nullptr));
}

void XlsxSheet::WriteNumber(int column, double value) {
  if (!ok_) return;
  Fail(worksheet_write_number(worksheet_, row_, static_cast<lxw_col_t>(column), value, nullptr));
}

bool XlsxSheet::Close() {
  if (workbook_ == nullptr) return false;
  const lxw_error error = workbook_close(workbook_);
  workbook_ = nullptr;
  worksheet_ = nullptr;
  Fail(error);
  return ok_;
}

void XlsxSheet::Fail(int error) {
  if (error == LXW_NO_ERROR || !ok_) return;
  ok_ = false;
  Log::Error(std::string(lxw_strerror(static_cast<lxw_error>(error))) + " - " + path_);
}

}  // namespace tessaro
