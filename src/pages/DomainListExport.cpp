/*
 * Runs one of the four export commands of a domain list page. The command's id picks a row of
 * kExports, which says whether the export covers the selection or the whole store, and whether it
 * writes a TXT list or a workbook. The page's DomainListWriters supply the store's count, its
 * rowids and the writers.
 */
#include "pages/DomainListExport.h"

#include <QApplication>
#include <algorithm>
#include <iterator>

#include "export/TxtExport.h"
#include "pages/ExportFileDialog.h"
#include "pages/ShowExportResult.h"

namespace tessaro {
namespace {

struct ExportCommand {
  int id;
  bool selected;
  bool workbook;
};
constexpr ExportCommand kExports[] = {
    {32782, true, false},   // 导出选中域名到TXT
    {32783, true, true},    // 导出选中域名到Excel
    {32784, false, false},  // 导出全部域名到TXT
    {32785, false, true},   // 导出全部域名到Excel
};

}  // namespace

void ExportDomainList(int id, const std::vector<int>& selected_row_ids,
                      const std::vector<std::u16string>& selected_names,
                      const DomainListWriters& writers) {
  const auto command = std::find_if(std::begin(kExports), std::end(kExports),
                                    [id](const ExportCommand& e) { return e.id == id; });
  if (command == std::end(kExports)) return;
  // A selection export needs a selected row and an all export needs a non-empty store; both checks
  // come before any dialog opens.
  if (command->selected ? selected_row_ids.empty() : writers.total_count() == 0) return;
  const QString path =
      command->workbook ? ExportFileDialog::AskWorkbookPath() : ExportFileDialog::AskTxtPath();
  if (path.isEmpty()) return;
  const std::filesystem::path file(path.toStdU16String());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<int> row_ids = selected_row_ids;
  // Only the all-domains workbook needs every rowid; the all-domains TXT list is written by its
  // writer without them.
  if (!command->selected && command->workbook) {
    row_ids.clear();
    writers.all_row_ids(&row_ids);
  }
  const bool written = command->workbook   ? writers.workbook(row_ids, file)
                       : command->selected ? TxtExport::ExportNameListTxt(selected_names, file)
                                           : writers.all_names_txt(file);
  QApplication::restoreOverrideCursor();
  ShowExportResult(written, path);
}

}  // namespace tessaro
