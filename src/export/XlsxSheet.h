#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;

namespace tessaro {

class PendingFile;

// A workbook of one worksheet, written with libxlsxwriter: a row of column titles, then data rows
// in order. The title row is bold, frozen and carries a filter over the written rows, and every
// column is as wide as its longest value (up to kMaxColumnWidth), so the sheet opens readable;
// cell values are written as given. Rows are streamed to a temporary file as they are finished
// (constant-memory mode), so memory stays flat however many rows are written; the workbook file
// itself is created, or replaced, by Close, and only when it was written whole (PendingFile): a
// failure leaves a file already at the path as it was. The first error of the writer is logged and
// makes every later call do nothing; Close then reports false. Not thread-safe; use one object
// from one thread.
class XlsxSheet {
 public:
  XlsxSheet(const std::filesystem::path& path, const std::string& sheet_name,
            const std::vector<std::u16string_view>& titles);
  // Closes the workbook if Close was not called.
  ~XlsxSheet();
  XlsxSheet(const XlsxSheet&) = delete;
  XlsxSheet& operator=(const XlsxSheet&) = delete;

  // Starts the next data row; cells of a row may then be written in any column order.
  void NextRow();
  // An empty text leaves the cell empty.
  void WriteText(int column, std::u16string_view text);
  // The same for text that is well-formed UTF-8 already, which the writer takes as it is.
  void WriteText(int column, std::string_view utf8);
  void WriteNumber(int column, double value);

  // The widest a column gets, in character widths (a Chinese character counts two).
  static constexpr double kMaxColumnWidth = 60;

  // False once the writer has failed.
  bool ok() const { return ok_; }

  // Writes the workbook file and releases the writer. True when every step succeeded.
  bool Close();
  // Releases the writer without writing the workbook: a file at the path stays as it was.
  void Abandon();

 private:
  void Fail(int error);
  // Writes a text cell of that display width.
  void PutText(int column, std::string_view utf8, size_t width);
  // Widens the column to hold a value of that display width.
  void Fit(int column, size_t width);
  // The title row's filter, frozen pane and the column widths; done just before closing.
  void LayOut();
  // Fails the workbook when the rows could not all be stored on their way to the file.
  void CheckRowsStored();

  std::string path_;
  std::unique_ptr<PendingFile> file_;  // where the workbook is written until it is complete
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* worksheet_ = nullptr;
  uint32_t row_ = 0;
  std::vector<size_t> widths_;  // per column, in character widths
  std::string cell_;            // the text of the cell being written, reused from cell to cell
  bool ok_ = true;
};

}  // namespace tessaro
