#include "export/XlsxSheet.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

#include "base/Log.h"
#include "base/PendingFile.h"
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
void ProtectEscapes(std::string* text) {
  constexpr char kUnderscore[] = "_x005F";
  for (size_t at = text->find("_x"); at != std::string::npos; at = text->find("_x", at + 1)) {
    const std::string& t = *text;
    const bool escape_like = at + 7 <= t.size() && IsHexDigit(t[at + 2]) && IsHexDigit(t[at + 3]) &&
                             IsHexDigit(t[at + 4]) && IsHexDigit(t[at + 5]) && t[at + 6] == '_';
    if (!escape_like) continue;
    text->insert(at, kUnderscore);
    at += sizeof kUnderscore - 1;
  }
}

// Room beside the text for the filter button of the title row.
constexpr size_t kColumnPadding = 3;

// East Asian wide and full-width characters take two character widths in a spreadsheet.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6);
}

// How many character widths a text takes.
size_t DisplayWidth(std::u16string_view text) {
  size_t width = 0;
  for (char16_t c : text) {
    if (c >= 0xDC00 && c <= 0xDFFF) continue;  // the second half of a pair counts with the first
    width += IsWide(c) ? 2 : 1;
  }
  return width;
}

// The same for well-formed UTF-8: every wide character is one of three bytes.
size_t DisplayWidth(std::string_view utf8) {
  size_t width = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte counts with its lead
    if ((byte & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
      const char32_t c = ((byte & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      width += IsWide(c) ? 2 : 1;
    } else {
      ++width;
    }
  }
  return width;
}

}  // namespace

XlsxSheet::XlsxSheet(const std::filesystem::path& path, const std::string& sheet_name,
                     const std::vector<std::u16string_view>& titles)
    : path_(path.string()), file_(std::make_unique<PendingFile>(path)) {
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  if (!file_->path().empty()) workbook_ = workbook_new_opt(file_->path().c_str(), &options);
  if (workbook_ != nullptr) worksheet_ = workbook_add_worksheet(workbook_, sheet_name.c_str());
  if (worksheet_ == nullptr) {
    Log::Error(StrRes::Instance().Get(kCannotCreateWorkbook) + u" - " + Utf8ToUtf16(path_));
    if (workbook_ != nullptr) lxw_workbook_free(workbook_);  // nothing worth writing
    workbook_ = nullptr;
    ok_ = false;
    return;
  }
  lxw_format* bold = workbook_add_format(workbook_);
  format_set_bold(bold);
  widths_.assign(titles.size(), 0);
  for (size_t column = 0; column < titles.size() && ok_; ++column) {
    std::string utf8 = Utf16ToUtf8(titles[column]);
    ProtectEscapes(&utf8);
    Fail(worksheet_write_string(worksheet_, 0, static_cast<lxw_col_t>(column), utf8.c_str(), bold));
    Fit(static_cast<int>(column), DisplayWidth(titles[column]));
  }
}

XlsxSheet::~XlsxSheet() {
  if (workbook_ != nullptr) Close();
}

void XlsxSheet::NextRow() { ++row_; }

void XlsxSheet::WriteText(int column, std::u16string_view text) {
  if (!ok_ || text.empty()) return;
  PutText(column, Utf16ToUtf8(text), DisplayWidth(text));
}

void XlsxSheet::WriteText(int column, std::string_view utf8) {
  if (!ok_ || utf8.empty()) return;
  PutText(column, utf8, DisplayWidth(utf8));
}

void XlsxSheet::PutText(int column, std::string_view utf8, size_t width) {
  cell_.assign(utf8);
  if (cell_.find("_x") != std::string::npos) ProtectEscapes(&cell_);
  Fail(worksheet_write_string(worksheet_, row_, static_cast<lxw_col_t>(column), cell_.c_str(),
                              nullptr));
  Fit(column, width);
}

void XlsxSheet::WriteNumber(int column, double value) {
  if (!ok_) return;
  Fail(worksheet_write_number(worksheet_, row_, static_cast<lxw_col_t>(column), value, nullptr));
  Fit(column, std::to_string(static_cast<long long>(value)).size());
}

bool XlsxSheet::Close() {
  if (workbook_ == nullptr) return false;
  if (ok_) LayOut();
  if (ok_) CheckRowsStored();
  const lxw_error error = workbook_close(workbook_);
  workbook_ = nullptr;
  worksheet_ = nullptr;
  Fail(error);
  if (ok_ && !file_->Commit()) {
    ok_ = false;
    Log::Error("XlsxSheet::Close() - rename() error - " + path_);
  }
  return ok_;
}

void XlsxSheet::Abandon() {
  if (workbook_ != nullptr) lxw_workbook_free(workbook_);
  workbook_ = nullptr;
  worksheet_ = nullptr;
  ok_ = false;
}

void XlsxSheet::CheckRowsStored() {
  // The rows wait in a temporary file whose write errors the writer never reports; a full disk
  // would otherwise give a cut-off workbook that looks written. The last row goes out first.
  FILE* rows = worksheet_->optimize_tmpfile;
  if (rows == nullptr) return;
  lxw_worksheet_write_single_row(worksheet_);
  if (std::fflush(rows) != 0 || std::ferror(rows) != 0) {
    ok_ = false;
    Log::Error("XlsxSheet::Close() - cannot store the rows - " + path_);
  }
}

void XlsxSheet::Fit(int column, size_t width) {
  if (static_cast<size_t>(column) >= widths_.size()) widths_.resize(column + 1, 0);
  widths_[column] = std::max(widths_[column], width);
}

void XlsxSheet::LayOut() {
  if (widths_.empty()) return;
  const auto last_column = static_cast<lxw_col_t>(widths_.size() - 1);
  worksheet_freeze_panes(worksheet_, 1, 0);
  Fail(worksheet_autofilter(worksheet_, 0, 0, row_, last_column));
  for (size_t column = 0; column < widths_.size() && ok_; ++column) {
    const double width =
        std::min(kMaxColumnWidth, static_cast<double>(widths_[column] + kColumnPadding));
    const auto col = static_cast<lxw_col_t>(column);
    Fail(worksheet_set_column(worksheet_, col, col, width, nullptr));
  }
}

void XlsxSheet::Fail(int error) {
  if (error == LXW_NO_ERROR || !ok_) return;
  ok_ = false;
  Log::Error(std::string(lxw_strerror(static_cast<lxw_error>(error))) + " - " + path_);
}

}  // namespace tessaro
