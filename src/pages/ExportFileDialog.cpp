/*
 * Builds the save requests for exports and turns the chosen name into the path that is actually
 * written.
 */
#include "pages/ExportFileDialog.h"

#include <QFileInfo>

#include "skin/DialogHost.h"

namespace tessaro::ExportFileDialog {
namespace {

const QString kTxt = QStringLiteral("txt");
const QString kWorkbook = QStringLiteral("xlsx");
const QString kOldWorkbook = QStringLiteral("xls");

// Every request is a save dialog on the current DialogHost, with the given extension, proposed
// name and filter.
QString Ask(const QString& extension, const QString& name, const QString& filter) {
  DialogHost::FileRequest request;
  request.save = true;
  request.extension = extension;
  request.default_name = name;
  request.filter = filter;
  return DialogHost::Current().FileName(request);
}

}  // namespace

QString AskTxtPath() {
  return TxtPath(Ask(kTxt, QStringLiteral("文档01"), QStringLiteral("Txt Files (*.txt)|*.txt|")));
}

QString AskWorkbookPath() {
  return WorkbookPath(
      Ask(kWorkbook, QStringLiteral("表格01"), QStringLiteral("Worksheet Files (*.xlsx)|*.xlsx|")));
}

QString TxtPath(const QString& chosen) {
  // An empty result (cancelled) or a name with any extension passes through unchanged: "list"
  // becomes "list.txt", while "list.csv" stays as it is.
  if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty()) return chosen;
  return chosen + u'.' + kTxt;
}

QString WorkbookPath(const QString& chosen) {
  if (chosen.isEmpty()) return chosen;
  const QString suffix = QFileInfo(chosen).suffix();
  if (suffix.compare(kWorkbook, Qt::CaseInsensitive) == 0) return chosen;
  if (suffix.compare(kOldWorkbook, Qt::CaseInsensitive) == 0)
    return chosen.chopped(suffix.size()) + kWorkbook;
  return chosen + u'.' + kWorkbook;
}

}  // namespace tessaro::ExportFileDialog
